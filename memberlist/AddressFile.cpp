#include "memberlist/AddressFile.h"

#include "memberlist/FixedWidth.h"

namespace memberlist {

std::string addressLine(const MemberTable& members)
{
    FixedWidthLine line(kAddressLineLength);
    line.add(members.tbLedenVernr.asString(), 4);
    line.add(members.tbLedenLidnr.asString(), 4);
    line.add(members.tbLedenNaam.asString(), 21);
    line.add(members.tbLedenAdres.asString(), 31);
    line.add(FormatteerPostcode(members.tbLedenPostcode.asString()), 8);
    line.add(members.tbLedenPlaats.asString(), 23);
    return std::move(line).take();
}

void buildAddressLines(const SelectionCriteria& criteria, MemberTable& members, platform::StringList& lines)
{
    lines.clear();
    walkSelection(criteria, members, [&] { lines.add(addressLine(members)); });
}

} // namespace memberlist
