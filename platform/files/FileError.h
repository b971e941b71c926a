#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be found, opened, created, read or written. The message names the file and
// the reason, in English; the file's name is in the programs' text encoding (Windows-1252), as
// every message is.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
