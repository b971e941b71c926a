/*
 * Runs a test step in a forked child. The child sends a text report back through a pipe and its
 * exit code through waitpid. The mount helpers are for such a child: each first moves it into a
 * private mount namespace of its own.
 */
#include "tests/support/ForkedChild.h"

#include <cerrno>
#include <cstring>

#include <sched.h>
#include <sys/mount.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

ChildResult runInChild(const std::function<int(std::string& report)>& step)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return {-1, std::string("no pipe: ") + std::strerror(errno)};
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(pipeEnds[0]);
        ::close(pipeEnds[1]);
        return {-1, std::string("no child: ") + std::strerror(errno)};
    }
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string report;
        // An exception from step leaves the code at 1 and puts its message in the report.
        int code = 1;
        try {
            code = step(report);
        } catch (const std::exception& error) {
            report = std::string("exception: ") + error.what();
        }
        // write may send only part of the text, so it loops until all of it is sent or writing
        // fails.
        for (std::size_t written = 0; written < report.size();) {
            const ssize_t n = ::write(pipeEnds[1], report.data() + written, report.size() - written);
            if (n <= 0)
                break;
            written += static_cast<std::size_t>(n);
        }
        // Ends at once: the test process's exit handlers are not the child's to run.
        ::_exit(code);
    }
    ::close(pipeEnds[1]);
    ChildResult result;
    char buffer[4096];
    // The read sees end of file only once the child has exited or closed its end, since the parent
    // has closed its own write end; an interrupted read is retried.
    for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) != 0;) {
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            break;
        result.report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(pipeEnds[0]);
    int status = 0;
    // waitpid is retried when a signal interrupts it; a child that a signal ends leaves exitCode
    // at -1.
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

namespace {

// Gives the child a mount namespace of its own, private, so that what it mounts stays in it and
// never reaches the machine. An empty text, or why not.
std::string mountsOfItsOwn()
{
    if (::unshare(CLONE_NEWNS) != 0)
        return std::string("no mount namespace of its own: ") + std::strerror(errno);
    // Making every mount under / private, recursively, keeps later mounts from spreading to other
    // mount namespaces.
    if (::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return std::string("mounts cannot be made private: ") + std::strerror(errno);
    return {};
}

} // namespace

std::string mountFileOver(const std::filesystem::path& file, const std::filesystem::path& onto)
{
    if (std::string why = mountsOfItsOwn(); !why.empty())
        return why;
    if (::mount(file.c_str(), onto.c_str(), nullptr, MS_BIND, nullptr) != 0)
        return std::string("no bind mount: ") + std::strerror(errno);
    return {};
}

std::string mountRamfsOn(const std::filesystem::path& onto)
{
    if (std::string why = mountsOfItsOwn(); !why.empty())
        return why;
    if (::mount("ramfs", onto.c_str(), "ramfs", 0, nullptr) != 0)
        return std::string("no ramfs: ") + std::strerror(errno);
    return {};
}

} // namespace testing_support
