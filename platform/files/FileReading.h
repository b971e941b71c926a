#pragma once
// Reading a text file, and only from a regular file: a named pipe, a device or a folder where a
// file should be is refused at once instead of holding the program.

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
    ~RegularFile();
    RegularFile(const RegularFile&) = delete;
    RegularFile& operator=(const RegularFile&) = delete;

    // The size of the file when it was opened.
    std::size_t size() const { return size_; }
    // Reads up to `room` bytes into `into` and says how many it read: 0 only at the end.
    std::size_t read(char* into, std::size_t room);

private:
    std::filesystem::path file_;
    int fd_;
    std::size_t size_ = 0;
};

// The bytes of `file`, with the errors of RegularFile.
std::string readRegularFile(const std::filesystem::path& file);

} // namespace platform
