// Ravmoor: prints member lists and writes the address file for the label printer.
#include "memberlist/Ravmoor.h"
#include "platform/gui/Application.h"
#include "platform/print/SystemFonts.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv, QStringLiteral("Ravmoor"));
    // Before any window, so that the windows and the prints resolve these families alike.
    platform::substituteMissingFixedPitchFamilies();
    try {
        memberlist::Ravmoor program(platform::PrintTarget::fromEnvironment());
        program.fmHoofd.Opdrachtregel = platform::Application::commandLineText(argc, argv);
        program.fmHoofd.show();
        platform::Application::exec();
    } catch (const std::exception& error) {
        platform::Application::showException(error);
    }
    return 0;
}
