#include "platform/paradox/TableFiles.h"

#include "platform/paradox/Errors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace platform::paradox {

namespace {

bool upperCaseExtension(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    for (char c : extension) {
        if (c >= 'a' && c <= 'z')
            return false;
    }
    return true;
}

std::string withCase(std::string text, bool upper)
{
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

void checkNotADirectory(const std::filesystem::path& file)
{
    std::error_code error;
    if (std::filesystem::is_directory(file, error))
        fail(file.string(), "is a directory, not a file");
}

[[noreturn]] void failToOpen(const std::filesystem::path& file, int code)
{
    if (code == ENOENT)
        fail(file.string(), "the file does not exist");
    fail(file.string(), std::string("cannot open the file: ") + std::strerror(code));
}

File openForReading(const std::filesystem::path& file)
{
    checkNotADirectory(file);
    File handle(std::fopen(file.c_str(), "rb"));
    if (!handle)
        failToOpen(file, errno);
    return handle;
}

std::size_t sizeOf(std::FILE* handle, const std::filesystem::path& file)
{
    if (std::fseek(handle, 0, SEEK_END) != 0)
        fail(file.string(), "cannot determine the size of the file");
    const long size = std::ftell(handle);
    if (size < 0 || std::fseek(handle, 0, SEEK_SET) != 0)
        fail(file.string(), "cannot determine the size of the file");
    return static_cast<std::size_t>(size);
}

std::string readBytes(std::FILE* handle, std::size_t count, const std::filesystem::path& file)
{
    std::string bytes;
    bytes.resize(count);
    const std::size_t got = count == 0 ? 0 : std::fread(bytes.data(), 1, count, handle);
    if (got != count) {
        if (std::ferror(handle))
            fail(file.string(), "cannot read the file");
        bytes.resize(got);   // the file shrank meanwhile: what is there is checked as it is
    }
    return bytes;
}

} // namespace

FileBytes::FileBytes(std::string bytes) : owned_(std::move(bytes)) {}

FileBytes FileBytes::map(const std::filesystem::path& file)
{
    checkNotADirectory(file);
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        failToOpen(file, errno);
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        const int code = errno;
        ::close(descriptor);
        fail(file.string(), std::string("cannot read the file: ") + std::strerror(code));
    }
    FileBytes bytes;
    if (status.st_size > 0) {
        bytes.size_ = static_cast<std::size_t>(status.st_size);
        void* mapping = ::mmap(nullptr, bytes.size_, PROT_READ, MAP_PRIVATE | MAP_POPULATE, descriptor, 0);
        if (mapping == MAP_FAILED) {
            const int code = errno;
            ::close(descriptor);
            fail(file.string(), std::string("cannot read the file: ") + std::strerror(code));
        }
        bytes.mapping_ = mapping;
    }
    ::close(descriptor);
    return bytes;
}

FileBytes::FileBytes(FileBytes&& other) noexcept
    : owned_(std::move(other.owned_)), mapping_(other.mapping_), size_(other.size_)
{
    other.mapping_ = nullptr;
    other.size_ = 0;
}

FileBytes& FileBytes::operator=(FileBytes&& other) noexcept
{
    if (this != &other) {
        if (mapping_ != nullptr)
            ::munmap(mapping_, size_);
        owned_ = std::move(other.owned_);
        mapping_ = other.mapping_;
        size_ = other.size_;
        other.mapping_ = nullptr;
        other.size_ = 0;
    }
    return *this;
}

FileBytes::~FileBytes()
{
    if (mapping_ != nullptr)
        ::munmap(mapping_, size_);
}

std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension)
{
    const bool upper = upperCaseExtension(dbFile);
    std::filesystem::path preferred = dbFile;
    preferred.replace_extension(withCase(extension, upper));
    std::error_code error;
    if (std::filesystem::exists(preferred, error))
        return preferred;
    std::filesystem::path other = dbFile;
    other.replace_extension(withCase(extension, !upper));
    if (std::filesystem::exists(other, error))
        return other;
    return preferred;
}

std::string readFileStart(const std::filesystem::path& file, std::size_t count, std::size_t& fileSize)
{
    File handle = openForReading(file);
    fileSize = sizeOf(handle.get(), file);
    return readBytes(handle.get(), fileSize < count ? fileSize : count, file);
}

void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    std::vector<std::filesystem::path> written;
    const auto discard = [&written] {
        std::error_code ignored;
        for (const auto& temporary : written)
            std::filesystem::remove(temporary, ignored);
    };
    for (const auto& [file, bytes] : files) {
        std::filesystem::path temporary = file;
        temporary += ".tmp";
        File handle(std::fopen(temporary.c_str(), "wb"));
        if (!handle) {
            const int code = errno;
            discard();
            fail(file.string(), std::string("cannot create the file: ") + std::strerror(code));
        }
        written.push_back(temporary);
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) == bytes.size()
            && std::fflush(handle.get()) == 0;
        const int code = errno;
        if (std::fclose(handle.release()) != 0 || !ok) {
            discard();
            fail(file.string(), std::string("cannot write the file: ") + std::strerror(code));
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(written[i], files[i].first, error);
        if (error) {
            discard();
            fail(files[i].first.string(), "cannot create the file: " + error.message());
        }
    }
}

} // namespace platform::paradox
