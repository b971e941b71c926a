#include "platform/files/RegularFileOpening.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

namespace platform {

void FileDescriptor::reset(int descriptor)
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = descriptor;
}

namespace {

OpenRefusal refusalFor(const struct stat& status)
{
    if (S_ISREG(status.st_mode))
        return OpenRefusal::None;
    return S_ISDIR(status.st_mode) ? OpenRefusal::Directory : OpenRefusal::NotRegularFile;
}

OpenedFile refused(OpenRefusal refusal, int error = 0)
{
    OpenedFile result;
    result.refusal = refusal;
    result.error = error;
    return result;
}

} // namespace

OpenedFile openRegularFile(const std::filesystem::path& file, AtALink atALink, Access access)
{
    const bool follow = atALink == AtALink::Follow;
    // Looked at first, so that what is not a regular file is never opened.
    struct stat before {};
    if ((follow ? ::stat(file.c_str(), &before) : ::lstat(file.c_str(), &before)) != 0)
        return refused(OpenRefusal::SystemError, errno);
    if (!follow && S_ISLNK(before.st_mode))
        return refused(OpenRefusal::SystemError, ELOOP);
    if (const OpenRefusal refusal = refusalFor(before); refusal != OpenRefusal::None)
        return refused(refusal);

    // Without blocking all the same, for a pipe put in the file's place since; reads and writes
    // of a regular file do not heed the flag.
    OpenedFile opened;
    const int mode = access == Access::Read ? O_RDONLY : O_WRONLY;
    opened.descriptor.reset(::open(file.c_str(), mode | O_NONBLOCK | O_CLOEXEC | (follow ? 0 : O_NOFOLLOW)));
    if (!opened.descriptor)
        return refused(OpenRefusal::SystemError, errno);
    if (::fstat(opened.descriptor.get(), &opened.status) != 0)
        return refused(OpenRefusal::SystemError, errno);
    if (const OpenRefusal refusal = refusalFor(opened.status); refusal != OpenRefusal::None)
        return refused(refusal);
    return opened;
}

} // namespace platform
