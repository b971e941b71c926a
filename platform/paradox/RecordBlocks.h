#pragma once
// The records of a table, read from its file as they are asked for: a block at a time, or a run
// of blocks that follow one another both in the chain and in the file with one read. A walk in
// table order reads each block once, and memory holds at most 64 KiB of blocks (or one block,
// when blocks are larger), whatever the size of the table.

#include "platform/paradox/BlockChain.h"
#include "platform/paradox/ReadOnlyFile.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace platform::paradox {

class RecordBlocks {
public:
    // The records of `blocks` (walkBlockChain's, of the same file), each `recordSize` bytes.
    RecordBlocks(ReadOnlyFile file, std::vector<DataBlock> blocks, int recordSize, int blockSize);

    std::size_t count() const { return count_; }

    // The bytes of record `index` (below count()), valid until another block is read. Throws
    // ParadoxError when the block can no longer be read whole: another program shortened the
    // file after the chain was checked.
    const unsigned char* record(std::size_t index) const
    {
        if (index - currentFirst_ >= currentCount_) [[unlikely]]
            select(index);
        return current_ + (index - currentFirst_) * recordSize_;
    }

private:
    // Makes the block of record `index` current, reading it (and the run after it) when the
    // buffer does not hold it.
    void select(std::size_t index) const;
    std::size_t blockOf(std::size_t index) const;
    bool buffered(const DataBlock& block) const;
    void read(std::size_t first) const;

    ReadOnlyFile file_;
    std::vector<DataBlock> blocks_;
    std::size_t recordSize_;
    std::size_t blockSize_;
    std::size_t count_ = 0;
    std::size_t bufferSize_;
    std::unique_ptr<unsigned char[]> buffer_;

    // What the buffer holds: the file's bytes from bufferStart_, bufferLength_ of them.
    mutable std::uint64_t bufferStart_ = 0;
    mutable std::size_t bufferLength_ = 0;
    // The current block: its index in blocks_, its records and where they are in the buffer.
    mutable std::size_t currentBlock_ = 0;
    mutable std::size_t currentFirst_ = 0;
    mutable std::size_t currentCount_ = 0;
    mutable const unsigned char* current_ = nullptr;
};

} // namespace platform::paradox
