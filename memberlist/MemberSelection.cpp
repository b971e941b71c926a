#include "memberlist/MemberSelection.h"

namespace memberlist {

bool LidGeselecteerd(const SelectionCriteria& criteria, const MemberTable& members)
{
    return LidGeselecteerd(criteria, members, MemberFlagReader(members).read());
}

bool LidGeselecteerd(const SelectionCriteria& criteria, const MemberTable& members, const MemberFlags& flags)
{
    if (criteria.oneAssociation && members.tbLedenVernr.asString() != criteria.associationNumber)
        return false;

    const std::pair<bool, MemberFlag> statuses[] = {
        {criteria.voorzitter, MemberFlag::Voorzitter},
        {criteria.secretaris, MemberFlag::Secretaris},
        {criteria.penningmeester, MemberFlag::Penningmeester},
        {criteria.vluchtpenningmeester, MemberFlag::Vluchtpenningmeester},
        {criteria.basislid, MemberFlag::Basislid},
        {criteria.donateur, MemberFlag::Donateur},
        {criteria.overig, MemberFlag::Overig},
        {criteria.gemarkeerd, MemberFlag::OpLedenlijst},
    };
    for (const auto& [ticked, flag] : statuses) {
        if (ticked && flags[flag])
            return true;
    }
    return false;
}

void walkSelection(const SelectionCriteria& criteria, MemberTable& members, const std::function<void()>& visit)
{
    walkSelection(criteria, members, [&](const MemberFlags&) { visit(); });
}

void walkSelection(const SelectionCriteria& criteria, MemberTable& members,
                   const std::function<void(const MemberFlags&)>& visit)
{
    members.tbLeden.first();
    const MemberFlagReader reader(members);
    while (!members.tbLeden.eof()) {
        const MemberFlags flags = reader.read();
        if (LidGeselecteerd(criteria, members, flags))
            visit(flags);
        members.tbLeden.next();
    }
}

} // namespace memberlist
