/*
 * Finds, checks and returns a blob kept in the memo file, starting from the 10-byte pointer at the
 * end of a record's field. The constructor only checks that a full header block is present. read
 * splits the pointer into a block position and a slot, then reads that one block. It follows
 * either the single-blob header (type 2) or the slot table (type 3) to find where the data starts
 * and how long it is. Stored lengths and modification numbers must agree with the pointer, and the
 * result must match the copy of its first bytes kept in the field's leader.
 */
#include "platform/paradox/MemoFile.h"

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Errors.h"

#include <cstring>

namespace platform::paradox {

namespace {

// The pointer fills the last 10 bytes of a blob field: a 4-byte offset with slot, a 4-byte length
// and a 2-byte modification number, as read decodes them.
constexpr std::size_t pointerSize = 10;
constexpr std::size_t largeBlobHeader = 9;        // type 2: type, span, length, modification number
constexpr std::size_t slotTable = 12;             // type 3: 64 slots of 5 bytes from here
constexpr std::size_t slotCount = 64;
// The slot table ends at 12 + 64 * 5 = 332 bytes, so slot data is accepted only from this offset
// on.
constexpr std::size_t smallBlobDataStart = 0x150;
constexpr std::size_t graphicPrefix = 8;

} // namespace

MemoFile::MemoFile(ReadOnlyFile file) : file_(std::move(file))
{
    char start[memoBlockSize];
    // The block is read before the checks, but start[0] is looked at only after both the file size
    // and the byte count show a full block.
    const std::size_t got = file_.readAt(0, start, memoBlockSize);
    if (file_.size() < memoBlockSize || got < memoBlockSize)
        fail(name(), "the memo file is too short (" + std::to_string(file_.size()) + " bytes; its header block alone takes 4096)");
    if (start[0] != 0)
        fail(name(), "the memo file does not start with a header block");
}

std::string MemoFile::read(const unsigned char* field, int fieldSize, FieldType type, std::size_t record,
                           std::string_view fieldName) const
{
    // A 20-byte field, for example, has a 10-byte leader, and its pointer starts at offset 10.
    const std::size_t leaderSize = static_cast<std::size_t>(fieldSize) - pointerSize;
    const unsigned char* pointer = field + leaderSize;
    const std::uint32_t offsetIndex = bytes::le32(pointer);
    const std::size_t length = bytes::le32(pointer + 4);
    const unsigned modification = bytes::le16(pointer + 8);

    const auto problem = [&](const std::string& what) {
        fail(name(), "record " + std::to_string(record + 1) + ", field \"" + std::string(fieldName) + "\": " + what);
    };
    if (offsetIndex == 0)
        problem("the blob of " + std::to_string(length) + " bytes is longer than its leader, but has no place in the memo file");
    // The low byte of the offset word picks a slot and the rest is the block's file offset. For
    // example, 0x3005 gives the block at 0x3000 with slot 5.
    const std::size_t blockPos = offsetIndex & 0xFFFFFF00u;
    const unsigned slot = offsetIndex & 0xFFu;
    if (blockPos % memoBlockSize != 0)
        problem("the blob pointer " + std::to_string(offsetIndex) + " is not at the start of a block");
    const std::uint64_t fileSize = file_.size();
    // The length is checked before the string below is sized by it, so a corrupt length cannot ask
    // for more memory than the file holds.
    if (length > fileSize)
        problem("the blob length " + std::to_string(length) + " exceeds the size of the memo file");
    if (blockPos + memoBlockSize > fileSize)
        problem("the blob pointer " + std::to_string(offsetIndex) + " lies beyond the end of the memo file");

    // What is read here was checked against the file's size when it was opened; a shorter read
    // means another program has shortened the file since.
    const auto readFully = [&](std::uint64_t offset, void* buffer, std::size_t count) {
        if (file_.readAt(offset, buffer, count) != count)
            problem("the memo file was shortened after it was opened");
    };
    unsigned char block[memoBlockSize];
    readFully(blockPos, block, memoBlockSize);
    std::size_t dataStart = 0;
    unsigned storedModification = 0;
    switch (block[0]) {
    case 2: {
        if (slot != 0xFF)
            problem("the blob pointer names slot " + std::to_string(slot) + " of a single-blob block");
        const std::size_t span = bytes::le16(block + 1);
        const std::size_t storedLength = bytes::le32(block + 3);
        storedModification = bytes::le16(block + 7);
        if (storedLength != length)
            problem("the memo file stores " + std::to_string(storedLength) + " bytes where the record says "
                    + std::to_string(length));
        // A span of 2 blocks, for example, holds at most 8192 - 9 = 8183 bytes of data.
        if (largeBlobHeader + length > span * memoBlockSize)
            problem("the blob of " + std::to_string(length) + " bytes does not fit the " + std::to_string(span)
                    + " blocks its block header claims");
        if (blockPos + span * memoBlockSize > fileSize)
            problem("the blob's blocks run past the end of the memo file");
        dataStart = blockPos + largeBlobHeader;
        break;
    }
    case 3: {
        if (slot >= slotCount)
            problem("the blob pointer names slot " + std::to_string(slot) + " of a block of 64 slots");
        const unsigned char* entry = block + slotTable + 5 * slot;
        // The slot's first byte counts 16-byte units from the block start; 0 marks a free slot.
        const std::size_t offset = static_cast<std::size_t>(entry[0]) * 16;
        const std::size_t units = entry[1];
        storedModification = bytes::le16(entry + 2);
        const std::size_t lastUnit = entry[4];
        if (offset == 0)
            problem("the blob pointer names free slot " + std::to_string(slot));
        if (units == 0 || lastUnit < 1 || lastUnit > 16)
            problem("slot " + std::to_string(slot) + " has an impossible size");
        // The last unit is only partly used: 3 units with lastUnit 5 give 2 * 16 + 5 = 37 bytes.
        const std::size_t storedLength = (units - 1) * 16 + lastUnit;
        if (storedLength != length)
            problem("the memo file stores " + std::to_string(storedLength) + " bytes where the record says "
                    + std::to_string(length));
        // This keeps a slot's bytes inside this one block, so the copy below needs no second read.
        if (offset < smallBlobDataStart || offset + length > memoBlockSize)
            problem("slot " + std::to_string(slot) + " lies outside the data area of its block");
        dataStart = blockPos + offset;
        break;
    }
    default:
        problem("the blob pointer leads to a block of type " + std::to_string(block[0]) + ", not to a blob");
    }
    if (storedModification != modification)
        problem("the memo file holds another version of the blob (modification " + std::to_string(storedModification)
                + ", the record expects " + std::to_string(modification) + ")");

    std::string data(length, '\0');
    // Type-3 data always lies inside the block already read. A type-2 blob longer than 4096 - 9
    // bytes is read again from the file in one piece.
    if (dataStart - blockPos + length <= memoBlockSize)
        std::memcpy(data.data(), block + (dataStart - blockPos), length);
    else
        readFully(dataStart, data.data(), length);
    if (type == FieldType::Graphic) {
        // Graphics carry an 8-byte prefix before the image: a word of 1 and the image size.
        if (length < graphicPrefix || bytes::le32(reinterpret_cast<const unsigned char*>(data.data()) + 4) != length - graphicPrefix)
            problem("the graphic's prefix does not match its length");
        data.erase(0, graphicPrefix);
    }
    // The record keeps a copy of the first bytes of the blob in its leader.
    const std::size_t compared = leaderSize < data.size() ? leaderSize : data.size();
    if (std::memcmp(field, data.data(), compared) != 0)
        problem("the memo file's blob does not match its beginning in the record");
    return data;
}

} // namespace platform::paradox
