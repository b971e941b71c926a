/*
 * Lists this process's living children with a given command name by scanning /proc: each numeric
 * entry's stat line gives the name between parentheses and, after the last parenthesis, the state
 * and the parent's id.
 */
#include "tests/support/ChildProcesses.h"

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

std::vector<pid_t> childProcesses(std::string_view name)
{
    std::vector<pid_t> children;
    std::error_code ignored;
    // If /proc cannot be read, the error code is set and there are no entries, so the result is
    // empty rather than an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc", ignored)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat(entry.path() / "stat");
        std::string line;
        if (!std::getline(stat, line))
            continue;
        // "pid (comm) state ppid ...": the name may hold blanks and parentheses, so it ends at
        // the last ")".
        const auto open = line.find('(');
        const auto close = line.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open)
            continue;
        std::istringstream rest(line.substr(close + 1));
        std::string state;
        pid_t parent = 0;
        rest >> state >> parent;
        // A zombie (state Z) has ended but has not been reaped yet, so it is left out.
        if (parent == getpid() && state != "Z" && line.substr(open + 1, close - open - 1) == name)
            children.push_back(static_cast<pid_t>(std::stol(pid)));
    }
    return children;
}

} // namespace testing_support
