#pragma once
// The files of one table: the .DB and the files beside it with the same stem.

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::paradox {

// The file beside `dbFile` with extension `extension` ("MB", "PX"), its case following the
// .DB's extension: "Leden.DB" gives "Leden.MB", "~Veren.db" gives "~Veren.mb". When that file
// does not exist but one differing only in the extension's case does, that one. Throws
// ParadoxError naming the files when several differ from it only in case and none matches exactly.
std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension);

// Writes the files together: each first to a temporary name beside it and synced, then renamed,
// so that a failure leaves none of them half written. Throws ParadoxError naming the file that failed.
void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform::paradox
