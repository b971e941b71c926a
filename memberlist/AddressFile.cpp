#include "memberlist/AddressFile.h"

#include "memberlist/FixedWidth.h"

namespace memberlist {

std::string addressLine(const MemberTable& members)
{
    FixedWidthLine line(kAddressLineLength);
    members.tbLedenVernr.writeText(line.field(4), 4);
    members.tbLedenLidnr.writeText(line.field(4), 4);
    members.tbLedenNaam.writeText(line.field(21), 21);
    members.tbLedenAdres.writeText(line.field(31), 31);
    line.add(postcodeOf(members.tbLedenPostcode), 8);
    members.tbLedenPlaats.writeText(line.field(23), 23);
    return std::move(line).take();
}

void buildAddressLines(const SelectionCriteria& criteria, MemberTable& members, platform::StringList& lines)
{
    lines.clear();
    walkSelection(criteria, members, [&] { lines.add(addressLine(members)); });
}

} // namespace memberlist
