#include "resultsend/SmtpProt/AttachFile.h"

#include "platform/files/Paths.h"
#include "platform/files/FileNameText.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>

namespace smtp {

TAttachFile::~TAttachFile()
{
    if (file_ != nullptr)
        std::fclose(file_);
}

void TAttachFile::fail(const char* what, int errnoValue) const
{
    std::string reason;
    switch (errnoValue) {
    case ENOENT: case ENOTDIR: reason = "File not found"; break;
    case EACCES: case EPERM: case EISDIR: reason = "File access denied"; break;
    default: reason = std::string("I/O error while ") + what + ": " + std::strerror(errnoValue); break;
    }
    throw InOutError(reason + " '" + platform::fileNameInMessage(name_) + "'");
}

void TAttachFile::open(const std::string& name)
{
    close();
    name_ = name;
    const std::string path = platform::filePath(name).string();
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        fail("opening", errno);
    struct stat status {};
    if (fstat(fileno(file), &status) == 0 && S_ISDIR(status.st_mode)) {
        std::fclose(file);
        fail("opening", EISDIR);
    }
    file_ = file;
}

std::size_t TAttachFile::read(unsigned char* buffer, std::size_t size)
{
    if (file_ == nullptr)
        fail("reading", EBADF);
    const std::size_t n = std::fread(buffer, 1, size, file_);
    if (n < size && std::ferror(file_))
        fail("reading", errno);
    return n;
}

bool TAttachFile::atEnd()
{
    if (file_ == nullptr)
        return true;
    const int next = std::fgetc(file_);
    if (next == EOF) {
        if (std::ferror(file_))
            fail("reading", errno);
        return true;
    }
    std::ungetc(next, file_);
    return false;
}

void TAttachFile::close()
{
    if (file_ == nullptr)
        return;
    std::FILE* file = file_;
    file_ = nullptr;
    if (std::fclose(file) != 0)
        fail("closing", errno);
}

} // namespace smtp
