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
// does not exist but one differing only in the extension's case does, that one. Throws
// ParadoxError naming the files when several differ from it only in case and none matches exactly.
std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension);

// Writes the files together through the safe save (platform/files/FileSaving.h,
// saveFilesTogether): each is written and synced beside itself before any takes its place, so a
// failure leaves none of them half written, and a new file is removed again when a later one
// cannot take its place. Throws ParadoxError naming the file that failed: "<file>: cannot create
// the file: <reason>", "<file>: cannot create a temporary file in its folder: <reason>", "<file>:
// cannot write the file: <reason>", "<file>: not a regular file"; the message goes on with
// "; the file may be incomplete" when a file written in place failed after it had changed, and
// with "; "<other>" was saved without it" when a file that replaced an old one could not be taken
// back.
void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files);

} // namespace platform::paradox
