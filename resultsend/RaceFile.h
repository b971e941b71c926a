#pragma once
// The race file to send: a zip archive named with 8 characters, the first "D" when it is sent
// after basketing and "W" when it is sent after the race; the command-line text it may come
// from, with its surrounding double quotes removed; and the check that it can be read before
// anything is sent.

#include <string>
#include <string_view>

namespace resultsend {

// True when the last component of `path` (after its last "/", "\" or ":") has a name of exactly
// 8 characters beginning with "D" or "W" and the extension ".ZIP", without regard to case. The
// extension runs from the component's last dot; further dots and blanks in the name count as
// characters. An empty path is refused.
bool isRaceFileName(std::string_view path);

// The text without surrounding double quotes: when it begins with one, the characters up to the
// next double quote (anything after that is dropped); without a closing quote, or without an
// opening one, the text unchanged.
std::string withoutQuotes(std::string_view text);

// "Bestand <file> niet gevonden!", the file's name (in the system's encoding) as a message shows
// it, in Windows-1252.
std::string raceFileNotFound(std::string_view name);

// Opens the race file `name` (in the system's encoding) as the mail will read it, and closes it
// again, so that a file that cannot be sent is named before the server hears of it. Raises
// std::runtime_error with raceFileNotFound() when no file stands at the name (a folder does not
// count), and platform::FileError when it cannot be opened as a regular file ("<file>: not a
// regular file" for a named pipe or a device, "Cannot open file "<file>": <reason>").
void checkRaceFile(const std::string& name);

} // namespace resultsend
