#pragma once
// The .MB file beside a table with memo or blob fields: 4096-byte blocks, the first a header,
// then blocks of one large blob (type 2) or of up to 64 small ones (type 3).

#include "platform/paradox/Table.h"
#include "platform/paradox/TableFiles.h"

#include <string>
#include <string_view>

namespace platform::paradox {

inline constexpr std::size_t memoBlockSize = 4096;

class MemoFile {
public:
    // Checks the header block; throws ParadoxError for a short file or one without a header.
    MemoFile(std::string name, FileBytes bytes);

    // Checks the start of a .MB file (at least its first block, when the file has one).
    static void checkHeaderBlock(std::string_view start, std::size_t fileSize, std::string_view name);

    const std::string& name() const { return name_; }

    // The data of a blob field of `fieldSize` bytes whose length exceeds its leader: the memo
    // text as stored, or the blob's bytes (for a graphic the image without its 8-byte prefix).
    // Every pointer, length and block is checked against the file; a field that does not fit
    // gives a ParadoxError naming `record` (0-based) and `fieldName`.
    std::string read(const unsigned char* field, int fieldSize, FieldType type, std::size_t record,
                     std::string_view fieldName) const;

private:
    std::string name_;
    FileBytes bytes_;
};

} // namespace platform::paradox
