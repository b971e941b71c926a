#pragma once
// Writes a whole Paradox table: the .DB with its rows, the primary index (.PX) of a keyed table
// and the .MB of a table with memo or blob fields. For test fixtures, benchmarks and the demo
// club; the programs themselves only create the empty association table (platform/paradox).

#include "platform/paradox/Table.h"

#include <filesystem>
#include <string>
#include <vector>

namespace tools::paradox {

using platform::paradox::FieldType;

struct Column {
    std::string name;   // Windows-1252
    FieldType type;
    int size;           // as the header stores it: alpha/bytes length, memo leader + 10, BCD decimals; fixed types their size
};

// A cell of a row: std::monostate for NULL; std::string for alpha and memo text (Windows-1252)
// and the bytes of blobs and bytes fields; bool for logical; std::int32_t for short, long and
// autoincrement; double for number and currency; Date, Time, Timestamp, Bcd for their types.
using Cell = platform::paradox::Value;

struct WriterOptions {
    int fileVersion = 12;     // header byte 0x39: 12 = 7.x, 11 = 5.0, 9 = 4.x, 4 = 3.5, 3 = 3.0
    int codePage = 1252;      // 1252, 850 or 437 (4.0+; 3.x tables are 437)
    int blockSizeKiB = 4;     // 1 to 32
    std::uint32_t updateTime = 0;   // Unix seconds the header records as its last change; 0 = now
};

// Writes `dbFile` (and beside it the .PX when keyFields > 0, the .MB when a column is a memo or
// blob), replacing files of those names. The first `keyFields` columns are the key; rows are
// written in the order given, so the caller sorts a keyed table by its key. Memos that fit the
// leader stay in the record; longer ones go to the .MB: up to 2048 bytes sub-allocated in shared
// blocks, longer ones in blocks of their own.
// Throws platform::paradox::ParadoxError "<file>: <problem>" for a definition that cannot be
// stored, a cell that does not fit its column, or a file that cannot be written.
void writeTable(const std::filesystem::path& dbFile, const std::vector<Column>& columns, int keyFields,
                const std::vector<std::vector<Cell>>& rows, const WriterOptions& options = {});

} // namespace tools::paradox
