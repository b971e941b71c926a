/*
 * Builds the address file's lines. Each member that walkSelection visits gets one blank-filled
 * line of 91 characters, and every field writes its text at its own column offset.
 */
#include "memberlist/AddressFile.h"

#include "memberlist/FixedWidth.h"

#include <algorithm>
#include <cstring>

namespace memberlist {

void writeAddressLine(const MemberTable& members, std::span<char, kAddressLineLength> line)
{
    members.tbLedenVernr.writeText(&line[0], 4);
    members.tbLedenLidnr.writeText(&line[4], 4);
    members.tbLedenNaam.writeText(&line[8], 21);
    members.tbLedenAdres.writeText(&line[29], 31);
    const std::string postcode = postcodeOf(members.tbLedenPostcode);
    // The postcode is formatted first, so it is copied by hand, at most 8 bytes. A shorter one
    // leaves the line's blanks after it.
    std::memcpy(&line[60], postcode.data(), std::min<std::size_t>(postcode.size(), 8));
    members.tbLedenPlaats.writeText(&line[68], 23);
}

void buildAddressLines(const SelectionCriteria& criteria, MemberTable& members, platform::StringList& lines)
{
    lines.clear();
    // At most a line for every member: pages of the list that stay unused take no memory.
    lines.reserve(members.tbLeden.recordCount(), kAddressLineLength);
    walkSelection(criteria, members, [&] {
        writeAddressLine(members, lines.appendLine(kAddressLineLength).first<kAddressLineLength>());
    });
}

} // namespace memberlist
