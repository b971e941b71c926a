#pragma once
// The rows of the member list, planned once per list: for every ticked column its place in the
// row, its width and how its value is made. A row is then made at its full width and each value
// is written by its field straight into its place.

#include "memberlist/MemberList.h"

#include <span>
#include <vector>

namespace memberlist {

class MemberRowPlan {
public:
    MemberRowPlan(const MemberListOptions& options, const MemberTable& members);

    // Writes the row of the member on the current row of the member table into `row`: width()
    // bytes that hold blanks. Throws what reading the member's fields throws.
    void writeRow(std::span<char> row) const;
    std::size_t width() const { return width_; }

private:
    enum class Conversion { Text, Number, Postcode, Coordinate, StatusLetters, GroupLetters, NietOpZondag };
    struct PlannedColumn {
        Conversion conversion;
        const platform::db::Field* field;   // for the conversions that read one field
        std::size_t offset;
        std::size_t length;                 // the most bytes of the value that the column takes
        bool numberDot;                     // Number: a "." after the 4 characters, else a blank
    };

    const MemberTable& members_;
    std::vector<PlannedColumn> columns_;
    std::size_t width_ = 0;
};

} // namespace memberlist
