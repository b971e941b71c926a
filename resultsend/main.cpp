// Pellora: sends a race file by e-mail to the processing centre.
#include "platform/gui/Application.h"
#include "resultsend/Pellora.h"

#include <sys/prctl.h>
#include <sys/resource.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace {

// The password lies in the program's memory while it runs, and a core file of a crash would be
// written into the club folder, the current directory. So the program writes none: it is made
// not dumpable first (which also keeps other processes of the user from reading its memory), then
// its core-file limit is set to nothing, which it cannot raise again. Returns what failed, or "".
std::string refuseCoreDumps()
{
    if (prctl(PR_SET_DUMPABLE, 0, 0, 0, 0) != 0)
        return std::string("Het schrijven van geheugendumps kon niet worden uitgezet (prctl): ") + std::strerror(errno);
    const rlimit none{0, 0};
    if (setrlimit(RLIMIT_CORE, &none) != 0)
        return std::string("Het schrijven van geheugendumps kon niet worden uitgezet (setrlimit): ") + std::strerror(errno);
    return {};
}

} // namespace

int main(int argc, char** argv)
{
    const std::string coreDumpProblem = refuseCoreDumps();
    platform::Application application(argc, argv, QStringLiteral("Pellora"));
    try {
        // The user learns of it, and the program goes on: it works all the same.
        if (!coreDumpProblem.empty())
            platform::Application::showException(std::runtime_error(coreDumpProblem));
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
