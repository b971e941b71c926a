#pragma once
// The address file "Adressen.txt" that the label printer reads: one line of exactly 91
// characters per selected member, in the columns
//    1-4 association number, 5-8 member number, 9-29 name, 30-60 street address,
//   61-68 postcode ("1234 AB"), 69-91 place,
// each value left-aligned, cut and blank-filled to its width, no separators, every line ending
// with CR LF, in the order of the member table's key.

#include "memberlist/MemberSelection.h"
#include "platform/text/StringList.h"

#include <span>

namespace memberlist {

inline constexpr const char* kAddressFileName = "Adressen.txt";
inline constexpr std::size_t kAddressLineLength = 91;

// Writes the address line of the member on the current row into `line`, which holds blanks.
void writeAddressLine(const MemberTable& members, std::span<char, kAddressLineLength> line);

// Fills `lines` (cleared first) with the address lines of the selected members.
void buildAddressLines(const SelectionCriteria& criteria, MemberTable& members, platform::StringList& lines);

} // namespace memberlist
