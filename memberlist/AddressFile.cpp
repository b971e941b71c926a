#include "memberlist/AddressFile.h"

#include "memberlist/FixedWidth.h"

namespace memberlist {

std::string addressLine(const MemberTable& members)
{
    std::string line;
    line.reserve(kAddressLineLength);
    line = VulAan(line, members.tbLedenVernr.asString(), 4, " ");
    line = VulAan(line, members.tbLedenLidnr.asString(), 4, " ");
    line = VulAan(line, members.tbLedenNaam.asString(), 21, " ");
    line = VulAan(line, members.tbLedenAdres.asString(), 31, " ");
    line = VulAan(line, FormatteerPostcode(members.tbLedenPostcode.asString()), 8, " ");
    line = VulAan(line, members.tbLedenPlaats.asString(), 23, " ");
    return line;
}

void buildAddressLines(const SelectionCriteria& criteria, MemberTable& members, platform::StringList& lines)
{
    lines.clear();
    walkSelection(criteria, members, [&] { lines.add(addressLine(members)); });
}

} // namespace memberlist
