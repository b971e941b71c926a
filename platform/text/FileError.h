#pragma once
#include <stdexcept>
#include <string>

namespace platform {

// A file that cannot be opened, created, read or written. The message names the file and the
// reason, in English.
class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform
