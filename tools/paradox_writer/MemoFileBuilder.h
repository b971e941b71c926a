#pragma once
// The .MB file of a new table, built in memory.

#include <cstdint>
#include <string>
#include <string_view>

namespace tools::paradox {

class MemoFileBuilder {
public:
    MemoFileBuilder();

    // Stores a blob and returns its pointer (block position | slot) for the record.
    std::uint32_t add(std::string_view data);

    // The whole file.
    const std::string& bytes() const { return bytes_; }

private:
    std::uint32_t addSmall(std::string_view data);
    std::uint32_t addLarge(std::string_view data);

    std::string bytes_;
    std::size_t smallBlock_ = 0;     // position of the sub-allocated block being filled, 0 = none
    int nextSlot_ = -1;
    std::size_t nextOffset_ = 0;
};

} // namespace tools::paradox
