/*
 * Turns program-level file names into paths on this system. withSeparators() makes each backslash
 * a separator, and withFoundParts() then walks the path one part at a time. A part that exists is
 * kept as it is; otherwise its folder is listed for entries that a matcher accepts. The matcher
 * compares case-folded names for filePath() and shown names for chosenFileName(). One match
 * replaces the part, none leaves the rest of the path as written, and several raise FileError
 * listing them.
 */
#include "platform/files/Paths.h"

#include "platform/files/FileError.h"
#include "platform/files/FileNameText.h"

#include <QString>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace platform {

namespace {

std::filesystem::path withSeparators(std::string_view name)
{
    std::string native(name);
#ifndef _WIN32
    // Only off Windows: std::filesystem already splits on backslashes there, so "Data\Tessik.cfg"
    // becomes the two parts "Data" and "Tessik.cfg" on every system.
    std::replace(native.begin(), native.end(), '\\', '/');
#endif
    return std::filesystem::path(native);
}

bool isThere(const std::filesystem::path& path)
{
    std::error_code error;
    // symlink_status makes a dangling link count as there, so it is never swapped for a case
    // match; on error the status has no file, and exists() is false.
    return std::filesystem::exists(std::filesystem::symlink_status(path, error));
}

// Tells whether an entry of a folder stands for a part of a path that is not there as written.
using PartMatch = bool (*)(const std::string& entry, const std::string& part);

bool sameWithoutCase(const std::string& entry, const std::string& part) { return caseFolded(entry) == caseFolded(part); }
bool sameWhenShown(const std::string& entry, const std::string& part) { return shownFileName(entry) == shownFileName(part); }

// The entries of `folder` that match `part`, sorted. A folder that cannot be listed has none:
// opening the path then says why.
std::vector<std::string> entriesMatching(const std::filesystem::path& folder, const std::string& part, PartMatch match)
{
    std::vector<std::string> matches;
    std::error_code error;
    // The walk over a relative path begins with an empty `found`, which means the current
    // directory.
    std::filesystem::directory_iterator entry(folder.empty() ? std::filesystem::path(".") : folder, error);
    // A listing error ends the loop and keeps the matches found so far.
    for (; !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
        std::string name = entry->path().filename().string();
        if (match(name, part))
            matches.push_back(std::move(name));
    }
    // Sorted, so the candidates in the ambiguity message always come in the same order.
    std::sort(matches.begin(), matches.end());
    return matches;
}

[[noreturn]] void failAmbiguous(const std::filesystem::path& folder, const std::string& part,
                                const std::vector<std::string>& matches, const char* how)
{
    std::string message = "Several files match \"" + fileNameInMessage((folder / part).string()) + "\"" + how
                          + ", and none exactly:";
    for (std::size_t i = 0; i < matches.size(); ++i)
        message += (i == 0 ? " \"" : ", \"") + fileNameInMessage((folder / matches[i]).string()) + "\"";
    throw FileError(message);
}

// `path` with each part that is not there as written replaced by the one entry of its folder that
// `match` accepts; from the first part that nothing matches on, the parts stay as written.
std::filesystem::path withFoundParts(const std::filesystem::path& path, PartMatch match, const char* how)
{
    // A path that exists as written needs no folder listing.
    if (path.empty() || isThere(path))
        return path;
    std::filesystem::path found = path.root_path();
    const std::filesystem::path relative = path.relative_path();
    for (auto part = relative.begin(); part != relative.end(); ++part) {
        const std::string name = part->string();
        // Empty parts (a trailing separator), "." and ".." are kept without lookup; an exact entry
        // wins over any case match, so ambiguity arises only when none exists.
        if (name.empty() || name == "." || name == ".." || isThere(found / *part)) {
            found /= *part;
            continue;
        }
        const std::vector<std::string> matches = entriesMatching(found, name, match);
        if (matches.size() > 1)
            failAmbiguous(found, name, matches, how);
        if (matches.empty()) {
            // A folder that matched nothing cannot hold the later parts, so they are appended as
            // written: with only "data" present, "Data\New\x.cfg" gives "data/New/x.cfg".
            for (; part != relative.end(); ++part)
                found /= *part;
            break;
        }
        found /= matches.front();
    }
    return found;
}

} // namespace

std::string caseFolded(std::string_view name)
{
    std::string folded(name);
    for (std::size_t i = 0; i < folded.size(); ++i) {
        const auto byte = static_cast<unsigned char>(folded[i]);
        if (byte >= 'a' && byte <= 'z') {
            folded[i] = static_cast<char>(byte - 0x20);
            continue;
        }
        // Only two-byte sequences with these lead bytes are folded; a lead byte that is the last
        // byte is kept.
        if (i + 1 >= folded.size() || (byte != 0xC3 && byte != 0xC5))
            continue;
        auto& next = reinterpret_cast<unsigned char&>(folded[i + 1]);
        if (byte == 0xC3 && next >= 0xA0 && next <= 0xBE && next != 0xB7) {   // à..þ but ÷
            next = static_cast<unsigned char>(next - 0x20);
        } else if (byte == 0xC3 && next == 0xBF) {                            // ÿ becomes Ÿ
            folded[i] = static_cast<char>(0xC5);
            next = 0xB8;
        } else if (byte == 0xC5 && (next == 0xA1 || next == 0x93 || next == 0xBE)) {   // š œ ž
            next = static_cast<unsigned char>(next - 1);
        }
        // Skips the second byte, so it is never taken as the lead of another sequence.
        ++i;
    }
    return folded;
}

std::filesystem::path withFoundCase(const std::filesystem::path& path)
{
    return withFoundParts(path, sameWithoutCase, " without regard to case");
}

std::filesystem::path chosenFileName(const QString& shown)
{
    return withFoundParts(systemFileName(shown), sameWhenShown, " as it is shown");
}

std::filesystem::path filePath(std::string_view name)
{
    return withFoundCase(withSeparators(name));
}

std::filesystem::path filePath(std::string_view folder, std::string_view name)
{
    if (folder.empty())
        return filePath(name);
    // Joined before the lookup, so the folder and the name are matched in one walk.
    return withFoundCase(withSeparators(folder) / withSeparators(name));
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    // status() follows links, so a dangling link, like an error or a missing path, is not a file.
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool fileExists(std::string_view name)
{
    return isFile(filePath(name));
}

} // namespace platform
