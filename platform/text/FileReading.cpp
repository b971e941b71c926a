#include "platform/text/FileReading.h"

#include "platform/files/FileError.h"
#include "platform/text/FileNameText.h"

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

struct Descriptor {
    int fd;
    ~Descriptor() { ::close(fd); }
};

} // namespace

std::string readRegularFile(const std::filesystem::path& file)
{
    // Non-blocking, so that opening a named pipe without a writer returns at once; fstat then
    // refuses it. A regular file reads the same either way.
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        fail("Cannot open file", file, errno);
    const Descriptor open{fd};
    struct stat status {};
    if (::fstat(fd, &status) != 0)
        fail("Cannot open file", file, errno);
    if (!S_ISREG(status.st_mode))
        throw FileError(fileNameInMessage(file.string()) + ": not a regular file");
    std::string content;
    content.resize(static_cast<std::size_t>(status.st_size));
    std::size_t got = 0;
    for (;;) {
        char more[4096];
        // Up to the size fstat gave, then on in small steps should the file have grown since.
        const bool inPlace = got < content.size();
        const ssize_t n = inPlace ? ::read(fd, content.data() + got, content.size() - got)
                                  : ::read(fd, more, sizeof more);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            fail("Cannot read file", file, errno);
        if (n == 0)
            break;
        if (!inPlace)
            content.append(more, static_cast<std::size_t>(n));
        got += static_cast<std::size_t>(n);
    }
    content.resize(got);
    return content;
}

} // namespace platform
