#pragma once
// The records of a table, read from its file one data block at a time as they are asked for:
// a walk in table order reads each block once, and memory holds one block, whatever the size of
// the table.

#include "platform/paradox/BlockChain.h"
#include "platform/paradox/ReadOnlyFile.h"

#include <cstddef>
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
        if (index - loadedFirst_ >= loadedCount_) [[unlikely]]
            load(index);
        return buffer_.get() + (index - loadedFirst_) * recordSize_;
    }

private:
    void load(std::size_t index) const;

    ReadOnlyFile file_;
    std::vector<DataBlock> blocks_;
    std::size_t recordSize_;
    std::size_t count_ = 0;
    std::unique_ptr<unsigned char[]> buffer_;
    // The block in the buffer; none at first.
    mutable std::size_t loaded_ = 0;
    mutable std::size_t loadedFirst_ = 0;
    mutable std::size_t loadedCount_ = 0;
};

} // namespace platform::paradox
