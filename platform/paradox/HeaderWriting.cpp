/*
 * Builds the header bytes of new table (.DB), index (.PX) and memo (.MB) files, and checks a table
 * definition beforehand. The builders rely on checkNewTable having passed: they cast sizes and
 * counts to the header's byte widths without checking them again. A header is a zero-filled buffer
 * with fixed fields at set offsets, followed by a variable part. The variable part is assembled
 * first, so that its length fixes the header size. Names are converted from Windows-1252 to the
 * table's code page, or to 437 for versions 3 and 4, before they are stored.
 */
#include "platform/paradox/HeaderWriting.h"

#include "platform/paradox/AsciiCase.h"
#include "platform/paradox/Bytes.h"
#include "platform/paradox/CodePage.h"
#include "platform/paradox/Errors.h"
#include "platform/paradox/FieldDecoding.h"
#include "platform/paradox/TableHeader.h"

#include <algorithm>
#include <ctime>
#include <iterator>

namespace platform::paradox {

namespace {

// Headers are padded to a multiple of this, except version 3 .DB headers; a real size of 0x900
// becomes 0x1000.
constexpr std::size_t headerUnit = 0x800;
constexpr int maxNameLength = 25;
// Values the engine keeps in memory and writes out as they happen to be; readers ignore them,
// but a zero in some of them is taken for "no table", so they get plausible addresses.
constexpr std::uint32_t runtimePointer = 0x6BDF2EF2;

// Of the versions checkNewTable accepts, 9, 11 and 12 get the field numbers, the sort order name
// and the code page fields; 3 and 4 do not.
bool hasDataHeader(int fileVersion) { return fileVersion >= 5; }

// The sort order the engine pairs with a code page: "ascii" for the DOS ones, the ANSI
// international order for Windows-1252.
std::uint8_t sortOrderId(int codePage) { return codePage == 1252 ? 0x11 : 0x00; }
std::string sortOrderName(int codePage) { return codePage == 1252 ? "ANSII850" : "ascii"; }

std::string storedName(const NewTable& table, const std::string& name)
{
    return CodePage::forNumber(hasDataHeader(table.fileVersion) ? table.codePage : 437).fromWindows1252(name);
}

std::string paddedTableName(const NewTable& table)
{
    std::string name = storedName(table, table.tableName);
    const std::size_t space = static_cast<std::size_t>(tableNameSpace(table.fileVersion));
    // A slot of n bytes keeps at most n - 1 name bytes, so at least one NUL always follows the
    // name.
    if (name.size() > space - 1)
        name.resize(space - 1);
    name.resize(space, '\0');
    return name;
}

void putFieldInfo(std::string& header, const FieldDef& field)
{
    header.push_back(static_cast<char>(field.type));
    // For Bcd this is the decimals byte, not the 17 bytes the field takes in a record.
    header.push_back(static_cast<char>(field.size));
}

void putLe32(std::string& header, std::uint32_t value)
{
    unsigned char bytes[4];
    bytes::putLe32(bytes, value);
    header.append(reinterpret_cast<const char*>(bytes), 4);
}

// Writes the offsets that .DB and .PX headers share; each builder then sets its own type byte at
// 0x04 and its other fields on top.
void putCommonFixedPart(unsigned char* h, const NewTable& table, const BlockExtent& blocks, int recordSize, std::size_t headerSize)
{
    bytes::putLe16(h + 0x00, static_cast<unsigned>(recordSize));
    bytes::putLe16(h + 0x02, static_cast<unsigned>(headerSize));
    h[0x05] = static_cast<unsigned char>(table.blockSizeKiB);
    bytes::putLe32(h + 0x06, blocks.recordCount);
    bytes::putLe16(h + 0x0A, static_cast<unsigned>(blocks.fileBlocks));
    bytes::putLe16(h + 0x0C, static_cast<unsigned>(blocks.fileBlocks));
    bytes::putLe16(h + 0x0E, static_cast<unsigned>(blocks.firstBlock));
    bytes::putLe16(h + 0x10, static_cast<unsigned>(blocks.lastBlock));
    h[0x39] = static_cast<unsigned char>(table.fileVersion);
}

} // namespace

// Stops at the first problem, checked in this order: version, block size, field count, key count,
// then each field in turn, then the record size.
void checkNewTable(const NewTable& table, std::string_view file)
{
    const int version = table.fileVersion;
    if (version != 3 && version != 4 && version != 9 && version != 11 && version != 12)
        fail(file, "cannot write file version " + std::to_string(version) + " (3, 4, 9, 11 or 12)");
    if (table.blockSizeKiB < 1 || table.blockSizeKiB > 32)
        fail(file, "impossible block size of " + std::to_string(table.blockSizeKiB) + " KiB");
    if (table.fields.empty() || table.fields.size() > 255)
        fail(file, "a table has 1 to 255 fields, not " + std::to_string(table.fields.size()));
    if (table.keyFieldCount < 0 || static_cast<std::size_t>(table.keyFieldCount) > table.fields.size())
        fail(file, "impossible number of key fields " + std::to_string(table.keyFieldCount));
    int recordSize = 0;
    for (std::size_t i = 0; i < table.fields.size(); ++i) {
        const FieldDef& field = table.fields[i];
        const std::string which = "field " + std::to_string(i + 1) + " \"" + field.name + "\"";
        if (field.name.empty() || field.name.size() > maxNameLength)
            fail(file, which + ": a field name has 1 to 25 characters");
        if (field.name.find('\0') != std::string::npos)
            fail(file, which + ": a field name cannot hold a NUL");
        // Each name is compared with every earlier one, so a duplicate is reported at its second
        // occurrence.
        for (std::size_t j = 0; j < i; ++j) {
            if (equalsIgnoringAsciiCase(table.fields[j].name, field.name))
                fail(file, which + ": the name is used twice");
        }
        // The size must fit the single header byte that putFieldInfo writes for it.
        if (field.size < 0 || field.size > 255)
            fail(file, which + ": impossible size " + std::to_string(field.size));
        const std::optional<int> storage = fieldStorageSize(static_cast<std::uint8_t>(field.type), field.size);
        if (!storage)
            fail(file, which + ": impossible size " + std::to_string(field.size) + " for a field of type " + fieldTypeName(field.type));
        // Key fields are the first keyFieldCount fields, so any index below that count is a key.
        if (static_cast<int>(i) < table.keyFieldCount && isBlobType(field.type))
            fail(file, which + ": a field of type " + std::string(fieldTypeName(field.type)) + " cannot be a key field");
        recordSize += *storage;
    }
    // The record plus 6 bytes must fit one block: with 2 KiB blocks, a record of up to 2042 bytes
    // passes.
    if (recordSize + 6 > table.blockSizeKiB * 1024)
        fail(file, "a record of " + std::to_string(recordSize) + " bytes does not fit a block of "
                + std::to_string(table.blockSizeKiB) + " KiB");
}

std::vector<int> recordLayout(const std::vector<FieldDef>& fields)
{
    std::vector<int> sizes;
    sizes.reserve(fields.size());
    for (const FieldDef& field : fields)
        sizes.push_back(fieldStorageSize(static_cast<std::uint8_t>(field.type), field.size).value_or(0));
    return sizes;
}

std::string buildTableHeader(const NewTable& table, const BlockExtent& blocks, std::uint32_t autoIncrement)
{
    const int version = table.fileVersion;
    const int fieldCount = static_cast<int>(table.fields.size());
    int recordSize = 0;
    // recordLayout counts every Bcd field as 17 bytes, whatever its decimals.
    for (int size : recordLayout(table.fields))
        recordSize += size;

    // The variable part first, to know the header's size.
    std::string variable;
    for (const FieldDef& field : table.fields)
        putFieldInfo(variable, field);
    const std::string tableName = paddedTableName(table);
    std::vector<std::string> names;
    for (const FieldDef& field : table.fields)
        names.push_back(storedName(table, field.name));
    putLe32(variable, runtimePointer);
    // Each name pointer advances by the previous name's length plus its NUL. This mirrors the
    // order in which the table name and the field names are appended just below.
    std::uint32_t namePointer = runtimePointer + static_cast<std::uint32_t>(tableName.size());
    for (const std::string& name : names) {
        putLe32(variable, namePointer);
        namePointer += static_cast<std::uint32_t>(name.size() + 1);
    }
    variable += tableName;
    std::size_t namesLength = 0;
    for (const std::string& name : names) {
        variable += name;
        variable.push_back('\0');
        namesLength += name.size() + 1;
    }
    if (hasDataHeader(version)) {
        // Field numbers 1 to fieldCount, each stored as a little-endian 16-bit value.
        for (int i = 1; i <= fieldCount; ++i) {
            variable.push_back(static_cast<char>(i & 0xFF));
            variable.push_back(static_cast<char>(i >> 8));
        }
        variable += sortOrderName(table.codePage);
        variable.push_back('\0');
    }

    const std::size_t variableStart = static_cast<std::size_t>(variablePartOffset(version));
    const std::size_t realSize = variableStart + variable.size();
    // If the fixed and variable parts add up to 0x850 bytes, the header is 0x1000 for the other
    // versions but exactly 0x850 for version 3.
    const std::size_t headerSize = version == 3 ? realSize : (realSize + headerUnit - 1) / headerUnit * headerUnit;
    std::string header(headerSize, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    putCommonFixedPart(h, table, blocks, recordSize, headerSize);
    const bool keyed = table.keyFieldCount > 0;
    h[0x04] = keyed ? 0 : 2;
    h[0x12] = 0x07;
    if (keyed)
        bytes::putLe32(h + 0x16, runtimePointer + 0x1D9A);
    bytes::putLe32(h + 0x1A, runtimePointer + 0xFC8);
    bytes::putLe16(h + 0x21, static_cast<unsigned>(fieldCount));
    bytes::putLe16(h + 0x23, static_cast<unsigned>(table.keyFieldCount));
    h[0x2D] = 1;
    h[0x2E] = 1;
    bytes::putLe32(h + 0x34, runtimePointer + 0x25F0);
    bytes::putLe32(h + 0x30, runtimePointer + 0x25F0 + 2 * static_cast<std::uint32_t>(fieldCount));
    bytes::putLe16(h + 0x3A, static_cast<unsigned>(blocks.fileBlocks));
    h[0x3E] = 0x1F;
    h[0x3F] = 0x0F;
    bytes::putLe32(h + 0x49, autoIncrement);

    if (hasDataHeader(version)) {
        const auto tableNameLength = static_cast<unsigned>(tableName.size());
        const auto namesBytes = static_cast<unsigned>(namesLength);
        bytes::putLe32(h + 0x25, 0xFF00FF00u);
        h[0x29] = sortOrderId(table.codePage);
        // The unpadded size goes here, while offset 0x02 holds the padded one.
        bytes::putLe16(h + 0x51, static_cast<unsigned>(realSize));
        h[0x56] = 0x20;
        bytes::putLe16(h + 0x58, 0x100u + static_cast<unsigned>(version));
        bytes::putLe16(h + 0x5A, 0x100u + static_cast<unsigned>(version));
        // An updateTime of 0 is replaced by the current time, truncated to 32 bits.
        bytes::putLe32(h + 0x60, table.updateTime != 0 ? table.updateTime : static_cast<std::uint32_t>(std::time(nullptr)));
        bytes::putLe16(h + 0x64, static_cast<unsigned>(fieldCount + 1));
        bytes::putLe16(h + 0x66, 0x20u + 6u * static_cast<unsigned>(fieldCount) + 4u + tableNameLength + namesBytes);
        bytes::putLe16(h + 0x6A, static_cast<unsigned>(table.codePage));
        h[0x6C] = 1;
        h[0x6D] = 1;
        bytes::putLe16(h + 0x6E, 0x18u + 8u * static_cast<unsigned>(fieldCount) + 4u + tableNameLength + namesBytes + 8u);
        bytes::putLe16(h + 0x70, 1);
    }
    // headerSize >= realSize, so the variable part overwrites zeros after the fixed part without
    // growing the string.
    header.replace(variableStart, variable.size(), variable);
    return header;
}

std::string buildIndexHeader(const NewTable& table, const IndexExtent& index)
{
    const int keyFields = table.keyFieldCount;
    std::string variable;
    int keyBytes = 0;
    // The index record is the key fields only; its size, keyBytes + 6, is passed below as the
    // record size.
    const std::vector<int> sizes = recordLayout(table.fields);
    for (int i = 0; i < keyFields; ++i) {
        putFieldInfo(variable, table.fields[static_cast<std::size_t>(i)]);
        keyBytes += sizes[static_cast<std::size_t>(i)];
    }
    putLe32(variable, runtimePointer + 0x3A);
    std::string name = table.tableName;
    const std::size_t dot = name.rfind('.');
    // The extension after the last dot is replaced, so CLUB.DB becomes CLUB.PX, and a name without
    // a dot just gets .PX appended.
    name = (dot == std::string::npos ? name : name.substr(0, dot)) + ".PX";
    // A copy carries the new name, so paddedTableName converts and pads it the same way as the
    // table's own name.
    NewTable named = table;
    named.tableName = name;
    variable += paddedTableName(named);

    // The .PX variable part always starts at 0x58, and this header is always padded to 2048-byte
    // units, even for version 3.
    const std::size_t realSize = 0x58 + variable.size();
    const std::size_t headerSize = (realSize + headerUnit - 1) / headerUnit * headerUnit;
    std::string header(headerSize, '\0');
    auto* h = reinterpret_cast<unsigned char*>(header.data());
    putCommonFixedPart(h, table, index.blocks, keyBytes + 6, headerSize);
    h[0x04] = 1;
    h[0x12] = 0x0D;
    bytes::putLe16(h + 0x1E, static_cast<unsigned>(index.indexRoot));
    h[0x20] = static_cast<unsigned char>(index.levels);
    bytes::putLe16(h + 0x21, static_cast<unsigned>(keyFields));
    // Versions 3 and 4 get sort order 0 here.
    h[0x29] = hasDataHeader(table.fileVersion) ? sortOrderId(table.codePage) : 0;
    h[0x2C] = 1;
    bytes::putLe32(h + 0x34, runtimePointer + 0x3A20);
    bytes::putLe32(h + 0x30, runtimePointer + 0x3A22);
    bytes::putLe32(h + 0x49, 2);
    if (hasDataHeader(table.fileVersion))
        bytes::putLe16(h + 0x51, static_cast<unsigned>(realSize));
    header.replace(0x58, variable.size(), variable);
    return header;
}

std::string buildMemoHeaderBlock(unsigned modificationCount)
{
    // The same bytes in every .MB the engine wrote: a header of one block, 64 slots a block,
    // blobs above 2048 bytes in blocks of their own.
    static const unsigned char fixed[] = {0x82, 0x73, 0x02, 0x00, 0x29, 0x00, 0x00, 0x10, 0x00, 0x10,
                                          0x00, 0x10, 0x40, 0x00, 0x00, 0x08};
    // This first block is 4096 bytes whatever block size the table uses.
    std::string block(4096, '\0');
    auto* b = reinterpret_cast<unsigned char*>(block.data());
    b[0] = 0;
    // Offsets 1 and 3 each hold a little-endian 16-bit value. The fixed bytes then take offsets 5
    // to 20, and the rest stays zero.
    bytes::putLe16(b + 1, 1);
    bytes::putLe16(b + 3, modificationCount);
    std::copy(std::begin(fixed), std::end(fixed), b + 5);
    return block;
}

} // namespace platform::paradox
