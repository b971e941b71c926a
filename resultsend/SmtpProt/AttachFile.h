#pragma once
// An attachment file opened for reading only and read in the order of its bytes, a block at a
// time: the file variable of the client's base64 file encoder. Only a regular file is opened
// (platform/files/RegularFileOpening.h): a named pipe or a device chosen as the file to send
// neither holds the program in its open nor sends bytes without end. The descriptor the opener
// gives is read through a C stream.

#include <cstddef>
#include <cstdio>
#include <memory>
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
    // True when every byte has been read. Raises InOutError when the file cannot be read.
    bool atEnd();
    // Closes the file; raises InOutError when the system reports an error. Closed already: nothing.
    void close();
    bool isOpen() const { return static_cast<bool>(stream_); }
    const std::string& name() const { return name_; }

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };

    [[noreturn]] void fail(const char* what, int errnoValue) const;
    [[noreturn]] void fail(const std::string& reason) const;

    std::unique_ptr<std::FILE, Closer> stream_;
    std::string name_;
};

} // namespace smtp
