#include "platform/files/FileReading.h"

#include "platform/files/FileError.h"
#include "platform/files/FileNameText.h"

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(const char* what, const std::filesystem::path& file, int errnoValue)
{
    throw FileError(std::string(what) + " \"" + fileNameInMessage(file.string()) + "\": " + std::strerror(errnoValue));
}

} // namespace

RegularFile::RegularFile(const std::filesystem::path& file)
    : file_(file)
    // Non-blocking, so that opening a named pipe without a writer returns at once; fstat then
    // refuses it. A regular file reads the same either way.
    , fd_(::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC))
{
    if (fd_ < 0)
        fail("Cannot open file", file, errno);
    struct stat status {};
    const int statResult = ::fstat(fd_, &status);
    const int statErrno = errno;
    if (statResult != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd_);
        if (statResult != 0)
            fail("Cannot open file", file, statErrno);
        throw FileError(fileNameInMessage(file.string()) + ": not a regular file");
    }
    size_ = static_cast<std::size_t>(status.st_size);
}

RegularFile::~RegularFile()
{
    ::close(fd_);
}

std::size_t RegularFile::read(char* into, std::size_t room)
{
    for (;;) {
        const ssize_t n = ::read(fd_, into, room);
        if (n >= 0)
            return static_cast<std::size_t>(n);
        if (errno != EINTR)
            fail("Cannot read file", file_, errno);
    }
}

std::string readRegularFile(const std::filesystem::path& file)
{
    RegularFile open(file);
    std::string content;
    content.resize(open.size());
    std::size_t got = 0;
    for (;;) {
        char more[4096];
        // Up to the size fstat gave, then on in small steps should the file have grown since.
        const bool inPlace = got < content.size();
        const std::size_t n = inPlace ? open.read(content.data() + got, content.size() - got)
                                      : open.read(more, sizeof more);
        if (n == 0)
            break;
        if (!inPlace)
            content.append(more, n);
        got += n;
    }
    content.resize(got);
    return content;
}

} // namespace platform
