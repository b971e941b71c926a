#include "platform/paradox/RecordBlocks.h"

#include "platform/paradox/Errors.h"

#include <algorithm>

namespace platform::paradox {

RecordBlocks::RecordBlocks(ReadOnlyFile file, std::vector<DataBlock> blocks, int recordSize, int blockSize)
    : file_(std::move(file)), blocks_(std::move(blocks)), recordSize_(static_cast<std::size_t>(recordSize)),
      buffer_(new unsigned char[static_cast<std::size_t>(blockSize)])
{
    if (!blocks_.empty())
        count_ = blocks_.back().firstRecord + blocks_.back().recordCount;
}

void RecordBlocks::load(std::size_t index) const
{
    // A walk in table order wants the next block; anything else is searched for.
    std::size_t wanted = loaded_ + 1;
    if (loadedCount_ == 0 || wanted >= blocks_.size() || index - blocks_[wanted].firstRecord >= blocks_[wanted].recordCount) {
        const auto after = std::upper_bound(blocks_.begin(), blocks_.end(), index,
                                            [](std::size_t record, const DataBlock& block) { return record < block.firstRecord; });
        wanted = static_cast<std::size_t>(after - blocks_.begin()) - 1;
    }
    const DataBlock& block = blocks_[wanted];
    const std::size_t bytes = block.recordCount * recordSize_;
    loadedCount_ = 0;
    if (file_.readAt(block.recordsStart, buffer_.get(), bytes) != bytes)
        fail(file_.name(), "data block " + std::to_string(block.number)
                + " can no longer be read whole: the file was shortened after it was opened");
    loaded_ = wanted;
    loadedFirst_ = block.firstRecord;
    loadedCount_ = block.recordCount;
}

} // namespace platform::paradox
