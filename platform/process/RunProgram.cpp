/*
 * Runs a program with posix_spawn, passing its file name and one argument with the inherited
 * environment, and blocks in waitpid until the program ends.
 */
#include "platform/process/RunProgram.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

namespace platform {

RunResult runAndWait(const std::filesystem::path& program, const std::string& argument)
{
    RunResult result;
    std::string path = program.string();
    // A bare name would be looked up nowhere but here anyway; "./" keeps it that way.
    if (!program.has_parent_path())
        path = "./" + path;
    std::string argv0 = program.filename().string();
    std::string argv1 = argument;
    // posix_spawn takes non-const char pointers, hence the local copies. The list ends with the
    // null entry it requires.
    std::vector<char*> argv{argv0.data(), argv1.data(), nullptr};

    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), nullptr, nullptr, argv.data(), environ);
    if (error != 0) {
        result.error = std::strerror(error);
        return result;
    }
    result.started = true;
    int status = 0;
    // waitpid is retried when a signal interrupts it. Any other failure is reported while started
    // stays true.
    while (waitpid(pid, &status, 0) < 0) {
        if (errno != EINTR) {
            result.error = std::strerror(errno);
            return result;
        }
    }
    // A program ended by a signal reports -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

} // namespace platform
