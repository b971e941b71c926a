/*
 * Opens an attachment through the regular-file opener, wraps the descriptor in a read-only C
 * stream, and reports every failure as an InOutError that names the file. open, read and atEnd
 * share stream_, and open closes any earlier file first. close must run before the stream is
 * dropped, or its errors are not reported.
 */
#include "resultsend/SmtpProt/AttachFile.h"

#include "platform/files/FileNameText.h"
#include "platform/files/Paths.h"
#include "platform/files/RegularFileOpening.h"

#include <cerrno>
#include <cstring>

#include <stdio.h>

namespace smtp {

void TAttachFile::fail(const std::string& reason) const
{
    throw InOutError(reason + " '" + platform::fileNameInMessage(name_) + "'");
}

void TAttachFile::fail(const char* what, int errnoValue) const
{
    switch (errnoValue) {
    // Each case ends in a noreturn fail, so no case runs into the next.
    case ENOENT: case ENOTDIR: fail(std::string("File not found"));
    case EACCES: case EPERM: case EISDIR: fail(std::string("File access denied"));
    default: fail(std::string("I/O error while ") + what + ": " + std::strerror(errnoValue));
    }
}

void TAttachFile::open(const std::string& name)
{
    // A failing close raises before name_ changes, so that error names the previous file.
    close();
    name_ = name;
    platform::OpenedFile opened = platform::openRegularFile(platform::filePath(name));
    switch (opened.refusal) {
    case platform::OpenRefusal::None: break;
    case platform::OpenRefusal::SystemError: fail("opening", opened.error);
    case platform::OpenRefusal::Directory: fail("opening", EISDIR);
    case platform::OpenRefusal::NotRegularFile: fail(std::string("Not a regular file"));
    }
    std::FILE* stream = ::fdopen(opened.descriptor.get(), "rb");
    if (stream == nullptr)
        fail("opening", errno);
    // Released only after fdopen succeeded; when fdopen fails, the descriptor stays owned by
    // `opened`.
    opened.descriptor.release();   // the stream closes it now
    stream_.reset(stream);
}

std::size_t TAttachFile::read(unsigned char* buffer, std::size_t size)
{
    if (!stream_)
        fail("reading", EBADF);
    const std::size_t got = std::fread(buffer, 1, size, stream_.get());
    if (got < size && std::ferror(stream_.get()))
        fail("reading", errno);
    return got;
}

bool TAttachFile::atEnd()
{
    if (!stream_)
        return true;
    // The end is known only by trying to read past it; a byte that is there goes back.
    const int next = std::getc(stream_.get());
    if (next == EOF) {
        if (std::ferror(stream_.get()))
            fail("reading", errno);
        return true;
    }
    std::ungetc(next, stream_.get());
    return false;
}

void TAttachFile::close()
{
    if (!stream_)
        return;
    // The pointer is released first so that the Closer never closes it a second time, even when
    // fclose fails and this raises.
    if (std::fclose(stream_.release()) != 0)
        fail("closing", errno);
}

} // namespace smtp
