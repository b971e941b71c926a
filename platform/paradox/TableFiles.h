#pragma once
// The files of one table: the .DB and the files beside it with the same stem.

#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::paradox {

// The file beside `dbFile` with extension `extension` ("MB", "PX"), its case following the
// .DB's extension: "Leden.DB" gives "Leden.MB", "~Veren.db" gives "~Veren.mb". When that file
// does not exist but one differing only in the extension's case does, that one.
std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension);

// The bytes of a whole file: mapped read-only from a path, or held in memory.
//
// Mapping costs almost nothing where reading into fresh memory costs a page fault a page. The
// mapping is private; a file that another program shortens while it is mapped can still end
// the process (SIGBUS), as with any mapped file.
class FileBytes {
public:
    explicit FileBytes(std::string bytes);
    // Throws ParadoxError "<file>: <reason>" when the file cannot be opened or mapped.
    static FileBytes map(const std::filesystem::path& file);

    FileBytes(FileBytes&& other) noexcept;
    FileBytes& operator=(FileBytes&& other) noexcept;
    FileBytes(const FileBytes&) = delete;
    FileBytes& operator=(const FileBytes&) = delete;
    ~FileBytes();

    std::string_view view() const { return mapping_ != nullptr ? std::string_view(static_cast<const char*>(mapping_), size_) : owned_; }

private:
    FileBytes() = default;
    std::string owned_;
    void* mapping_ = nullptr;
    std::size_t size_ = 0;
};

// The first `count` bytes of a file; throws ParadoxError "<file>: <reason>" when it cannot be read.
// The first `count` bytes (fewer when the file is shorter) and the file's size.
std::string readFileStart(const std::filesystem::path& file, std::size_t count, std::size_t& fileSize);

// Writes the files together: each first to a temporary name beside it, then renamed, so that a
// failure leaves none of them half written. Throws ParadoxError naming the file that failed.
void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform::paradox
