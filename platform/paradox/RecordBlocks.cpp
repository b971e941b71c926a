/*
 * Hands out record pointers from one buffer that holds either one block or a run of chain blocks
 * lying next to each other in the file. record() stays in the current block and calls select only
 * when the index leaves it. select finds the block, reads a run into the buffer unless the buffer
 * already covers it, and points current_ into it. The buffer is allocated once, at the larger of
 * 64 KiB and the block size, and reused.
 */
#include "platform/paradox/RecordBlocks.h"

#include "platform/paradox/Errors.h"

#include <algorithm>

namespace platform::paradox {

namespace {
constexpr std::size_t runBytes = 64 * 1024;
} // namespace

RecordBlocks::RecordBlocks(ReadOnlyFile file, std::vector<DataBlock> blocks, int recordSize, int blockSize)
    : file_(std::move(file)), blocks_(std::move(blocks)), recordSize_(static_cast<std::size_t>(recordSize)),
      blockSize_(static_cast<std::size_t>(blockSize)), bufferSize_(std::max(runBytes, blockSize_)),
      buffer_(new unsigned char[bufferSize_])
{
    // The blocks have consecutive firstRecord values, so the last block's end is the record count;
    // an empty chain keeps 0.
    if (!blocks_.empty())
        count_ = blocks_.back().firstRecord + blocks_.back().recordCount;
}

std::size_t RecordBlocks::blockOf(std::size_t index) const
{
    // A walk in table order wants the block after the current one.
    const std::size_t next = currentBlock_ + 1;
    // The unsigned subtraction wraps for an index below the block, so one comparison checks both
    // ends. A currentCount_ of zero means no block is current yet.
    if (currentCount_ != 0 && next < blocks_.size() && index - blocks_[next].firstRecord < blocks_[next].recordCount)
        return next;
    // Otherwise a binary search finds the last block whose firstRecord is not above index.
    const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                        [](std::size_t record, const DataBlock& block) { return record < block.firstRecord; });
    return static_cast<std::size_t>(after - blocks_.begin()) - 1;
}

bool RecordBlocks::buffered(const DataBlock& block) const
{
    return bufferLength_ != 0 && block.recordsStart >= bufferStart_
        && block.recordsStart + block.recordCount * recordSize_ <= bufferStart_ + bufferLength_;
}

void RecordBlocks::read(std::size_t first) const
{
    // The run: the blocks after `first` in the chain that also follow it in the file, as many
    // as the buffer holds; the last one only as far as its records go.
    std::size_t last = first;
    // With 4096-byte blocks and a 64 KiB buffer, for example, a run holds at most 16 blocks.
    while (last + 1 < blocks_.size()
           && blocks_[last + 1].recordsStart == blocks_[last].recordsStart + blockSize_
           && (last + 2 - first) * blockSize_ <= bufferSize_)
        ++last;
    const std::uint64_t start = blocks_[first].recordsStart;
    const std::size_t wanted = static_cast<std::size_t>(blocks_[last].recordsStart - start) + blocks_[last].recordCount * recordSize_;
    // Cleared first, so a read that throws leaves no stale range marked as buffered.
    bufferLength_ = 0;
    const std::size_t got = file_.readAt(start, buffer_.get(), wanted);
    bufferStart_ = start;
    bufferLength_ = got;
    if (!buffered(blocks_[first]))
        fail(file_.name(), "data block " + std::to_string(blocks_[first].number)
                + " can no longer be read whole: the file was shortened after it was opened");
}

void RecordBlocks::select(std::size_t index) const
{
    const std::size_t wanted = blockOf(index);
    const DataBlock& block = blocks_[wanted];
    // Cleared before reading, so that if read throws, the next record() call selects again instead
    // of using a pointer into replaced bytes.
    currentCount_ = 0;
    if (!buffered(block))
        read(wanted);
    currentBlock_ = wanted;
    currentFirst_ = block.firstRecord;
    currentCount_ = block.recordCount;
    current_ = buffer_.get() + (block.recordsStart - bufferStart_);
}

} // namespace platform::paradox
