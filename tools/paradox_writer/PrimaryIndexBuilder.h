#pragma once
// The .PX of a new keyed table: level 1 holds the first key, block number and record count of
// every data block; higher levels point to the index blocks below until one block holds all.

#include "platform/paradox/HeaderWriting.h"

#include <string>
#include <vector>

namespace tools::paradox {

struct DataBlock {
    std::string firstKey;   // the key fields of the block's first record, as stored
    int records;
};

// The whole .PX file. Throws platform::paradox::ParadoxError naming `file` when the index
// cannot be stored.
std::string buildPrimaryIndex(const platform::paradox::NewTable& table, const std::vector<DataBlock>& blocks, const std::string& file);

} // namespace tools::paradox
