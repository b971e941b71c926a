#pragma once
// The directory (and, on Windows, the drive) that was current when a program's main form was
// created, and the step that makes it current again after a file dialog has moved away from it.

#include <filesystem>

namespace platform {

class StartDirectory {
public:
    // Records the current directory and drive.
    StartDirectory();

    const std::filesystem::path& directory() const { return directory_; }
    // 0 = A:, 1 = B:, 2 = C: ...; -1 on systems without drives.
    int drive() const { return drive_; }

    // Makes the drive and then the directory current again. Failures are ignored, as the
    // callers only want to return to where they were if that is still possible.
    void restore() const;

private:
    std::filesystem::path directory_;
    int drive_ = -1;
};

} // namespace platform
