#pragma once
// Cells into record bytes: big-endian, sign bit flipped, zero bytes for NULL.

#include "tools/paradox_writer/TableWriter.h"

#include "platform/paradox/CodePage.h"

#include <string>

namespace tools::paradox {

class MemoFileBuilder;

// Encodes `cell` into the `size` bytes at `out` (zero on entry) for a column of `type` with header
// size `headerSize`. Text is converted to `codePage`; memo and blob data longer than the leader
// goes to `memos`. Throws std::invalid_argument saying why the cell does not fit.
void encodeCell(const Cell& cell, FieldType type, int headerSize, int size, const platform::paradox::CodePage& codePage,
                MemoFileBuilder& memos, unsigned char* out);

} // namespace tools::paradox
