#pragma once
// File names as the programs write them: relative to the current directory, with "\" between
// directories, in whatever case the club's Windows computers gave them.
//
// On every system a "\" in a name is a directory separator, so that a name such as
// "Data\Tessik.cfg" from a command line or a settings file finds the same file everywhere. And
// as on Windows, a name finds its file whatever the case of either: when a folder or file of a
// path does not exist as written, the one entry of its folder that differs only in case stands
// in for it ("Data\Tessik.cfg" finds "data/TESSIK.CFG"), so that reading finds the file and
// writing replaces it instead of adding a second one beside it. See caseFolded() for which
// letters count.

#include <filesystem>
#include <string>
#include <string_view>

class QString;

namespace platform {

// The path that a program-level file name stands for on this system. Raises FileError
// (platform/files/FileError.h) naming the candidates when a folder holds several entries that
// match a part of the path without regard to case and none matches exactly.
std::filesystem::path filePath(std::string_view name);
// The path of `name` inside the folder `folder` (both program-level names, the folder empty for
// the current directory): filePath(folder) / filePath(name), the case of both looked up together.
std::filesystem::path filePath(std::string_view folder, std::string_view name);

// `path` with each of its parts that does not exist as written replaced by the one entry of its
// folder that matches it without regard to case; from the first part that matches nothing on, the
// parts stay as written. Raises FileError as filePath() does.
std::filesystem::path withFoundCase(const std::filesystem::path& path);

// The file that a file dialog's choice names (a dialog shows names decoded, see
// platform/files/FileNameText.h): the name encoded again, or, where that is not on the disk because
// the name held bytes that are not in the system's encoding, the entries that show as the choice
// does. Raises FileError naming them when several do.
std::filesystem::path chosenFileName(const QString& shown);

// The name with the letters of the Windows-1252 code page in upper case, in UTF-8: ASCII letters,
// the accented Latin letters ("é" and "É" fold together), "š", "œ", "ž" and "ÿ". Other characters
// and bytes that are not UTF-8 are kept as they are, and nothing is normalised: "é" written as "e"
// with a combining accent is another name, as it is on the disk.
std::string caseFolded(std::string_view name);

// True when `name` (filePath) is an existing file that is not a directory.
bool fileExists(std::string_view name);
bool isFile(const std::filesystem::path& path);

} // namespace platform
