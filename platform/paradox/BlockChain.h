#pragma once
// The data blocks of a .DB file, walked once along their chain.

#include "platform/paradox/TableHeader.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace platform::paradox {

// The file offset of every record, in chain order (for a keyed table: primary-key order).
// Throws ParadoxError for a block number out of range, a loop, a broken back link, an
// impossible record count in a block, a block that runs past the end of the file, or a
// chain that disagrees with the header's record count or last block.
std::vector<std::uint32_t> indexRecords(std::string_view file, const TableHeader& header, std::string_view name);

} // namespace platform::paradox
