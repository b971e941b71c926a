/*
 * Puts an open descriptor and an in-memory byte string behind one positional read, so table and
 * memo readers treat files and in-memory tables alike. open refuses anything that is not a regular
 * file and records the size seen when opening; inMemory takes the size from the bytes. readAt
 * copies from memory when there is no descriptor, and otherwise loops on pread until it has the
 * count or reaches the end.
 */
#include "platform/paradox/ReadOnlyFile.h"

#include "platform/files/RegularFileOpening.h"
#include "platform/paradox/Errors.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace platform::paradox {

ReadOnlyFile::ReadOnlyFile(std::string name, FileDescriptor descriptor, std::uint64_t size, std::string bytes)
    : name_(std::move(name)), descriptor_(std::move(descriptor)), size_(size), memory_(std::move(bytes))
{
}

ReadOnlyFile ReadOnlyFile::open(const std::filesystem::path& file)
{
    std::string name = file.string();
    OpenedFile opened = openRegularFile(file);
    switch (opened.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::SystemError:
        // A missing file gets its own message; every other open failure carries the system's text.
        if (opened.error == ENOENT)
            fail(name, "the file does not exist");
        fail(name, std::string("cannot open the file: ") + std::strerror(opened.error));
    case OpenRefusal::Directory:
        fail(name, "is a directory, not a file");
    case OpenRefusal::NotRegularFile:
        fail(name, "not a regular file");
    }
    // size() keeps this value even if the file changes later; readers compare what they actually
    // read against it.
    const auto size = static_cast<std::uint64_t>(opened.status.st_size);
    return ReadOnlyFile(std::move(name), std::move(opened.descriptor), size, std::string());
}

ReadOnlyFile ReadOnlyFile::inMemory(std::string name, std::string bytes)
{
    const std::uint64_t size = bytes.size();
    return ReadOnlyFile(std::move(name), FileDescriptor(), size, std::move(bytes));
}

std::size_t ReadOnlyFile::readAt(std::uint64_t offset, void* buffer, std::size_t count) const
{
    auto* target = static_cast<char*>(buffer);
    if (!descriptor_) {
        if (offset >= memory_.size())
            return 0;
        // offset is below memory_.size() here, so the cast cannot truncate.
        const std::size_t available = memory_.size() - static_cast<std::size_t>(offset);
        const std::size_t got = count < available ? count : available;
        if (got > 0)
            std::memcpy(target, memory_.data() + offset, got);
        return got;
    }
    std::size_t got = 0;
    while (got < count) {
        // pread takes its own offset, so no shared file position is moved. A short count loops for
        // the rest, an interrupted call is retried, and a zero return stops early with fewer
        // bytes.
        const ssize_t read = ::pread(descriptor_.get(), target + got, count - got, static_cast<off_t>(offset + got));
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
