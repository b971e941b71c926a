#pragma once
// Reading a whole text file, and only from a regular file: a named pipe, a device or a folder
// where a file should be is refused at once instead of holding the program.

#include <filesystem>
#include <string>

namespace platform {

// The bytes of `file`. Raises FileError (platform/files/FileError.h): "Cannot open file
// "<file>": <reason>", "<file>: not a regular file", "Cannot read file "<file>": <reason>".
std::string readRegularFile(const std::filesystem::path& file);

} // namespace platform
