#pragma once
// Control characters in a text a user entered: a line end, a tab or another control in a text that
// goes into one line of a file or of a protocol breaks that line, so the programs refuse it.

#include <string>
#include <string_view>

namespace platform {

// True when `text` (Windows-1252) holds a C0 control (a line end, a tab, ...), DEL, or one of the
// five bytes the code page leaves unassigned, which stand for C1 controls.
bool holdsControlCharacter(std::string_view text);

// The message that refuses the entry `field` (its label as the form shows it, Windows-1252) for
// holding such a character.
std::string controlCharacterMessage(std::string_view field);

} // namespace platform
