/*
 * Decides for each row whether a member belongs in the output, and walks the member table calling
 * back for each member that does. The association test must pass first; after that, any one ticked
 * function or the print mark is enough.
 */
#include "memberlist/MemberSelection.h"

namespace memberlist {

bool LidGeselecteerd(const SelectionCriteria& criteria, const MemberTable& members)
{
    if (criteria.oneAssociation && members.tbLedenVernr.asString() != criteria.associationNumber)
        return false;

    const std::pair<bool, const platform::db::Field&> statuses[] = {
        {criteria.voorzitter, members.tbLedenVoorzitter},
        {criteria.secretaris, members.tbLedenSecretaris},
        {criteria.penningmeester, members.tbLedenPenningmeester},
        {criteria.vluchtpenningmeester, members.tbLedenVluchtpenningmeester},
        {criteria.basislid, members.tbLedenBasislid},
        {criteria.donateur, members.tbLedenDonateur},
        {criteria.overig, members.tbLedenOverig},
        {criteria.gemarkeerd, members.tbLedenOpLedenlijst},
    };
    for (const auto& [ticked, field] : statuses) {
        // With no box ticked the loop never returns true, so every member is rejected.
        if (ticked && field.asBoolean())
            return true;
    }
    return false;
}

void walkSelection(const SelectionCriteria& criteria, MemberTable& members, const std::function<void()>& visit)
{
    members.tbLeden.first();
    while (!members.tbLeden.eof()) {
        if (LidGeselecteerd(criteria, members))
            visit();
        // next() steps on from wherever visit left the table, so visit must not move the row.
        members.tbLeden.next();
    }
}

} // namespace memberlist
