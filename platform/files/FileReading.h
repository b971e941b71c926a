#pragma once
// Reading a file, and only a regular file (platform/files/RegularFileOpening.h): a named pipe, a
// device or a folder where a file should be is refused at once instead of holding the program.

#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <filesystem>
#include <string>

namespace platform {

// A regular file open for reading, closed when the object goes. Raises FileError
// (platform/files/FileError.h): "Cannot open file "<file>": <reason>", "<file>: not a regular
// file", "Cannot read file "<file>": <reason>".
class RegularFile {
public:
    explicit RegularFile(const std::filesystem::path& file);

    // The size of the file when it was opened.
    std::size_t size() const { return size_; }
    // Reads up to `room` bytes into `into` and says how many it read: 0 only at the end.
    std::size_t read(char* into, std::size_t room);

private:
    std::filesystem::path file_;
    FileDescriptor descriptor_;
    std::size_t size_ = 0;
};

// The bytes of `file`, with the errors of RegularFile.
std::string readRegularFile(const std::filesystem::path& file);

} // namespace platform
