/*
 * Walks a table's chain of data blocks from the header's first block, checking every link against
 * the file and the header. It returns, in chain order, where each non-empty block's records lie
 * and how many records come before them. BlockHeaders caches reads, so blocks that follow each
 * other in the file share one read. An out-of-range or repeated block, a wrong back link, an
 * impossible record count, a block past the end of the file, or totals that disagree with the
 * header are passed to fail with the file's name.
 */
#include "platform/paradox/BlockChain.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"

#include <cstdint>
#include <memory>

namespace platform::paradox {

namespace {

// Each block begins with three little-endian 16-bit words: the next block, the previous block, and
// the record bytes minus one record.
constexpr int blockHeaderSize = 6;

// Block headers are read in runs: where a block follows the previous one in the file as well as
// in the chain, one read takes the next 64 KiB, so that a chain in file order costs one read per
// run of blocks, not one per block.
class BlockHeaders {
public:
    explicit BlockHeaders(const ReadOnlyFile& file) : file_(file), buffer_(new unsigned char[runBytes]) {}

    // The header of the block at `start`, or nullptr when the file ends before it.
    const unsigned char* at(std::uint64_t start, bool followsThePrevious)
    {
        // A hit needs all six header bytes inside the buffer; a header straddling the buffer's end
        // starts a fresh read at it.
        if (start < bufferStart_ || start + blockHeaderSize > bufferStart_ + bufferLength_) {
            const std::uint64_t left = file_.size() > start ? file_.size() - start : 0;
            // A jump elsewhere reads only the six header bytes; a block in file order reads up to
            // 64 KiB or to the end of the file, e.g. 10000 bytes left gives a 10000-byte read.
            const std::size_t wanted = !followsThePrevious ? blockHeaderSize : left < runBytes ? static_cast<std::size_t>(left) : runBytes;
            // If readAt throws, the length stays zero, so no stale range counts as cached.
            bufferLength_ = 0;
            bufferLength_ = file_.readAt(start, buffer_.get(), wanted);
            bufferStart_ = start;
            if (bufferLength_ < blockHeaderSize)
                return nullptr;
        }
        // The header's offset within the cached run.
        return buffer_.get() + (start - bufferStart_);
    }

private:
    static constexpr std::size_t runBytes = 64 * 1024;
    const ReadOnlyFile& file_;
    std::unique_ptr<unsigned char[]> buffer_;
    std::uint64_t bufferStart_ = 0;
    std::size_t bufferLength_ = 0;
};

} // namespace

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
    // The most blocks the file can hold, plus one for a partial last block, e.g. a 10240-byte file
    // with a 2048-byte header and 2048-byte blocks gives 8192 / 2048 + 1 = 5. Reserving the
    // smaller of this and fileBlocks keeps a huge block count in the header from reserving memory
    // the file cannot back.
    const std::uint64_t blocksInFile = (fileSize - static_cast<std::uint64_t>(header.headerSize)) / blockSize + 1;
    blocks.reserve(static_cast<std::size_t>(blocksInFile < static_cast<std::uint64_t>(header.fileBlocks) ? blocksInFile : header.fileBlocks));

    BlockHeaders headers(file);
    // Indexed by block number 1..fileBlocks; slot 0 stays unused.
    std::vector<bool> visited(static_cast<std::size_t>(header.fileBlocks) + 1, false);
    std::size_t records = 0;
    int previous = 0;
    // A next link of 0 ends the chain, and the first block must link back to 0, which previous
    // starts as.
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
        // Checking the bounds first keeps the cache from being asked for a header past the end;
        // block == previous + 1 tells it the blocks run in file order.
        const unsigned char* p = start + blockHeaderSize > fileSize ? nullptr : headers.at(start, block == previous + 1);
        if (p == nullptr)
            fail(name, where + " lies beyond the end of the file");
        const int next = bytes::le16(p);
        const int back = bytes::le16(p + 2);
        // Signed, since an empty block stores minus one record, e.g. -40 for 40-byte records.
        const int addDataSize = static_cast<std::int16_t>(bytes::le16(p + 4));
        if (back != previous)
            fail(name, where + " links back to block " + std::to_string(back) + " instead of " + std::to_string(previous));

        std::uint64_t count = 0;
        if (addDataSize >= 0) {
            if (static_cast<std::uint64_t>(addDataSize) % recordSize != 0)
                fail(name, where + " holds " + std::to_string(addDataSize + header.recordSize)
                        + " bytes of records, not a whole number of " + std::to_string(header.recordSize) + "-byte records");
            // With 40-byte records, 80 gives 80 / 40 + 1 = 3 records; -40 leaves the count at 0.
            count = static_cast<std::uint64_t>(addDataSize) / recordSize + 1;
        } else if (addDataSize != -header.recordSize) {
            fail(name, where + " has an impossible record count (" + std::to_string(addDataSize) + ")");
        }
        // The records must fit after the header, e.g. a 2048-byte block of 40-byte records holds
        // at most 51, since 6 + 51 * 40 = 2046.
        if (blockHeaderSize + count * recordSize > blockSize)
            fail(name, where + " claims " + std::to_string(count) + " records, more than a block of " + std::to_string(blockSize)
                    + " bytes holds");
        if (start + blockHeaderSize + count * recordSize > fileSize)
            fail(name, where + " runs past the end of the file");
        // An empty block stays in the chain but adds no entry; each entry holds its first record's
        // offset, the records before it, its count and its block number.
        if (count > 0) {
            blocks.push_back(DataBlock{start + blockHeaderSize, records, static_cast<std::uint32_t>(count), block});
            records += static_cast<std::size_t>(count);
        }

        previous = block;
        block = next;
    }
    // previous now holds the last block the chain reached, which must be the one the header names.
    if (previous != header.lastBlock)
        fail(name, "the block chain ends at block " + std::to_string(previous) + ", but the header names block "
                + std::to_string(header.lastBlock) + " as the last");
    if (records != header.recordCount)
        fail(name, "the header counts " + std::to_string(header.recordCount) + " records, but the data blocks hold "
                + std::to_string(records));
    return blocks;
}

} // namespace platform::paradox
