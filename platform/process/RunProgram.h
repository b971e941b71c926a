#pragma once
// Starting another program of the suite and waiting for it to end.

#include <filesystem>
#include <string>

namespace platform {

struct RunResult {
    bool started = false;
    int exitCode = 0;        // meaningful only when started
    std::string error;       // why the start failed, when it did
};

// Starts `program` (a path, not searched for on the PATH) in the current directory with the
// single argument `argument`, inheriting the environment, and blocks until it has ended. The
// calling thread handles no events meanwhile, so a window of the caller neither repaints nor
// responds until the program is gone.
RunResult runAndWait(const std::filesystem::path& program, const std::string& argument);

} // namespace platform
