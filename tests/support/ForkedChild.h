#pragma once
// Running a step of a test in a forked child, for what must not touch the test process itself:
// a mount namespace of its own, with a file mounted over another or a file system of another
// kind mounted on a folder.

#include <filesystem>
#include <functional>
#include <string>

namespace testing_support {

struct ChildResult {
    int exitCode = -1;     // -1 when the child did not end by exit()
    std::string report;    // what the child put in its report
};

// Runs `step` in a forked child and waits for it. The child's exit code is what `step` returns;
// `step` may fill the report it is given, which comes back to the test.
ChildResult runInChild(const std::function<int(std::string& report)>& step);

// In a child of runInChild: gives the child mounts of its own and mounts `file` over `onto`, so
// that a rename onto `onto` fails ("Device or resource busy") while it still reads as a file.
// Returns an empty text, or why the system does not allow it (not root, no CAP_SYS_ADMIN).
std::string mountFileOver(const std::filesystem::path& file, const std::filesystem::path& onto);

// In a child of runInChild: gives the child mounts of its own and mounts an empty ramfs on the
// folder `onto`: a file system that keeps files in memory and cannot reserve room for them
// (fallocate() fails with EOPNOTSUPP). Returns an empty text, or why the system does not allow it.
std::string mountRamfsOn(const std::filesystem::path& onto);

} // namespace testing_support
