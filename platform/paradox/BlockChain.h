#pragma once
// The data blocks of a .DB file, walked once along their chain.

#include "platform/paradox/ReadOnlyFile.h"
#include "platform/paradox/TableHeader.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform::paradox {

// A data block that holds records, as the walk found it.
struct DataBlock {
    std::uint64_t recordsStart;   // the file offset of its first record
    std::size_t firstRecord;      // the table-order number of its first record
    std::uint32_t recordCount;
    int number;                   // 1-based, as the chain names it
};

// The blocks that hold records, in chain order (for a keyed table: primary-key order); each
// block's header is read, not its records. Throws ParadoxError for a block number out of range,
// a loop, a broken back link, an impossible record count in a block, a block that runs past the
// end of the file, or a chain that disagrees with the header's record count or last block.
std::vector<DataBlock> walkBlockChain(const ReadOnlyFile& file, const TableHeader& header);

} // namespace platform::paradox
