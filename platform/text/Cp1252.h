#pragma once
// Windows-1252, the 8-bit code page in which the programs keep their text.
//
// The logic keeps text as bytes; widgets show Unicode. These two functions are the border.

#include <QString>
#include <string>
#include <string_view>

namespace platform {

QString fromCp1252(std::string_view bytes);
// Characters that Windows-1252 cannot hold become '?'.
std::string toCp1252(const QString& text);

// The Unicode code point of one Windows-1252 byte (the five unassigned bytes map to themselves).
char32_t cp1252ToUnicode(unsigned char byte);
// The Windows-1252 byte of a code point, or -1 when the code page has none.
int unicodeToCp1252(char32_t codePoint);

} // namespace platform

namespace platform {

// Upper case in Windows-1252: ASCII letters and the accented letters that have an upper-case
// form in the code page ("é" becomes "É", "ÿ" becomes "Ÿ"); everything else is kept.
std::string upperCaseCp1252(std::string_view text);

} // namespace platform
