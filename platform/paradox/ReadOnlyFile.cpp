#include "platform/paradox/ReadOnlyFile.h"

#include "platform/paradox/Errors.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::paradox {

namespace {

[[noreturn]] void failToOpen(const std::string& name, int code)
{
    if (code == ENOENT)
        fail(name, "the file does not exist");
    fail(name, std::string("cannot open the file: ") + std::strerror(code));
}

// What stands at the name must be a regular file; a directory keeps its own message.
void checkRegular(const struct stat& status, const std::string& name)
{
    if (S_ISDIR(status.st_mode))
        fail(name, "is a directory, not a file");
    if (!S_ISREG(status.st_mode))
        fail(name, "not a regular file");
}

} // namespace

ReadOnlyFile::ReadOnlyFile(std::string name, int descriptor, std::uint64_t size, std::string bytes)
    : name_(std::move(name)), descriptor_(descriptor), size_(size), memory_(std::move(bytes))
{
}

ReadOnlyFile::ReadOnlyFile(ReadOnlyFile&& other) noexcept
    : name_(std::move(other.name_)), descriptor_(std::exchange(other.descriptor_, -1)), size_(other.size_),
      memory_(std::move(other.memory_))
{
}

ReadOnlyFile& ReadOnlyFile::operator=(ReadOnlyFile&& other) noexcept
{
    if (this != &other) {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        name_ = std::move(other.name_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        size_ = other.size_;
        memory_ = std::move(other.memory_);
    }
    return *this;
}

ReadOnlyFile::~ReadOnlyFile()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

ReadOnlyFile ReadOnlyFile::open(const std::filesystem::path& file)
{
    std::string name = file.string();
    // Looked at before it is opened: opening a named pipe waits for a writer.
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        failToOpen(name, errno);
    checkRegular(status, name);
    // Without blocking all the same, for a pipe put in the file's place between the two calls;
    // reads of a regular file do not heed the flag.
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0)
        failToOpen(name, errno);
    ReadOnlyFile opened(std::move(name), descriptor, 0, std::string());
    if (::fstat(descriptor, &status) != 0)
        fail(opened.name_, std::string("cannot open the file: ") + std::strerror(errno));
    checkRegular(status, opened.name_);
    opened.size_ = static_cast<std::uint64_t>(status.st_size);
    return opened;
}

ReadOnlyFile ReadOnlyFile::inMemory(std::string name, std::string bytes)
{
    const std::uint64_t size = bytes.size();
    return ReadOnlyFile(std::move(name), -1, size, std::move(bytes));
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const
{
    auto* target = static_cast<char*>(buffer);
    if (descriptor_ < 0) {
        if (offset >= memory_.size())
            return 0;
        const std::size_t available = memory_.size() - static_cast<std::size_t>(offset);
        const std::size_t got = count < available ? count : available;
        if (got > 0)
            std::memcpy(target, memory_.data() + offset, got);
        return got;
    }
    std::size_t got = 0;
    while (got < count) {
        const ssize_t read = ::pread(descriptor_, target + got, count - got, static_cast<off_t>(offset + got));
        if (read < 0) {
            if (errno == EINTR)
                continue;
            fail(name_, std::string("cannot read the file: ") + std::strerror(errno));
        }
        if (read == 0)
            break;
        got += static_cast<std::size_t>(read);
    }
    return got;
}

} // namespace platform::paradox
