#pragma once
// The files of one table: the .DB and the files beside it with the same stem.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::paradox {

// The bytes of a whole file held in memory. Unlike a std::string the buffer is not cleared before
// the read fills it, and the system is asked to back a large one with huge pages.
class FileBytes {
public:
    FileBytes() = default;
    // A copy of bytes held elsewhere (a table given in memory).
    explicit FileBytes(std::string_view bytes);

    const char* data() const { return bytes_.get(); }
    std::size_t size() const { return size_; }
    std::string_view view() const { return {bytes_.get(), size_}; }

private:
    friend FileBytes readWholeFile(const std::filesystem::path& file);
    // Room for `capacity` bytes, none of them set yet. Throws std::bad_alloc.
    explicit FileBytes(std::size_t capacity);

    std::unique_ptr<char[]> bytes_;
    std::size_t size_ = 0;
};

// The file beside `dbFile` with extension `extension` ("MB", "PX"), its case following the
// .DB's extension: "Leden.DB" gives "Leden.MB", "~Veren.db" gives "~Veren.mb". When that file
// does not exist but one differing only in the extension's case does, that one.
std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension);

// The whole file; throws ParadoxError "<file>: <reason>" when it cannot be read.
FileBytes readWholeFile(const std::filesystem::path& file);
// The first `count` bytes (fewer when the file is shorter) and the file's size.
std::string readFileStart(const std::filesystem::path& file, std::size_t count, std::size_t& fileSize);

// Writes the files together: each first to a temporary name beside it and synced, then renamed, so that a
// failure leaves none of them half written. Throws ParadoxError naming the file that failed.
void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform::paradox
