#pragma once
// The headers of new .DB and .PX files, for the empty keyed table the programs create and for
// the fixture writer of the tests and the demo club.

#include "platform/paradox/Table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::paradox {

struct NewTable {
    std::vector<FieldDef> fields;   // names in Windows-1252; Bcd size = decimals
    int keyFieldCount = 0;          // 0 = unkeyed
    int fileVersion = 11;           // header byte 0x39: 3, 4, 9, 11 or 12
    int codePage = 850;             // 4.0+ only; 3.x tables have none (437)
    int blockSizeKiB = 2;
    std::string tableName;          // as the header stores it: the file name
    std::uint32_t updateTime = 0;   // Unix seconds the header records; 0 = now
};

// Where the blocks of a file are: a file without blocks has all zero.
struct BlockExtent {
    std::uint32_t recordCount = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int lastBlock = 0;
};

// Checks that the definition can be stored: 1 to 255 fields with names of 1 to 25 characters,
// unique without regard to case, sizes the types allow, a record that fits a block, key fields
// at the front and not of a blob type, a known version, a block size of 1 to 32 KiB.
// Throws ParadoxError "<file>: <problem>".
void checkNewTable(const NewTable& table, std::string_view file);

// The bytes in a record of each field, in order.
std::vector<int> recordLayout(const std::vector<FieldDef>& fields);

// The .DB header (a multiple of 2048 bytes; 3.0 tables: exactly the header).
std::string buildTableHeader(const NewTable& table, const BlockExtent& blocks, std::uint32_t autoIncrement);

struct IndexExtent {
    BlockExtent blocks;   // recordCount = entries in all index blocks
    int indexRoot = 1;
    int levels = 0;
};

// The .PX header: the key fields of `table`, no names.
std::string buildIndexHeader(const NewTable& table, const IndexExtent& index);

// The first block of a .MB file, 4096 bytes.
std::string buildMemoHeaderBlock(unsigned modificationCount);

} // namespace platform::paradox
