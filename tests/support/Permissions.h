#pragma once
// Permissions that a test run as root must meet refused, as the secretary meets them.
//
// Root may write every file and make entries in every folder, so a test that needs "this folder
// takes no new file" or "this file may not be written" acts as another user or marks the folder.

#include <sys/types.h>

#include <filesystem>
#include <string>

namespace testing_support {

// The unprivileged user "nobody" and its group.
inline constexpr uid_t kNobody = 65534;
inline constexpr gid_t kNogroup = 65534;

// While it lives, this thread opens, creates and checks files as "nobody" (setfsuid and setfsgid,
// which also drop the capabilities that pass over file permissions); a program it starts runs as
// the process's user again. Does nothing when the test does not run as root: it is unprivileged
// already. Make the test's folders searchable (0755) for nobody first.
class FileAccessAsNobody {
public:
    FileAccessAsNobody();
    ~FileAccessAsNobody();
    FileAccessAsNobody(const FileAccessAsNobody&) = delete;
    FileAccessAsNobody& operator=(const FileAccessAsNobody&) = delete;

    bool active() const { return active_; }

private:
    bool active_ = false;
    int previousUser_ = 0;
    int previousGroup_ = 0;
};

// While it lives, `folder` has the immutable flag (chattr +i): no entry is made, renamed or
// removed in it, while the files in it may still be written. Where the system refuses the flag
// (no CAP_LINUX_IMMUTABLE, a file system without it), made() is false and why() says why.
class ImmutableFolder {
public:
    explicit ImmutableFolder(const std::filesystem::path& folder);
    ~ImmutableFolder();
    ImmutableFolder(const ImmutableFolder&) = delete;
    ImmutableFolder& operator=(const ImmutableFolder&) = delete;

    bool made() const { return made_; }
    const std::string& why() const { return why_; }

private:
    std::filesystem::path folder_;
    bool made_ = false;
    std::string why_;
};

} // namespace testing_support
