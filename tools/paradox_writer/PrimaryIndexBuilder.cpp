/*
 * Builds the primary index file of a keyed table from the first key and record count of each data
 * block. Entries are grouped into index blocks level by level until one block holds a whole level;
 * that block is the root and comes last in the file. The blocks are then laid out with chained
 * headers and appended to the index header.
 */
#include "tools/paradox_writer/PrimaryIndexBuilder.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"

namespace tools::paradox {

namespace bytes = platform::paradox::bytes;
using platform::paradox::fail;

namespace {

constexpr int blockHeaderSize = 6;

struct Entry {
    std::string key;
    int block;   // data block (level 1) or index block (above)
    int rows;    // records below the entry
};

void putSignFlipped(std::string& out, unsigned value)
{
    unsigned char word[2];
    // Stores the low 16 bits big-endian with the top bit flipped, so 5 is written as 0x80 0x05 and
    // 0 as 0x80 0x00.
    bytes::putBe16(word, (value & 0xFFFFu) ^ 0x8000u);
    out.append(reinterpret_cast<const char*>(word), 2);
}

} // namespace

std::string buildPrimaryIndex(const platform::paradox::NewTable& table, const std::vector<DataBlock>& blocks, const std::string& file)
{
    // A table without data blocks gets a header alone, with no index blocks.
    if (blocks.empty())
        return buildIndexHeader(table, platform::paradox::IndexExtent{{}, 1, 0});

    const std::size_t blockSize = static_cast<std::size_t>(table.blockSizeKiB) * 1024;
    const std::size_t entrySize = blocks.front().firstKey.size() + 6;
    // Each entry is the key plus three 2-byte words; for example, a 10-byte key in 4 KiB blocks
    // gives 16-byte entries and (4096 - 6) / 16 = 255 entries per block.
    const std::size_t perBlock = (blockSize - blockHeaderSize) / entrySize;

    std::vector<Entry> level;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        level.push_back(Entry{blocks[i].firstKey, static_cast<int>(i + 1), blocks[i].records});

    // Index blocks in file order: the leaves first, each level above after the one below, the root last.
    std::vector<std::vector<Entry>> indexBlocks;
    int levels = 0;
    while (true) {
        ++levels;
        if (level.size() <= perBlock) {
            indexBlocks.push_back(level);
            break;
        }
        std::vector<Entry> above;
        for (std::size_t start = 0; start < level.size(); start += perBlock) {
            const std::size_t end = std::min(level.size(), start + perBlock);
            std::vector<Entry> chunk(level.begin() + static_cast<std::ptrdiff_t>(start), level.begin() + static_cast<std::ptrdiff_t>(end));
            int rows = 0;
            for (const Entry& entry : chunk)
                rows += entry.rows;
            indexBlocks.push_back(std::move(chunk));
            // The parent entry takes the chunk's first key, the 1-based file position of the block
            // just pushed and the chunk's summed record count. For example, 600 leaf entries at
            // 255 per block become 3 blocks under a 3-entry root, which makes 4 blocks on 2
            // levels.
            above.push_back(Entry{indexBlocks.back().front().key, static_cast<int>(indexBlocks.size()), rows});
        }
        level = std::move(above);
    }
    // Block numbers are stored in 16-bit words.
    if (indexBlocks.size() > 0xFFFF)
        fail(file, "too many index blocks");

    std::string body;
    std::uint32_t entries = 0;
    for (std::size_t i = 0; i < indexBlocks.size(); ++i) {
        std::string block(blockHeaderSize, '\0');
        auto* header = reinterpret_cast<unsigned char*>(block.data());
        // The header words are the next block number (0 for the last), the previous block number
        // (0 for the first) and the offset of the last entry from the first.
        bytes::putLe16(header, i + 1 < indexBlocks.size() ? static_cast<unsigned>(i + 2) : 0u);
        bytes::putLe16(header + 2, static_cast<unsigned>(i));
        bytes::putLe16(header + 4, static_cast<unsigned>((indexBlocks[i].size() - 1) * entrySize));
        for (const Entry& entry : indexBlocks[i]) {
            if (entry.rows > 0xFFFF)
                fail(file, "an index entry covers more than 65535 records");
            block += entry.key;
            putSignFlipped(block, static_cast<unsigned>(entry.block));
            putSignFlipped(block, static_cast<unsigned>(entry.rows));
            putSignFlipped(block, 0);
            ++entries;
        }
        block.resize(blockSize, '\0');
        body += block;
    }
    const int count = static_cast<int>(indexBlocks.size());
    platform::paradox::IndexExtent extent{{entries, count, 1, count}, count, levels};
    return buildIndexHeader(table, extent) + body;
}

} // namespace tools::paradox
