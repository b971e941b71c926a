#include "platform/paradox/BlockChain.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"

#include <cstdint>

namespace platform::paradox {

namespace {
constexpr int blockHeaderSize = 6;
}

std::vector<DataBlock> walkBlockChain(const ReadOnlyFile& file, const TableHeader& header)
{
    const std::string& name = file.name();
    std::vector<DataBlock> blocks;
    if (header.firstBlock == 0) {
        if (header.recordCount != 0)
            fail(name, "the header counts " + std::to_string(header.recordCount) + " records but the table has no data blocks");
        return blocks;
    }
    // The header's counts only size what the walk keeps; the blocks decide, and must agree.
    const std::uint64_t fileSize = file.size();
    const std::uint64_t blockSize = static_cast<std::uint64_t>(header.blockSize);
    const std::uint64_t recordSize = static_cast<std::uint64_t>(header.recordSize);
    const std::uint64_t blocksInFile = (fileSize - static_cast<std::uint64_t>(header.headerSize)) / blockSize + 1;
    blocks.reserve(static_cast<std::size_t>(blocksInFile < static_cast<std::uint64_t>(header.fileBlocks) ? blocksInFile : header.fileBlocks));

    std::vector<bool> visited(static_cast<std::size_t>(header.fileBlocks) + 1, false);
    std::size_t records = 0;
    int previous = 0;
    int block = header.firstBlock;
    while (block != 0) {
        const std::string where = "data block " + std::to_string(block);
        if (block > header.fileBlocks)
            fail(name, where + (previous == 0 ? std::string(" (the first block)") : " (after block " + std::to_string(previous) + ")")
                    + " is out of range: the file has " + std::to_string(header.fileBlocks) + " blocks");
        if (visited[static_cast<std::size_t>(block)])
            fail(name, "the block chain loops: block " + std::to_string(block) + " follows block " + std::to_string(previous)
                    + " a second time");
        visited[static_cast<std::size_t>(block)] = true;

        const std::uint64_t start = static_cast<std::uint64_t>(header.headerSize) + static_cast<std::uint64_t>(block - 1) * blockSize;
        unsigned char p[blockHeaderSize];
        if (start + blockHeaderSize > fileSize || file.readAt(start, p, blockHeaderSize) != blockHeaderSize)
            fail(name, where + " lies beyond the end of the file");
        const int next = bytes::le16(p);
        const int back = bytes::le16(p + 2);
        const int addDataSize = static_cast<std::int16_t>(bytes::le16(p + 4));
        if (back != previous)
            fail(name, where + " links back to block " + std::to_string(back) + " instead of " + std::to_string(previous));

        std::uint64_t count = 0;
        if (addDataSize >= 0) {
            if (static_cast<std::uint64_t>(addDataSize) % recordSize != 0)
                fail(name, where + " holds " + std::to_string(addDataSize + header.recordSize)
                        + " bytes of records, not a whole number of " + std::to_string(header.recordSize) + "-byte records");
            count = static_cast<std::uint64_t>(addDataSize) / recordSize + 1;
        } else if (addDataSize != -header.recordSize) {
            fail(name, where + " has an impossible record count (" + std::to_string(addDataSize) + ")");
        }
        if (blockHeaderSize + count * recordSize > blockSize)
            fail(name, where + " claims " + std::to_string(count) + " records, more than a block of " + std::to_string(blockSize)
                    + " bytes holds");
        if (start + blockHeaderSize + count * recordSize > fileSize)
            fail(name, where + " runs past the end of the file");
        if (count > 0) {
            blocks.push_back(DataBlock{start + blockHeaderSize, records, static_cast<std::uint32_t>(count), block});
            records += static_cast<std::size_t>(count);
        }

        previous = block;
        block = next;
    }
    if (previous != header.lastBlock)
        fail(name, "the block chain ends at block " + std::to_string(previous) + ", but the header names block "
                + std::to_string(header.lastBlock) + " as the last");
    if (records != header.recordCount)
        fail(name, "the header counts " + std::to_string(header.recordCount) + " records, but the data blocks hold "
                + std::to_string(records));
    return blocks;
}

} // namespace platform::paradox
