#pragma once
// The header of a .DB file: the fixed part, the 4.0+ data header and the field definitions.

#include "platform/paradox/ReadOnlyFile.h"
#include "platform/paradox/Table.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::paradox {

// Where a field lies in the stored bytes of its record.
struct FieldStorage {
    FieldType type;
    int offset;   // in the record
    int size;     // bytes in the record
};

struct TableHeader {
    int recordSize = 0;
    int headerSize = 0;
    int fileType = 0;        // 0 keyed, 2 unkeyed
    int blockSize = 0;       // bytes
    std::uint32_t recordCount = 0;
    int fileBlocks = 0;
    int firstBlock = 0;
    int lastBlock = 0;
    int fileVersion = 0;
    bool hasCodePage = false;
    int codePage = 437;
    std::string sortOrderName;
    int keyFieldCount = 0;
    std::vector<FieldDef> fields;        // names as stored, in the table's code page
    std::vector<FieldStorage> layout;
};

// The most bytes a header takes: its size is a 16-bit number.
inline constexpr std::size_t largestHeaderSize = 0xFFFF;

// Parses and checks the header of a .DB file of `fileSize` bytes from `start`, its first bytes
// (all of them, or at least the first largestHeaderSize); `name` is the file for messages.
// Throws ParadoxError for a file that is too short, not a table, encrypted, of an unknown version
// or with impossible sizes, types, names or counts.
TableHeader parseTableHeader(std::string_view start, std::uint64_t fileSize, std::string_view name);

// Reads the header of `file` (and nothing after it that a header cannot hold) and checks it as
// parseTableHeader does.
TableHeader readTableHeader(const ReadOnlyFile& file);

// The offset of the variable part (field types) for a version: 4.0+ tables have a data header.
inline int variablePartOffset(int fileVersion) { return fileVersion >= 5 ? 0x78 : 0x58; }
// The space the table name takes in the header.
inline int tableNameSpace(int fileVersion) { return fileVersion >= 12 ? 261 : 79; }

} // namespace platform::paradox
