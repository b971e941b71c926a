/*
 * Builds a large fictional club and writes it as two tables. writeBenchClub makes associations of
 * kMembersPerAssociation members each, passing each member through setStatus and setMemo, and
 * collects one association row per association except every tenth. It then writes the member table
 * and the association table. A single FictionalMembers generator feeds every draw, so the order of
 * the calls decides which values each member gets.
 */
#include "bench/memberlist/BenchClub.h"

#include "tools/member_tables/FictionalMembers.h"


namespace bench {

namespace {

void setStatus(tools::members::Member& m, int lidnr, tools::members::FictionalMembers& random)
{
    // Member numbers 1 to 4 are the officers; each association has one of each because lidnr
    // restarts at 1.
    m.Voorzitter = lidnr == 1;
    m.Secretaris = lidnr == 2;
    m.Penningmeester = lidnr == 3;
    m.Vluchtpenningmeester = lidnr == 4;
    const unsigned roll = random.below(100);
    m.Donateur = roll < 3;
    m.Jeugdlid2 = m.Jeugdlid = roll >= 3 && roll < 8;
    m.Overig = roll == 8;
    // Basislid overlaps the other rolls: member 10 with roll 5 is Jeugdlid, Jeugdlid2 and Basislid
    // at once.
    m.Basislid = lidnr > 4 && roll >= 3 && roll < 97;   // 97..99: no status, not selected
    m.OpLedenlijst = random.below(10) == 0;
}

void setMemo(tools::members::Member& m, tools::members::FictionalMembers& random)
{
    // Roll 0 (one in 30) gives a long memo and rolls 1 to 4 a short one, so five in 30 (one in
    // six) get a memo; the rest keep Aantekeningen unset.
    const unsigned roll = random.below(30);
    if (roll == 0) {
        std::string memo = "Lid sinds " + std::to_string(1960 + random.below(60)) + ".";
        // The bound is drawn again on every pass, so the loop stops at the first pass whose draw
        // (60 to 259) the memo already reaches.
        while (memo.size() < 60 + random.below(200))
            memo += " Hok aan de " + random.place() + "weg, ringen ophalen bij de secretaris.";
        m.Aantekeningen = memo;
    } else if (roll < 5) {
        m.Aantekeningen = "Ringen " + std::to_string(2000 + random.below(25)) + " betaald";
    }
}

} // namespace

void writeBenchClub(const std::filesystem::path& directory, int memberCount)
{
    // Integer division drops members beyond a whole association: 100,399 gives 250 associations.
    const int associationCount = memberCount / kMembersPerAssociation;
    tools::members::FictionalMembers random;
    std::vector<tools::members::Member> members;
    members.reserve(static_cast<std::size_t>(associationCount * kMembersPerAssociation));
    std::vector<tools::members::Association> associations;
    for (int a = 0; a < associationCount; ++a) {
        const std::string vernr = tools::members::fourDigits(100 + a);
        for (int lidnr = 1; lidnr <= kMembersPerAssociation; ++lidnr) {
            tools::members::Member m = random.member(vernr, tools::members::fourDigits(lidnr));
            setStatus(m, lidnr, random);
            setMemo(m, random);
            members.push_back(std::move(m));
        }
        // One association in ten is missing from the association table, as in a real club's files.
        if (a % 10 != 9)
            associations.push_back({vernr, "PV " + random.place(), random.place(), "Afdeling " + std::to_string(1 + a % 12)});
    }
    // Twelve 332-byte records fill a 4 KiB block; a block number counts to 65,535.
    tools::members::TableOptions options;
    // For 100,000 members, 100,000 / 12 = 8,333 blocks fit in the count, giving 4 KiB; for
    // 1,000,000, 83,333 does not, giving 8 KiB.
    options.blockSizeKiB = memberCount / 12 < 65535 ? 4 : 8;
    tools::members::writeMemberTable(directory, members, options);
    // Releases the member rows before the association table is written.
    members = {};
    tools::members::writeAssociationTable(directory, associations);
}

} // namespace bench
