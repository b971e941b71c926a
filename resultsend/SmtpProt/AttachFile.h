#pragma once
// An attachment file opened for reading only and read in the order of its bytes, a few at a
// time: the file variable of the client's base64 file encoder. Only a regular file is opened
// (platform/files/RegularFileOpening.h): a named pipe or a device chosen as the file to send
// neither holds the program in its open nor sends bytes without end.

#include "platform/files/FileDescriptor.h"

#include <cstddef>
#include <stdexcept>
#include <string>

namespace smtp {

// A file that cannot be opened, read or closed. The message says why and names the file:
// "File not found 'x.zip'", "File access denied 'x.zip'", "Not a regular file 'x.zip'", or
// "I/O error ... 'x.zip'".
class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TAttachFile {
public:
    TAttachFile() = default;
    TAttachFile(const TAttachFile&) = delete;
    TAttachFile& operator=(const TAttachFile&) = delete;

    // Opens the file (a "\" in the name separates directories); raises InOutError.
    void open(const std::string& name);
    // Reads up to `size` bytes; fewer only at the end of the file. Raises InOutError.
    std::size_t read(unsigned char* buffer, std::size_t size);
    // True when every byte has been read.
    bool atEnd();
    // Closes the file; raises InOutError when the system reports an error. Closed already: nothing.
    void close();
    bool isOpen() const { return static_cast<bool>(descriptor_); }
    const std::string& name() const { return name_; }

private:
    [[noreturn]] void fail(const char* what, int errnoValue) const;
    [[noreturn]] void fail(const std::string& reason) const;
    // Reads up to `size` bytes with one call of the system; 0 at the end of the file.
    std::size_t readOnce(unsigned char* buffer, std::size_t size);

    platform::FileDescriptor descriptor_;
    std::string name_;
    int readAhead_ = -1;   // the byte that atEnd() read to see that there is one, until read
    bool ended_ = false;   // the end of the file has been read
};

} // namespace smtp
