#pragma once
// A list of text lines read from a text file and saved to one.
//
// Reading takes the whole file, a regular file only, and splits it into lines
// (platform/text/LineSplitting.h). Saving writes every line followed by CR LF, an empty list
// giving an empty file, through the safe save (platform/files/FileSaving.h), so that a failed
// save leaves the old file as it was, and a file that a rename would change for others is
// written in place.

#include "platform/text/StringList.h"

#include <filesystem>

namespace platform {

// The lines of `file`. Raises FileError (platform/files/FileError.h) as readRegularFile does.
StringList readStringList(const std::filesystem::path& file);

// Writes `list` as the whole content of `file`, in one write. Raises FileError (SaveError) as
// saveFile() does; the old file is then untouched unless the message says it may be incomplete.
void saveStringList(const StringList& list, const std::filesystem::path& file);

} // namespace platform
