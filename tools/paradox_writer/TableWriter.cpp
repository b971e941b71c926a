/*
 * Writes a table's files together. It checks the definition, encodes each row's cells into
 * fixed-size data blocks, and along the way gathers memo contents, the highest autoincrement value
 * and each block's first key. After all rows are encoded, it builds the table header, the primary
 * index for a keyed table and the memo file when any column is a memo or blob, and then hands them
 * all to writeFilesTogether.
 */
#include "tools/paradox_writer/TableWriter.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/CodePage.h"
#include "platform/paradox/Errors.h"
#include "platform/paradox/FieldDecoding.h"
#include "platform/paradox/HeaderWriting.h"
#include "platform/paradox/TableFiles.h"
#include "tools/paradox_writer/FieldEncoding.h"
#include "tools/paradox_writer/MemoFileBuilder.h"
#include "tools/paradox_writer/PrimaryIndexBuilder.h"

#include <stdexcept>

namespace tools::paradox {

using platform::paradox::fail;

namespace {
constexpr std::size_t blockHeaderSize = 6;
}

void writeTable(const std::filesystem::path& dbFile, const std::vector<Column>& columns, int keyFields,
                const std::vector<std::vector<Cell>>& rows, const WriterOptions& options)
{
    const std::string name = dbFile.string();
    platform::paradox::NewTable table;
    for (const Column& column : columns)
        table.fields.push_back(platform::paradox::FieldDef{column.name, column.type, column.size});
    table.keyFieldCount = keyFields;
    table.fileVersion = options.fileVersion;
    // Versions before 5 always get code page 437 whatever the options say; for example,
    // fileVersion 4 with 1252 is written as 437.
    table.codePage = options.fileVersion >= 5 ? options.codePage : 437;
    table.blockSizeKiB = options.blockSizeKiB;
    table.tableName = dbFile.filename().string();
    table.updateTime = options.updateTime;
    platform::paradox::checkNewTable(table, name);
    if (table.codePage != 437 && table.codePage != 850 && table.codePage != 1252)
        fail(name, "cannot write code page " + std::to_string(table.codePage) + " (437, 850 or 1252)");

    const std::vector<int> sizes = platform::paradox::recordLayout(table.fields);
    std::size_t recordSize = 0;
    std::size_t keySize = 0;
    bool hasBlobs = false;
    // Adds up the field sizes into the record size, and the first keyFields of them into the key
    // size; columns and sizes are walked in step.
    for (std::size_t i = 0; i < sizes.size(); ++i) {
        recordSize += static_cast<std::size_t>(sizes[i]);
        if (static_cast<int>(i) < keyFields)
            keySize += static_cast<std::size_t>(sizes[i]);
        hasBlobs = hasBlobs || platform::paradox::isBlobType(columns[i].type);
    }
    const std::size_t blockSize = static_cast<std::size_t>(options.blockSizeKiB) * 1024;
    const std::size_t perBlock = (blockSize - blockHeaderSize) / recordSize;
    // Records are packed with no spare room. For example, 4 KiB blocks and 100-byte records give
    // (4096 - 6) / 100 = 40 per block, so 95 rows take 3 blocks and the last holds 15. No rows
    // means no blocks and an empty body.
    const std::size_t blockCount = (rows.size() + perBlock - 1) / perBlock;
    // Block numbers live in 16-bit header words.
    if (blockCount > 0xFFFF)
        fail(name, std::to_string(rows.size()) + " rows need more than 65535 blocks; choose larger blocks");

    const platform::paradox::CodePage codePage = platform::paradox::CodePage::forNumber(table.codePage);
    MemoFileBuilder memos;
    std::vector<DataBlock> index;
    std::string body(blockCount * blockSize, '\0');
    std::uint32_t autoIncrement = 0;
    for (std::size_t block = 0; block < blockCount; ++block) {
        auto* start = reinterpret_cast<unsigned char*>(body.data() + block * blockSize);
        const std::size_t first = block * perBlock;
        const std::size_t count = std::min(perBlock, rows.size() - first);
        // The header words are the next block number (0 for the last), the previous block number
        // (0 for the first) and the offset of the last record from the first.
        platform::paradox::bytes::putLe16(start, block + 1 < blockCount ? static_cast<unsigned>(block + 2) : 0u);
        platform::paradox::bytes::putLe16(start + 2, static_cast<unsigned>(block));
        platform::paradox::bytes::putLe16(start + 4, static_cast<unsigned>((count - 1) * recordSize));
        for (std::size_t r = 0; r < count; ++r) {
            const std::vector<Cell>& row = rows[first + r];
            if (row.size() != columns.size())
                fail(name, "row " + std::to_string(first + r + 1) + " has " + std::to_string(row.size()) + " cells for "
                        + std::to_string(columns.size()) + " columns");
            unsigned char* record = start + blockHeaderSize + r * recordSize;
            unsigned char* out = record;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                try {
                    // Writes the cell's sizes[c] bytes at out and is given memos so that memo and
                    // blob values can go into the memo file; an invalid_argument is rethrown
                    // through fail, naming the 1-based row and the column.
                    encodeCell(row[c], columns[c].type, columns[c].size, sizes[c], codePage, memos, out);
                } catch (const std::invalid_argument& error) {
                    fail(name, "row " + std::to_string(first + r + 1) + ", column \"" + columns[c].name + "\": " + error.what());
                }
                // Keeps the largest autoincrement value given, which the table header records.
                if (columns[c].type == FieldType::AutoIncrement && std::holds_alternative<std::int32_t>(row[c])) {
                    const auto value = static_cast<std::uint32_t>(std::get<std::int32_t>(row[c]));
                    autoIncrement = std::max(autoIncrement, value);
                }
                out += sizes[c];
            }
            // The index entry is taken only after the block's first record is encoded, because its
            // key is read back from those record bytes; count is the number of records in the
            // block.
            if (r == 0 && keyFields > 0)
                index.push_back(DataBlock{std::string(reinterpret_cast<const char*>(record), keySize), static_cast<int>(count)});
        }
    }

    const int blocks = static_cast<int>(blockCount);
    // The extent holds the row total and the block count, then 1 and the block count, or 0 and 0
    // when there are no blocks.
    const platform::paradox::BlockExtent extent{static_cast<std::uint32_t>(rows.size()), blocks, blocks > 0 ? 1 : 0, blocks};
    std::vector<std::pair<std::filesystem::path, std::string>> files;
    files.emplace_back(dbFile, platform::paradox::buildTableHeader(table, extent, autoIncrement) + body);
    if (keyFields > 0)
        files.emplace_back(platform::paradox::companionFile(dbFile, "PX"), buildPrimaryIndex(table, index, name));
    // The memo file is written whenever a column is a memo or blob, whether or not any value went
    // into it.
    if (hasBlobs)
        files.emplace_back(platform::paradox::companionFile(dbFile, "MB"), memos.bytes());
    platform::paradox::writeFilesTogether(files);
}

} // namespace tools::paradox
