#include "resultsend/SmtpProt/AttachFile.h"

#include "platform/files/FileNameText.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFileOpening.h"

#include <cerrno>
#include <cstring>

#include <unistd.h>

namespace smtp {

void TAttachFile::fail(const std::string& reason) const
{
    throw InOutError(reason + " '" + platform::fileNameInMessage(name_) + "'");
}

void TAttachFile::fail(const char* what, int errnoValue) const
{
    switch (errnoValue) {
    case ENOENT: case ENOTDIR: fail(std::string("File not found"));
    case EACCES: case EPERM: case EISDIR: fail(std::string("File access denied"));
    default: fail(std::string("I/O error while ") + what + ": " + std::strerror(errnoValue));
    }
}

void TAttachFile::open(const std::string& name)
{
    close();
    name_ = name;
    platform::OpenedFile opened = platform::openRegularFile(platform::filePath(name));
    switch (opened.refusal) {
    case platform::OpenRefusal::None: break;
    case platform::OpenRefusal::SystemError: fail("opening", opened.error);
    case platform::OpenRefusal::Directory: fail("opening", EISDIR);
    case platform::OpenRefusal::NotRegularFile: fail(std::string("Not a regular file"));
    }
    descriptor_ = std::move(opened.descriptor);
    readAhead_ = -1;
    ended_ = false;
}

std::size_t TAttachFile::readOnce(unsigned char* buffer, std::size_t size)
{
    for (;;) {
        const ssize_t n = ::read(descriptor_.get(), buffer, size);
        if (n >= 0) {
            ended_ = ended_ || n == 0;
            return static_cast<std::size_t>(n);
        }
        if (errno != EINTR)
            fail("reading", errno);
    }
}

std::size_t TAttachFile::read(unsigned char* buffer, std::size_t size)
{
    if (!descriptor_)
        fail("reading", EBADF);
    std::size_t got = 0;
    if (readAhead_ >= 0 && size > 0) {
        buffer[got++] = static_cast<unsigned char>(readAhead_);
        readAhead_ = -1;
    }
    while (got < size && !ended_)
        got += readOnce(buffer + got, size - got);
    return got;
}

bool TAttachFile::atEnd()
{
    if (!descriptor_)
        return true;
    if (readAhead_ >= 0)
        return false;
    unsigned char next = 0;
    if (ended_ || readOnce(&next, 1) == 0)
        return true;
    readAhead_ = next;
    return false;
}

void TAttachFile::close()
{
    if (!descriptor_)
        return;
    readAhead_ = -1;
    ended_ = false;
    if (::close(descriptor_.release()) != 0)
        fail("closing", errno);
}

} // namespace smtp
