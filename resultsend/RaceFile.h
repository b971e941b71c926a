#pragma once
// The race file to send: a zip archive named with 8 characters, the first "D" when it is sent
// after basketing and "W" when it is sent after the race; and the command-line text it may come
// from, with its surrounding double quotes removed.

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

} // namespace resultsend
