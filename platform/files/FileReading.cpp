/*
 * Opens only regular files through openRegularFile and reads them with retries on interrupted
 * calls, turning errno values into FileError messages that name the file. readRegularFile reads a
 * whole file through a RegularFile, starting from the size seen at open.
 */
#include "platform/files/FileReading.h"

#include "platform/files/FileError.h"
#include "platform/files/FileNameText.h"
#include "platform/files/RegularFileOpening.h"

#include <cerrno>
#include <cstring>
#include <utility>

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
{
    OpenedFile opened = openRegularFile(file);
    if (opened.refusal == OpenRefusal::SystemError)
        fail("Cannot open file", file, opened.error);
    if (!opened)
        throw FileError(fileNameInMessage(file.string()) + ": not a regular file");
    descriptor_ = std::move(opened.descriptor);
    // The size fstat reported at open; the file may grow or shrink afterwards, which
    // readRegularFile allows for.
    size_ = static_cast<std::size_t>(opened.status.st_size);
}

std::size_t RegularFile::read(char* into, std::size_t room)
{
    for (;;) {
        // EINTR is retried and any other error throws, so 0 comes back only at the end of the
        // file.
        const ssize_t n = ::read(descriptor_.get(), into, room);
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
        // A file of 10 bytes at open that has grown to 12 is read as 10 in place, then 2 through
        // the buffer and appended, then 0.
        const std::size_t n = inPlace ? open.read(content.data() + got, content.size() - got)
                                      : open.read(more, sizeof more);
        if (n == 0)
            break;
        if (!inPlace)
            content.append(more, n);
        got += n;
    }
    // Shortens content when the file shrank after open: 6 bytes read of 10 expected leaves 6.
    content.resize(got);
    return content;
}

} // namespace platform
