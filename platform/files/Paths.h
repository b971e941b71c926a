#pragma once
// File names as the programs write them: relative to the current directory, with "\" between
// directories. On every system a "\" in a name is a directory separator, so that a name such as
// "Data\Tessik.cfg" from a command line or a settings file finds the same file everywhere.

#include <filesystem>
#include <string_view>

namespace platform {

// The path that a program-level file name stands for on this system.
std::filesystem::path filePath(std::string_view name);

// True when `name` is an existing file that is not a directory.
bool fileExists(std::string_view name);
bool isFile(const std::filesystem::path& path);

} // namespace platform
