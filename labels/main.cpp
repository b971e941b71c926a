// Tessik: prints address labels from the address file, laid out by the layout file and the
// configuration file named on the command line.
#include "labels/Tessik.h"
#include "platform/gui/Application.h"
#include "platform/print/SystemFonts.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv, QStringLiteral("Tessik"));
    // Before any window, so that the windows and the prints resolve these families alike.
    platform::substituteMissingFixedPitchFamilies();
    try {
        labels::Tessik program(platform::PrintTarget::fromEnvironment());
        program.fmHoofd.Opdrachtregel = platform::Application::commandLineText(argc, argv);
        program.fmHoofd.show();
        platform::Application::exec();
    } catch (const std::exception& error) {
        platform::Application::showException(error);
    }
    return 0;
}
