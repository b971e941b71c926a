#pragma once
// The files of one table: the .DB and the files beside it with the same stem.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform::paradox {

// The file beside `dbFile` with extension `extension` ("MB", "PX"), its case following the
// .DB's extension: "Leden.DB" gives "Leden.MB", "~Veren.db" gives "~Veren.mb". When that file
// does not exist but one differing only in the extension's case does, that one.
std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension);

// The whole file; throws ParadoxError "<file>: <reason>" when it cannot be read.
std::string readWholeFile(const std::filesystem::path& file);
// The first `count` bytes (fewer when the file is shorter) and the file's size.
std::string readFileStart(const std::filesystem::path& file, std::size_t count, std::size_t& fileSize);

// Writes the files together: each first to a temporary name beside it, then renamed, so that a
// failure leaves none of them half written. Throws ParadoxError naming the file that failed.
void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform::paradox
