#pragma once
// An attachment file opened for reading only and read in the order of its bytes, a few at a
// time: the file variable of the client's base64 file encoder.

#include <cstddef>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace smtp {

// A file that cannot be opened, read or closed. The message says why and names the file:
// "File not found 'x.zip'", "File access denied 'x.zip'", or "I/O error ... 'x.zip'".
class InOutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TAttachFile {
public:
    TAttachFile() = default;
    ~TAttachFile();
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
    bool isOpen() const { return file_ != nullptr; }
    const std::string& name() const { return name_; }

private:
    [[noreturn]] void fail(const char* what, int errnoValue) const;
    std::FILE* file_ = nullptr;
    std::string name_;
};

} // namespace smtp
