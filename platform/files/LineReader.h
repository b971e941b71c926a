#pragma once
// Reading a text file line by line, a block at a time, so that a long file is never held whole.
//
// Lines are split by the rule of platform/text/LineSplitting.h, so an empty file has no line.
// Bytes are kept as they are.

#include "platform/files/FileReading.h"
#include "platform/text/LineSplitting.h"

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

class LineReader {
public:
    static constexpr std::size_t kBlockSize = 64 * 1024;

    // Opens `file` as RegularFile does, with its errors; reads `blockSize` bytes at a time.
    explicit LineReader(const std::filesystem::path& file, std::size_t blockSize = kBlockSize);

    // The next line, valid until the next call; none at the end of the file. Raises FileError
    // "Cannot read file "<file>": <reason>" when a block cannot be read.
    std::optional<std::string_view> next();

private:
    RegularFile file_;
    std::size_t blockSize_;
    std::string buffer_; // the bytes read and not yet handed out, from `start_` on
    std::size_t start_ = 0;
    std::size_t searched_ = 0; // the unread bytes known to hold no line end, so a long line is searched once
    bool atEnd_ = false;
};

} // namespace platform
