#pragma once
// The .MB file beside a table with memo or blob fields: 4096-byte blocks, the first a header,
// then blocks of one large blob (type 2) or of up to 64 small ones (type 3).

#include "platform/paradox/Table.h"
#include "platform/paradox/ReadOnlyFile.h"

#include <string>
#include <string_view>

namespace platform::paradox {

inline constexpr std::size_t memoBlockSize = 4096;

class MemoFile {
public:
    // Checks the header block; throws ParadoxError for a short file or one without a header.
    // A blob is read from the file when it is asked for.
    explicit MemoFile(ReadOnlyFile file);

    const std::string& name() const { return file_.name(); }

    // The data of a blob field of `fieldSize` bytes whose length exceeds its leader: the memo
    // text as stored, or the blob's bytes (for a graphic the image without its 8-byte prefix).
    // Every pointer, length and block is checked against the file; a field that does not fit
    // gives a ParadoxError naming `record` (0-based) and `fieldName`.
    std::string read(const unsigned char* field, int fieldSize, FieldType type, std::size_t record,
                     std::string_view fieldName) const;

private:
    ReadOnlyFile file_;
};

} // namespace platform::paradox
