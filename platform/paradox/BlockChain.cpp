#include "platform/paradox/BlockChain.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"

#include <cstdint>

namespace platform::paradox {

namespace {
constexpr int blockHeaderSize = 6;
}

std::vector<std::uint32_t> indexRecords(std::string_view file, const TableHeader& header, std::string_view name)
{
    std::vector<std::uint32_t> records;
    if (header.firstBlock == 0) {
        if (header.recordCount != 0)
            fail(name, "the header counts " + std::to_string(header.recordCount) + " records but the table has no data blocks");
        return records;
    }
    // The header's count only sizes the index; the blocks decide, and must agree with it.
    const std::size_t blockSize = static_cast<std::size_t>(header.blockSize);
    const std::size_t recordSize = static_cast<std::size_t>(header.recordSize);
    const std::size_t plausible = (file.size() - static_cast<std::size_t>(header.headerSize)) / recordSize;
    records.reserve(header.recordCount <= plausible ? header.recordCount : plausible);

    const auto* bytes = reinterpret_cast<const unsigned char*>(file.data());
    std::vector<bool> visited(static_cast<std::size_t>(header.fileBlocks) + 1, false);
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

        const std::size_t start = static_cast<std::size_t>(header.headerSize) + static_cast<std::size_t>(block - 1) * blockSize;
        if (start + blockHeaderSize > file.size())
            fail(name, where + " lies beyond the end of the file");
        const unsigned char* p = bytes + start;
        const int next = bytes::le16(p);
        const int back = bytes::le16(p + 2);
        const int addDataSize = static_cast<std::int16_t>(bytes::le16(p + 4));
        if (back != previous)
            fail(name, where + " links back to block " + std::to_string(back) + " instead of " + std::to_string(previous));

        std::size_t count = 0;
        if (addDataSize >= 0) {
            if (static_cast<std::size_t>(addDataSize) % recordSize != 0)
                fail(name, where + " holds " + std::to_string(addDataSize + header.recordSize)
                        + " bytes of records, not a whole number of " + std::to_string(header.recordSize) + "-byte records");
            count = static_cast<std::size_t>(addDataSize) / recordSize + 1;
        } else if (addDataSize != -header.recordSize) {
            fail(name, where + " has an impossible record count (" + std::to_string(addDataSize) + ")");
        }
        if (blockHeaderSize + count * recordSize > blockSize)
            fail(name, where + " claims " + std::to_string(count) + " records, more than a block of " + std::to_string(blockSize)
                    + " bytes holds");
        if (start + blockHeaderSize + count * recordSize > file.size())
            fail(name, where + " runs past the end of the file");
        for (std::size_t i = 0; i < count; ++i)
            records.push_back(static_cast<std::uint32_t>(start + blockHeaderSize + i * recordSize));

        previous = block;
        block = next;
    }
    if (previous != header.lastBlock)
        fail(name, "the block chain ends at block " + std::to_string(previous) + ", but the header names block "
                + std::to_string(header.lastBlock) + " as the last");
    if (records.size() != header.recordCount)
        fail(name, "the header counts " + std::to_string(header.recordCount) + " records, but the data blocks hold "
                + std::to_string(records.size()));
    return records;
}

} // namespace platform::paradox
