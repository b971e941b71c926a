#pragma once
// Where file names cross the programs' texts.
//
// The programs keep their texts in Windows-1252 (tables, configuration files, the wire). File
// names are not texts: they stay in the system's own encoding (UTF-8 on Linux; QFile's encodeName
// and decodeName) from argv, file dialogs and directory listings to the open call, and a widget
// or a message shows them decoded in that encoding. Only where a name is stored in a
// Windows-1252 text, or read from one, does it change encoding, and then by these functions.

#include <QString>

#include <string>
#include <string_view>

namespace platform {

// The file name that a Windows-1252 text (a line of a configuration file) stands for: decoded
// from Windows-1252 and encoded in the system's encoding.
std::string fileNameFromText(std::string_view text);

// The Windows-1252 text of a file name as a widget shows it, for storing it in such a file.
// Raises FileError (platform/files/FileError.h) naming the first character that Windows-1252
// cannot hold; nothing becomes "?".
std::string textFromShownFileName(const QString& shown);

// A file name as a widget shows it, and back. Bytes that are not in the system's encoding show as
// U+FFFD and do not come back: keep the name itself where it must be opened again.
QString shownFileName(std::string_view name);
std::string systemFileName(const QString& shown);

// A file name for the text of a message (Windows-1252): as a widget would show it, with "?" for
// the characters that Windows-1252 lacks.
std::string fileNameInMessage(std::string_view name);

} // namespace platform
