/*
 * Builds a memo file in memory: a header block, then blocks that each hold up to 64 small blobs in
 * numbered slots or a single large blob. add chooses the route by size and returns the pointer a
 * record stores; bytes() gives the finished file.
 */
#include "tools/paradox_writer/MemoFileBuilder.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/HeaderWriting.h"
#include "platform/paradox/MemoFile.h"

#include <cstring>

namespace tools::paradox {

namespace bytes = platform::paradox::bytes;
using platform::paradox::memoBlockSize;

namespace {
constexpr std::size_t smallBlobLimit = 2048;   // larger blobs get blocks of their own, as the engine does
constexpr std::size_t slotTable = 12;
constexpr std::size_t dataAreaStart = 0x150;
constexpr std::size_t largeBlobHeader = 9;
constexpr unsigned modification = 1;
} // namespace

// The header block occupies position 0, so no data block can start there, which lets smallBlock_
// use 0 to mean no open block.
MemoFileBuilder::MemoFileBuilder() : bytes_(platform::paradox::buildMemoHeaderBlock(1)) {}

std::uint32_t MemoFileBuilder::add(std::string_view data)
{
    return data.size() <= smallBlobLimit ? addSmall(data) : addLarge(data);
}

std::uint32_t MemoFileBuilder::addSmall(std::string_view data)
{
    const std::size_t units = (data.size() + 15) / 16;
    // Opens a fresh block when none is open, when the slots down to 0 are used up, or when the
    // rounded-up data would run past the block end.
    if (smallBlock_ == 0 || nextSlot_ < 0 || nextOffset_ + units * 16 > memoBlockSize) {
        smallBlock_ = bytes_.size();
        bytes_.append(memoBlockSize, '\0');
        auto* block = reinterpret_cast<unsigned char*>(bytes_.data() + smallBlock_);
        block[0] = 3;
        bytes::putLe16(block + 1, 1);
        nextSlot_ = 63;   // the engine fills slots from the last down
        nextOffset_ = dataAreaStart;
    }
    auto* block = reinterpret_cast<unsigned char*>(bytes_.data() + smallBlock_);
    const int slot = nextSlot_--;
    // Each slot entry is 5 bytes: the start in 16-byte units, the unit count, the modification
    // number and the bytes used in the last unit; for example, 40 bytes give 3 units and 40 - 32 =
    // 8.
    unsigned char* entry = block + slotTable + 5 * static_cast<std::size_t>(slot);
    entry[0] = static_cast<unsigned char>(nextOffset_ / 16);
    entry[1] = static_cast<unsigned char>(units);
    bytes::putLe16(entry + 2, modification);
    entry[4] = static_cast<unsigned char>(data.size() - (units - 1) * 16);
    std::memcpy(block + nextOffset_, data.data(), data.size());
    nextOffset_ += units * 16;
    // The slot number goes in the pointer's low bits; large blobs put 0xFF there instead.
    return static_cast<std::uint32_t>(smallBlock_) | static_cast<std::uint32_t>(slot);
}

std::uint32_t MemoFileBuilder::addLarge(std::string_view data)
{
    // This is the number of whole blocks needed for the 9-byte header plus the data, rounded up.
    const std::size_t span = (largeBlobHeader + data.size() + memoBlockSize - 1) / memoBlockSize;
    const std::size_t position = bytes_.size();
    bytes_.append(span * memoBlockSize, '\0');
    auto* block = reinterpret_cast<unsigned char*>(bytes_.data() + position);
    block[0] = 2;
    bytes::putLe16(block + 1, static_cast<unsigned>(span));
    bytes::putLe32(block + 3, static_cast<std::uint32_t>(data.size()));
    bytes::putLe16(block + 7, modification);
    std::memcpy(block + largeBlobHeader, data.data(), data.size());
    return static_cast<std::uint32_t>(position) | 0xFFu;
}

} // namespace tools::paradox
