/*
 * Reads the start of a Paradox .DB file into a TableHeader and rejects anything that cannot be
 * read as a table, failing with the file's name in the message. readTableHeader reads at most
 * largestHeaderSize bytes and passes them to parseTableHeader. The parser checks the fixed part
 * first: length, file type, version, header size, encryption, block size and counts. It then walks
 * the variable part in order: type and size pairs, skipped pointers and table name, NUL-terminated
 * field names, and for version 5 and up the field numbers and sort order name. The layout it
 * builds beside the fields gives each field's offset and stored size within a record.
 */
#include "platform/paradox/TableHeader.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"
#include "platform/paradox/FieldDecoding.h"

#include <cstring>

namespace platform::paradox {

namespace {

// The part every version has; it equals variablePartOffset below version 5, so a shorter file is
// rejected before any field is read.
constexpr int fixedHeaderSize = 0x58;

// Formats only the low eight bits as two upper-case digits, enough for a field type byte: 200
// gives "0xC8".
std::string hex(unsigned value)
{
    static const char digits[] = "0123456789ABCDEF";
    std::string text = "0x";
    text.push_back(digits[(value >> 4) & 0xF]);
    text.push_back(digits[value & 0xF]);
    return text;
}

// A NUL-terminated string starting at `offset` that must end before `limit`; returns the text
// and moves `offset` past its NUL.
std::string readName(std::string_view file, std::size_t& offset, std::size_t limit, std::string_view name, const std::string& what)
{
    const char* start = file.data() + offset;
    // The search stops at `limit`, and an offset already at or past it finds nothing, so a name
    // without its NUL inside the header fails instead of reading on.
    const void* end = offset < limit ? std::memchr(start, '\0', limit - offset) : nullptr;
    if (end == nullptr)
        fail(name, "the header ends inside " + what);
    std::string text(start, static_cast<const char*>(end));
    // The + 1 steps over the NUL, leaving `offset` at the next name.
    offset += text.size() + 1;
    return text;
}

} // namespace

TableHeader parseTableHeader(std::string_view file, std::uint64_t fileSize, std::string_view name)
{
    // Both the bytes held and the size reported must cover the fixed part, since the checks below
    // read from one and compare against the other.
    if (file.size() < fixedHeaderSize || fileSize < fixedHeaderSize)
        fail(name, "the file is too short for a table header (" + std::to_string(fileSize) + " bytes)");
    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());

    TableHeader header;
    header.recordSize = bytes::le16(bytes + 0x00);
    header.headerSize = bytes::le16(bytes + 0x02);
    header.fileType = bytes[0x04];
    header.fileVersion = bytes[0x39];

    // Only types 0 and 2 get past these checks: 1, 4 and 7 are reported as index files, the other
    // values up to 8 as secondary indexes, and higher values as unknown.
    if (header.fileType == 1 || header.fileType == 4 || header.fileType == 7)
        fail(name, "this is an index file, not a table (file type " + std::to_string(header.fileType) + ")");
    if (header.fileType != 0 && header.fileType != 2) {
        if (header.fileType <= 8)
            fail(name, "this is a secondary index, not a table (file type " + std::to_string(header.fileType) + ")");
        fail(name, "not a Paradox table (unknown file type " + std::to_string(header.fileType) + ")");
    }
    if (header.fileVersion < 3 || header.fileVersion > 12)
        fail(name, "unknown Paradox file version " + std::to_string(header.fileVersion));

    const bool hasDataHeader = header.fileVersion >= 5;
    const std::size_t variableStart = static_cast<std::size_t>(variablePartOffset(header.fileVersion));
    // The header size must reach the variable part and lie inside both the file and the bytes
    // held, so every later read that stays below `limit` stays inside `file`.
    if (header.headerSize < static_cast<int>(variableStart) || static_cast<std::uint64_t>(header.headerSize) > fileSize
        || static_cast<std::size_t>(header.headerSize) > file.size())
        fail(name, "impossible header size " + std::to_string(header.headerSize) + " for a file of " + std::to_string(fileSize) + " bytes");

    // The encryption word lies at a different place depending on whether the version has a data
    // header.
    const std::uint32_t encryption = hasDataHeader ? bytes::le32(bytes + 0x5C) : bytes::le32(bytes + 0x25);
    if (encryption != 0)
        fail(name, "the table is encrypted (password protected); encrypted tables cannot be read");

    // The stored byte counts KiB: 1 to 32 gives blocks of 1024 to 32768 bytes.
    const int blockKiB = bytes[0x05];
    if (blockKiB < 1 || blockKiB > 32)
        fail(name, "impossible block size " + std::to_string(blockKiB) + " KiB");
    header.blockSize = blockKiB * 1024;
    header.recordCount = bytes::le32(bytes + 0x06);
    header.fileBlocks = bytes::le16(bytes + 0x0C);
    header.firstBlock = bytes::le16(bytes + 0x0E);
    header.lastBlock = bytes::le16(bytes + 0x10);

    const int fieldCount = bytes::le16(bytes + 0x21);
    if (fieldCount < 1)
        fail(name, "the table has no fields");
    const int keyFields = bytes::le16(bytes + 0x23);
    // Only keyed tables (type 0) get a key count; an unkeyed table keeps 0, so the key check below
    // skips it.
    if (header.fileType == 0) {
        if (keyFields < 1 || keyFields > fieldCount)
            fail(name, "impossible number of key fields " + std::to_string(keyFields) + " for " + std::to_string(fieldCount) + " fields");
        header.keyFieldCount = keyFields;
    }

    if (hasDataHeader) {
        header.hasCodePage = true;
        // Without a data header, hasCodePage stays false and codePage keeps its default of 437.
        header.codePage = bytes::le16(bytes + 0x6A);
    }

    // The variable part: field types and sizes, the table name pointer, the field name
    // pointers, the table name, the field names and (4.0+) the field numbers and sort order.
    const std::size_t limit = static_cast<std::size_t>(header.headerSize);
    std::size_t offset = variableStart;
    // Each field has 2 bytes of type and size and a 4-byte name pointer, plus the table name
    // pointer and the table name space. Three fields in version 12 need 3 * 6 + 4 + 261 = 283
    // bytes. This single check covers the type loop and the skips at 225 and 226.
    const std::size_t fixedPieces = static_cast<std::size_t>(fieldCount) * (2 + 4) + 4
        + static_cast<std::size_t>(tableNameSpace(header.fileVersion));
    if (offset + fixedPieces > limit)
        fail(name, "the header is too short for " + std::to_string(fieldCount) + " fields");

    header.fields.reserve(static_cast<std::size_t>(fieldCount));
    header.layout.reserve(static_cast<std::size_t>(fieldCount));
    // Fields are packed in order: storage sizes 4, 8 and 2 give offsets 0, 4 and 12, and their sum
    // of 14 must equal recordSize.
    int recordOffset = 0;
    for (int i = 0; i < fieldCount; ++i) {
        const std::uint8_t type = bytes[offset];
        const int size = bytes[offset + 1];
        offset += 2;
        const std::optional<int> storage = fieldStorageSize(type, size);
        if (!storage) {
            const std::string field = "field " + std::to_string(i + 1);
            // fieldTypeName tells an unknown type from a known type with a size fieldStorageSize
            // rejects, so the two get different messages.
            if (fieldTypeName(static_cast<FieldType>(type)) == std::string_view("unknown"))
                fail(name, field + " has an unknown type " + hex(type));
            fail(name, field + " (" + fieldTypeName(static_cast<FieldType>(type)) + ") has an impossible size " + std::to_string(size));
        }
        header.fields.push_back(FieldDef{std::string(), static_cast<FieldType>(type), size});
        header.layout.push_back(FieldStorage{static_cast<FieldType>(type), recordOffset, *storage});
        recordOffset += *storage;
    }
    if (recordOffset != header.recordSize)
        fail(name, "the record size " + std::to_string(header.recordSize) + " differs from the sum of the field sizes "
                + std::to_string(recordOffset));
    // With a 1 KiB block, a record of at most 1018 bytes passes.
    if (header.recordSize + 6 > header.blockSize)
        fail(name, "a record of " + std::to_string(header.recordSize) + " bytes does not fit a block of "
                + std::to_string(header.blockSize) + " bytes");
    // The key fields are the first keyFieldCount fields, so only those are checked.
    for (int i = 0; i < header.keyFieldCount; ++i) {
        if (isBlobType(header.fields[static_cast<std::size_t>(i)].type))
            fail(name, "key field " + std::to_string(i + 1) + " is of type " + fieldTypeName(header.fields[static_cast<std::size_t>(i)].type)
                    + ", which cannot be a key");
    }

    offset += 4 + static_cast<std::size_t>(fieldCount) * 4;   // name pointers: run-time values
    // The table name is skipped at its fixed width for the version and is never read.
    offset += static_cast<std::size_t>(tableNameSpace(header.fileVersion));
    for (int i = 0; i < fieldCount; ++i)
        header.fields[static_cast<std::size_t>(i)].name = readName(file, offset, limit, name, "the name of field " + std::to_string(i + 1));

    if (hasDataHeader) {
        // The field numbers, two bytes each, are skipped unread; this check gives its own message
        // before the sort order name is read.
        offset += static_cast<std::size_t>(fieldCount) * 2;   // field numbers
        if (offset > limit)
            fail(name, "the header ends inside the field numbers");
        header.sortOrderName = readName(file, offset, limit, name, "the sort order name");
    }
    return header;
}

TableHeader readTableHeader(const ReadOnlyFile& file)
{
    // A header is never longer than largestHeaderSize, so a large file is read only that far.
    const std::size_t wanted = file.size() < largestHeaderSize ? static_cast<std::size_t>(file.size()) : largestHeaderSize;
    std::string start(wanted, '\0');
    // readAt returns how many bytes it got, and the string shrinks to that count.
    start.resize(file.readAt(0, start.data(), wanted));
    // A file shortened since it was opened is judged by what it still holds.
    const std::uint64_t fileSize = start.size() < wanted ? start.size() : file.size();
    return parseTableHeader(start, fileSize, file.name());
}

} // namespace platform::paradox
