#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be opened, created, read or written. The message names the file and the
// reason, in English, as the original platform's file errors did.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
