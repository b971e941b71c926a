// The real Pellora binary, started in a club folder with core files allowed, holding a password,
// then killed with SIGABRT: it must leave no core file behind.
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

using testing_support::TempDir;

namespace {

// Starts `program` in `directory` with core files of any size allowed, as `ulimit -c unlimited`
// would. -1 when it cannot be started.
pid_t startWithCoreFiles(const std::filesystem::path& program, const std::filesystem::path& directory,
                         const std::vector<std::string>& arguments = {})
{
    const pid_t pid = fork();
    if (pid != 0)
        return pid;
    const rlimit unlimited{RLIM_INFINITY, RLIM_INFINITY};
    setrlimit(RLIMIT_CORE, &unlimited);
    if (chdir(directory.c_str()) != 0)
        _exit(126);
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    _exit(127);
}

// The "Max core file size" line of /proc/<pid>/limits: its soft and hard limit as written there.
std::optional<std::pair<std::string, std::string>> coreLimits(pid_t pid)
{
    std::ifstream limits("/proc/" + std::to_string(pid) + "/limits");
    for (std::string line; std::getline(limits, line);) {
        if (line.starts_with("Max core file size")) {
            std::istringstream fields(line.substr(std::string("Max core file size").size()));
            std::pair<std::string, std::string> values;
            fields >> values.first >> values.second;
            return values;
        }
    }
    return std::nullopt;
}

// Sends SIGABRT and waits: true when the kernel reports that it dumped a core.
bool abortAndReportCoreDump(pid_t pid)
{
    kill(pid, SIGABRT);
    int status = 0;
    waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT) << "status " << status;
    return WIFSIGNALED(status) && WCOREDUMP(status);
}

std::vector<std::string> coreFiles(const std::filesystem::path& directory)
{
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory)) {
        if (entry.path().filename().string().starts_with("core"))
            files.push_back(entry.path().filename().string());
    }
    return files;
}

} // namespace

TEST(PelloraCoreDump, AnAbortedPelloraWritesNoCoreFileIntoTheClubFolder)
{
    TempDir club;
    TempDir config;
    setenv("XDG_CONFIG_HOME", config.path().c_str(), 1);
    // A password in the settings, read into memory at start.
    testing_support::writeFile(club / "Pellora.cfg",
                               "smtp.example.org\r\ntim\r\nTim\r\ntim@example.org\r\n\r\n1\r\ngeheim-wachtwoord\r\n");

    // The check itself: a program that does nothing about core files leaves one here.
    const pid_t control = startWithCoreFiles("/bin/sleep", club.path(), {"30"});
    ASSERT_GT(control, 0);
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    const bool controlDumped = abortAndReportCoreDump(control);
    for (const std::string& file : coreFiles(club.path()))
        std::filesystem::remove(club / file);

    const pid_t pid = startWithCoreFiles(testing_support::buildDir() / "resultsend" / "Pellora", club.path());
    ASSERT_GT(pid, 0);
    // Its own limit, once it has set it: no core of any size, and no way to raise it again. (A
    // sanitizer's start-up may set the soft limit to 0 before; the hard one is the program's.)
    const std::pair<std::string, std::string> none{"0", "0"};
    std::optional<std::pair<std::string, std::string>> limits;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (limits != none && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        limits = coreLimits(pid);
    }
    ASSERT_EQ(limits, none);
    // A process that is not dumpable has its /proc entries owned by root, which only tells when
    // the test does not run as root.
    if (geteuid() != 0) {
        struct stat entry {};
        ASSERT_EQ(stat(("/proc/" + std::to_string(pid)).c_str(), &entry), 0);
        EXPECT_EQ(entry.st_uid, 0u);
    }
    // Give it time to read its settings, with the password, and show its window.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));

    EXPECT_FALSE(abortAndReportCoreDump(pid));
    EXPECT_TRUE(coreFiles(club.path()).empty());
    unsetenv("XDG_CONFIG_HOME");
    if (!controlDumped)
        std::cout << "[   NOTE   ] this system writes no core files at all; the limits above are the check\n";
}
