/*
 * Tests walkSelection against a small member table. The table is written once to a temporary
 * folder for the whole suite. Each parameterised case opens it, walks it with its
 * SelectionCriteria, and records the Lidnr of each member the callback sees. The result is then
 * compared with the expected list in key order. The helpers below build the criteria: default
 * criteria, none ticked, one association, or a single ticked flag. A separate test checks that
 * walking a table that was never opened throws before any visit.
 */
#include "memberlist/MemberSelection.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace memberlist;
using namespace memberlist_testing;

namespace {

// Eight members whose Vernr values and flags each hit one case. Member b has only group flags and
// h has no flag set, so no case selects either of them, not even the default criteria.
std::vector<Member> sampleMembers()
{
    Member a = basicMember("0012", "0001", "Basislid");                 // Basislid
    Member b = basicMember("0012", "0002", "Alleen groepen");
    b.Basislid = false;
    b.Jeugdlid = b.Jeugdlid2 = b.A_Groep = b.B_Groep = b.C_Groep = b.NietOpZondag = true;
    // The Vernr "12" differs from "0012" only as text; the AssociationNumberComparedExactly case
    // selects c alone, so numbers are not normalised.
    Member c = basicMember("12", "0003", "Voorzitter");
    c.Basislid = false;
    c.Voorzitter = true;
    Member d = basicMember("", "0004", "Gemarkeerd, geen ver");
    d.Basislid = false;
    d.OpLedenlijst = true;
    // The trailing blank is kept, so only association("12 ") selects e.
    Member e = basicMember("12 ", "0005", "Donateur met blank");
    e.Basislid = false;
    e.Donateur = true;
    Member f = basicMember("", "0006", "Overig, lege velden");
    f.Vernr = std::nullopt;      // a NULL text reads as empty
    f.Basislid = std::nullopt;   // a NULL logical as false
    f.Overig = true;
    Member g = basicMember("0013", "0007", "Secretaris, gemerkt");
    g.Basislid = false;
    g.Secretaris = g.OpLedenlijst = true;
    Member h = basicMember("0013", "0008", "Zonder vlaggen");
    h.Basislid = std::nullopt;
    return {a, b, c, d, e, f, g, h};
}

// Clears all eight role and mark flags; with none ticked, no member is selected, whether for all
// associations or for one.
SelectionCriteria noneTicked()
{
    SelectionCriteria c;
    c.voorzitter = c.secretaris = c.penningmeester = c.vluchtpenningmeester = false;
    c.basislid = c.donateur = c.overig = c.gemarkeerd = false;
    return c;
}

// Takes the criteria by value with a default of {}, so association("12") keeps the default flags
// and only narrows the selection to that number.
SelectionCriteria association(std::string number, SelectionCriteria c = {})
{
    c.oneAssociation = true;
    c.associationNumber = std::move(number);
    return c;
}

struct SelectionCase {
    const char* name;
    SelectionCriteria criteria;
    // Printing only the name keeps the test output readable instead of showing the bytes of the
    // whole struct.
    std::vector<std::string> lidnrs;    friend void PrintTo(const SelectionCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

// Starts from noneTicked and sets the one member given by pointer; for example,
// only(&SelectionCriteria::voorzitter) selects just 0003.
SelectionCriteria only(bool SelectionCriteria::*flag)
{
    SelectionCriteria c = noneTicked();
    c.*flag = true;
    return c;
}

} // namespace

class Selection : public testing::TestWithParam<SelectionCase> {
protected:
    // The table is written once for every case; the static TempDir is owned by the suite and
    // deleted in TearDownTestSuite.
    static void SetUpTestSuite()
    {
        dir_ = new testing_support::TempDir;
        writeMemberTable(dir_->path(), sampleMembers());
    }
    static void TearDownTestSuite() { delete dir_; }
    static testing_support::TempDir* dir_;
};
testing_support::TempDir* Selection::dir_ = nullptr;

TEST_P(Selection, WalksTheTableInKeyOrderAndKeepsTheSelectedMembers)
{
    MemberTable members;
    members.tbLeden.setDatabaseName(dir_->path().string());
    members.tbLeden.open();
    std::vector<std::string> selected;
    // The callback reads the current record while the walk stands on it, so the order of selected
    // is the walk's order, and the expected lists are ascending Lidnr.
    walkSelection(GetParam().criteria, members, [&] { selected.push_back(members.tbLedenLidnr.asString()); });
    EXPECT_EQ(selected, GetParam().lidnrs);
    EXPECT_TRUE(members.tbLeden.eof());
}

// Default criteria select everyone with a ticked role or the mark across all associations: all but
// b and h.
INSTANTIATE_TEST_SUITE_P(Cases, Selection, testing::Values(
    SelectionCase{"AllAssociationsAllTicked", {}, {"0001", "0003", "0004", "0005", "0006", "0007"}},
    SelectionCase{"NothingTickedSelectsNobodyAlsoWithAll", noneTicked(), {}},
    SelectionCase{"NothingTickedOneAssociation", association("0012", noneTicked()), {}},
    SelectionCase{"AssociationNumberComparedExactly", association("12"), {"0003"}},
    SelectionCase{"AssociationWithTrailingBlank", association("12 "), {"0005"}},
    SelectionCase{"EmptyNumberSelectsEmptyAndNullVernr", association(""), {"0004", "0006"}},
    SelectionCase{"OnlyPrintMark", only(&SelectionCriteria::gemarkeerd), {"0004", "0007"}},
    SelectionCase{"OnlyBasislidInOneAssociation", association("0012", only(&SelectionCriteria::basislid)), {"0001"}},
    SelectionCase{"OnlyVoorzitter", only(&SelectionCriteria::voorzitter), {"0003"}},
    SelectionCase{"OnlySecretaris", only(&SelectionCriteria::secretaris), {"0007"}},
    SelectionCase{"OnlyDonateur", only(&SelectionCriteria::donateur), {"0005"}},
    SelectionCase{"OnlyOverig", only(&SelectionCriteria::overig), {"0006"}},
    SelectionCase{"NobodyIsPenningmeester", only(&SelectionCriteria::penningmeester), {}}),
    [](const testing::TestParamInfo<SelectionCase>& c) { return std::string(c.param.name); });

// The table is never opened, so walkSelection must throw DatabaseError before the callback runs,
// leaving visits at zero.
TEST(SelectionErrors, AClosedMemberTableFailsWhenTheWalkStarts)
{
    MemberTable members;
    int visits = 0;
    EXPECT_THROW(walkSelection({}, members, [&] { ++visits; }), platform::db::DatabaseError);
    EXPECT_EQ(visits, 0);
}
