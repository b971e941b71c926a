#include "platform/paradox/TableFiles.h"

#include "platform/files/Paths.h"
#include "platform/paradox/Errors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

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

// Reads up to `count` bytes into `buffer` and returns how many there were: fewer when the file
// shrank meanwhile, and what is there is checked as it is.
std::size_t readInto(std::FILE* handle, char* buffer, std::size_t count, const std::filesystem::path& file)
{
    const std::size_t got = count == 0 ? 0 : std::fread(buffer, 1, count, handle);
    if (got != count && std::ferror(handle))
        fail(file.string(), "cannot read the file");
    return got;
}

std::string readBytes(std::FILE* handle, std::size_t count, const std::filesystem::path& file)
{
    std::string bytes;
    bytes.resize(count);
    bytes.resize(readInto(handle, bytes.data(), count, file));
    return bytes;
}

} // namespace

FileBytes::FileBytes(std::size_t capacity) : bytes_(new char[capacity])
{
    // Touching a large buffer one 4 KB page after another costs more than reading the file where
    // page faults are dear, as in virtual machines: opening a 34 MB table took 0.20 s read into a
    // std::string, 0.01 s with huge pages mapped in one call. Only hints, for the whole pages
    // inside the buffer: where the system cannot, the pages come as the read touches them.
    constexpr std::size_t large = std::size_t{4} << 20;
    if (capacity < large)
        return;
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto start = reinterpret_cast<std::uintptr_t>(bytes_.get());
    const std::uintptr_t first = (start + page - 1) / page * page;
    const std::uintptr_t end = (start + capacity) / page * page;
    void* const pages = reinterpret_cast<void*>(first);
#ifdef MADV_HUGEPAGE
    madvise(pages, end - first, MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    madvise(pages, end - first, MADV_POPULATE_WRITE);
#endif
}

FileBytes::FileBytes(std::string_view bytes) : FileBytes(bytes.size())
{
    if (!bytes.empty())
        std::memcpy(bytes_.get(), bytes.data(), bytes.size());
    size_ = bytes.size();
}

std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension)
{
    std::filesystem::path preferred = dbFile;
    preferred.replace_extension(withCase(extension, upperCaseExtension(dbFile)));
    // Tables come from Windows, where "Leden.DB" finds its "leden.mb" and "LEDEN.PX": any case
    // of the companion's name serves, and a missing one is made in the table's case.
    return withFoundCase(preferred);
}

FileBytes readWholeFile(const std::filesystem::path& file)
{
    File handle = openForReading(file);
    const std::size_t size = sizeOf(handle.get(), file);
    FileBytes bytes(size);
    bytes.size_ = readInto(handle.get(), bytes.bytes_.get(), size, file);
    return bytes;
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
        // On the disk before the rename: a crash afterwards finds the whole file or none.
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) == bytes.size()
            && std::fflush(handle.get()) == 0 && ::fsync(fileno(handle.get())) == 0;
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
