#pragma once
// A table file opened for reading piece by piece: the reader takes the header first and each
// block when it needs it, so its memory does not grow with the file. A table given in memory is
// read the same way, from its bytes.

#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace platform::paradox {

class ReadOnlyFile {
public:
    // Opens `file`, a regular file (platform/files/RegularFileOpening.h). Throws ParadoxError
    // "<file>: <problem>" for a missing file, a directory, anything else that is not a regular
    // file (a named pipe, a device, a socket: such a thing could keep a read waiting forever), or
    // a file that cannot be opened.
    static ReadOnlyFile open(const std::filesystem::path& file);
    // Bytes held in memory, read as a file named `name`.
    static ReadOnlyFile inMemory(std::string name, std::string bytes);


    // The file as messages name it.
    const std::string& name() const { return name_; }
    // The size when the file was opened.
    std::uint64_t size() const { return size_; }

    // Reads up to `count` bytes at `offset` into `buffer` and returns how many there were: fewer
    // at the end of the file, also when another program shortened it meanwhile. Throws
    // ParadoxError "<file>: cannot read the file: <reason>" when the system fails the read.
    std::size_t readAt(std::uint64_t offset, void* buffer, std::size_t count) const;

private:
    ReadOnlyFile(std::string name, FileDescriptor descriptor, std::uint64_t size, std::string bytes);

    std::string name_;
    FileDescriptor descriptor_;   // none: the bytes are in memory_
    std::uint64_t size_ = 0;
    std::string memory_;
};

} // namespace platform::paradox
