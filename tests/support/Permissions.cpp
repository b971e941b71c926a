#include "tests/support/Permissions.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace testing_support {

FileAccessAsNobody::FileAccessAsNobody()
{
    if (::geteuid() != 0)
        return;
    // setfsuid() answers with the previous value whether or not it succeeded: asking again with
    // an impossible value tells which is in force.
    previousGroup_ = ::setfsgid(kNogroup);
    previousUser_ = ::setfsuid(kNobody);
    active_ = ::setfsuid(static_cast<uid_t>(-1)) == static_cast<int>(kNobody);
}

FileAccessAsNobody::~FileAccessAsNobody()
{
    if (::geteuid() != 0)
        return;
    ::setfsuid(static_cast<uid_t>(previousUser_));
    ::setfsgid(static_cast<gid_t>(previousGroup_));
}

namespace {

// Sets or clears the immutable flag of `folder`; an empty text on success, else why not.
std::string setImmutable(const std::filesystem::path& folder, bool immutable)
{
    const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        return std::string("cannot open the folder: ") + std::strerror(errno);
    int flags = 0;
    std::string why;
    if (::ioctl(descriptor, FS_IOC_GETFLAGS, &flags) != 0) {
        why = std::string("the file system keeps no flags: ") + std::strerror(errno);
    } else {
        flags = immutable ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        if (::ioctl(descriptor, FS_IOC_SETFLAGS, &flags) != 0)
            why = std::string("chattr +i is refused: ") + std::strerror(errno);
    }
    ::close(descriptor);
    return why;
}

} // namespace

ImmutableFolder::ImmutableFolder(const std::filesystem::path& folder)
    : folder_(folder)
    , why_(setImmutable(folder, true))
{
    made_ = why_.empty();
}

ImmutableFolder::~ImmutableFolder()
{
    if (made_)
        setImmutable(folder_, false);
}

} // namespace testing_support
