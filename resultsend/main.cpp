// Pellora: sends a race file by e-mail to the processing centre.
#include "platform/gui/Application.h"
#include "resultsend/Pellora.h"

int main(int argc, char** argv)
{
    platform::Application application(argc, argv, QStringLiteral("Pellora"));
    try {
        resultsend::Pellora program;
        program.fmHoofd.Opdrachtregel = platform::Application::commandLineText(argc, argv);
        program.fmHoofd.show();
        // Without a window manager (a bare X server) nothing else makes the window active, and
        // its first activation is what takes the race file from the command line.
        program.fmHoofd.activateWindow();
        platform::Application::exec();
    } catch (const std::exception& error) {
        platform::Application::showException(error);
    }
    return 0;
}
