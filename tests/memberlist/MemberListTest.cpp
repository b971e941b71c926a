/*
 * Tests `buildMemberList`, which reads the member table and fills a string list with one
 * fixed-width row per selected member. When splitting per association, it also reads the
 * association table and writes a heading block before each run of members. `MemberListBuild`
 * writes both tables into a temporary directory and opens them before building.
 * `MemberListOptions` picks columns by index into `itemChecked` and chooses whether to split. The
 * cases cover headings taken from the association table or showing only the number, separators
 * between runs, empty association numbers, the width and order of every column, status and group
 * letters, an empty selection, and `FormatteerCoordinaat`.
 */
#include "memberlist/MemberList.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace memberlist;
using namespace memberlist_testing;

namespace {

// Ticks each given column index. `split` defaults to true, which needs an open association table.
MemberListOptions columns(std::initializer_list<int> items, bool split = true)
{
    MemberListOptions options;
    for (int item : items)
        options.itemChecked[static_cast<std::size_t>(item)] = true;
    options.splitPerAssociation = split;
    return options;
}

// Leaves `splitPerAssociation` at its default, which gives a heading block: one member yields five
// lines in the all-columns test.
MemberListOptions allColumns()
{
    MemberListOptions options;
    options.itemChecked.fill(true);
    return options;
}

// Writes the tables into a temporary directory and builds the list from them.
class MemberListBuild {
public:
    // With `withAssociationTable` false the association table stays closed, to show it is not
    // needed without splitting, or fails when splitting.
    explicit MemberListBuild(const std::vector<Member>& rows, const std::vector<Association>& associations = {},
                             bool withAssociationTable = true)
    {
        writeMemberTable(dir_.path(), rows);
        // The database name is the directory holding the files, so the tables must be written
        // before `open` reads them.
        members_.tbLeden.setDatabaseName(dir_.path().string());
        members_.tbLeden.open();
        if (withAssociationTable) {
            writeAssociationTable(dir_.path(), associations);
            associations_.tbVerenigingen.setDatabaseName(dir_.path().string());
            associations_.tbVerenigingen.open();
        }
    }

    std::vector<std::string> lines(const MemberListOptions& options, const SelectionCriteria& criteria = {})
    {
        platform::StringList list;
        buildMemberList(criteria, options, members_, associations_, list);
        return list.lines();
    }

private:
    // Declared first, so the directory exists before the tables open it and is removed only after
    // both tables are destroyed.
    testing_support::TempDir dir_;
    MemberTable members_;
    AssociationTable associations_;
};

const std::string kSeparator = "+" + std::string(105, '-');

} // namespace

TEST(MemberList, TheSeparatorIsAPlusAndOneHundredAndFiveDashes)
{
    EXPECT_EQ(kSeparatorLine, kSeparator);
}

TEST(MemberList, SplitsPerAssociationWithHeadingsFromTheAssociationTable)
{
    Member a = basicMember("0012", "0001", "Jansen");
    Member b = basicMember("0012", "0002", "De Vries");
    Member c = basicMember("0013", "0003", "Bakker");
    Member d = basicMember("0099", "0004", "Zonder vereniging");
    MemberListBuild build({a, b, c, d}, {{"0012", "De Snelle Duif", "Ergenshuizen", "Afdeling 7"},
                                         {"0013", "Ons Genoegen", "Ergens", "Afdeling 8"}});
    // Column 2 is Naam, 21 characters wide.
    const auto lines = build.lines(columns({2}));
    // The heading is 17 characters of "Vereniging: 0012 ", then the name padded to 25, the place
    // to 20 and the section to 20: 17 + 25 + 20 + 20 = 82.
    const std::string heading12 = "Vereniging: 0012 De Snelle Duif           Ergenshuizen        Afdeling 7          ";
    ASSERT_EQ(heading12.size(), 82u);
    // Each block is heading, blank, column heads, blank, then rows. A separator comes before every
    // heading except the first.
    const std::vector<std::string> expected = {
        heading12, "", "Naam                 ", "",
        "Jansen               ", "De Vries             ",
        kSeparator,
        "Vereniging: 0013 Ons Genoegen             Ergens              Afdeling 8          ", "", "Naam                 ", "",
        "Bakker               ",
        kSeparator,
        "Vereniging: 0099", "", "Naam                 ", "",     // not in the association table: the number only
        "Zonder vereniging    ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MemberList, WithoutSplittingOnlyRowsAndNoAssociationTableIsNeeded)
{
    MemberListBuild build({basicMember("0012", "0001", "Jansen"), basicMember("0013", "0002", "Bakker")}, {}, false);
    // Column 0 gives "0012." and column 1 gives "0001 ", both 5 wide. Without splitting there are
    // no heading lines.
    EXPECT_EQ(build.lines(columns({0, 1}, false)), (std::vector<std::string>{"0012.0001 ", "0013.0002 "}));
}

TEST(MemberList, AClosedAssociationTableFailsAtTheFirstMemberWhenSplitting)
{
    MemberListBuild build({basicMember("0012", "0001", "Jansen")}, {}, false);
    // When splitting, the association is looked up for the first member, and that lookup on the
    // closed table throws.
    EXPECT_THROW(build.lines(columns({2})), platform::db::DatabaseError);
}

TEST(MemberList, NoColumnTickedGivesEmptyRowsAndEmptyHeads)
{
    MemberListBuild build({basicMember("0012", "0001", "A"), basicMember("0012", "0002", "B"),
                           basicMember("0013", "0003", "C")});
    // With no column ticked the head line and each row are empty strings, but they still take
    // their places: association 0012 has two empty rows.
    const std::vector<std::string> expected = {
        "Vereniging: 0012", "", "", "", "", "",
        kSeparator, "Vereniging: 0013", "", "", "", "",
    };
    EXPECT_EQ(build.lines(columns({})), expected);
}

TEST(MemberList, EmptyAssociationNumbersAndRunsOfRows)
{
    // Empty numbers before the first association get no heading; after another association they
    // get the separator and an empty heading, and the association after them no separator.
    MemberListBuild build({basicMember("", "0001", "A"), basicMember("0012", "0002", "B"), basicMember("", "0003", "C"),
                           basicMember("0013", "0004", "D"), basicMember("0012", "0005", "E")},
                          {{"0012", "Een", "P", "O"}});
    const auto lines = build.lines(columns({1}));
    // Tracing the runs: "" before any association prints a bare row. After 0012 an empty number
    // gets a separator and "Vereniging: ". Then 0013 follows without a separator. The second 0012
    // run is not merged with the first, so its heading repeats.
    const std::vector<std::string> expected = {
        "0001 ",
        "Vereniging: 0012 Een                      P                   O                   ", "", "Lid  ", "", "0002 ",
        kSeparator, "Vereniging: ", "", "Lid  ", "", "0003 ",
        "Vereniging: 0013", "", "Lid  ", "", "0004 ",
        kSeparator, "Vereniging: 0012 Een                      P                   O                   ", "", "Lid  ", "", "0005 ",
    };
    EXPECT_EQ(lines, expected);
}

TEST(MemberList, AllColumnsGiveA298CharacterRowInTheirOrder)
{
    Member m = basicMember("0012", "0007", "Jansen");
    m.Adres = "Een heel erg lange straatnaam 1";    // 31 characters in a field of 30: cut to 26
    m.Plaats = std::string(22, 'P');             // cut to 21, touching the next column
    m.Latitude = "5212345";
    m.Longitude = "";
    m.Telefoon1 = "010-1111111";
    m.Telefoon2 = "010-2222222";
    m.Fax = "010-3333333";
    m.Mobiel = "06-44444444";
    m.Email = "jansen@example.org";
    m.Rekeningnr = "NL00BANK0123";
    m.Voorzitter = m.Secretaris = m.Penningmeester = m.Vluchtpenningmeester = true;
    m.Overig = m.Basislid = m.Jeugdlid2 = m.Donateur = true;
    m.A_Groep = m.C_Groep = m.Jeugdlid = true;
    m.NietOpZondag = true;
    m.Aantekeningen = "Kort\r\nVerder een lange notitie die niet in de regel past";
    // Cut to 30 characters so the value fits the table's field; the list then cuts it further to
    // 26.
    m.Adres = m.Adres->substr(0, 30);
    MemberListBuild build({m});
    const auto lines = build.lines(allColumns(), {});
    // One member with splitting gives heading, blank, head line, blank and the row.
    ASSERT_EQ(lines.size(), 5u);
    const std::string& heads = lines[2];
    EXPECT_EQ(heads.size(), 298u);
    EXPECT_EQ(heads.substr(0, 10), "Ver  Lid  ");
    EXPECT_EQ(heads.substr(150, 42), "Fax                  Mobiel               ");   // Fax before Mobiel
    const std::string& row = lines[4];
    ASSERT_EQ(row.size(), 298u);
    std::size_t at = 0;
    auto next = [&](std::size_t width) { const std::string part = row.substr(at, width); at += width; return part; };
    EXPECT_EQ(next(5), "0012.");
    EXPECT_EQ(next(5), "0007 ");
    EXPECT_EQ(next(21), "Jansen               ");
    EXPECT_EQ(next(26), "Een heel erg lange straatn");
    // The postcode "1234AB" is written with a space as "1234 AB" in a column 8 wide.
    EXPECT_EQ(next(8), "1234 AB ");
    EXPECT_EQ(next(21), std::string(21, 'P'));
    EXPECT_EQ(next(11), "52:12:34,5 ");
    EXPECT_EQ(next(11), std::string(11, ' '));   // empty coordinate
    EXPECT_EQ(next(21), "010-1111111          ");
    EXPECT_EQ(next(21), "010-2222222          ");
    EXPECT_EQ(next(21), "010-3333333          ");   // Fax
    EXPECT_EQ(next(21), "06-44444444          ");   // Mobiel
    EXPECT_EQ(next(51), "jansen@example.org" + std::string(33, ' '));
    EXPECT_EQ(next(16), "NL00BANK0123    ");
    // The eight status flags each give a letter in this order, then one padding space.
    EXPECT_EQ(next(9), "VSPpOBJD ");
    EXPECT_EQ(next(5), "ACD  ");
    EXPECT_EQ(next(4), " J  ");
    // The first 20 characters of the memo, line break included: the preview shows two lines.
    EXPECT_EQ(next(21), "Kort\r\nVerder een lan ");
    EXPECT_EQ(at, 298u);
}

TEST(MemberList, StatusAndGroupLettersWithoutFlags)
{
    Member m = basicMember("0012", "0001", "A");
    m.Basislid = std::nullopt;
    m.Donateur = true;   // selected, but shows D only
    MemberListBuild build({m});
    // Columns 14, 15 and 16 are 9, 5 and 4 wide, so the only row is 18 characters long.
    EXPECT_EQ(build.lines(columns({14, 15, 16}, false)), (std::vector<std::string>{"D        " "     " "    "}));
}

TEST(MemberList, AnEmptySelectionGivesNoLines)
{
    MemberListBuild build({basicMember("0012", "0001", "A")});
    SelectionCriteria nobody;
    // `basicMember` rows have `Basislid` set. Turning the `basislid` criterion off selects nobody,
    // and then no heading lines are written either.
    nobody.basislid = false;
    EXPECT_TRUE(build.lines(columns({2}), nobody).empty());
}

TEST(FormatteerCoordinaat, PutsTheSeparatorsWhereThePiecesFall)
{
    // Digits are cut into pieces of 2, 2, 2 and 1, with ':', ':' and ',' between them. Short input
    // keeps every separator, digits past the seventh are dropped, and empty input gives ten
    // spaces.
    EXPECT_EQ(FormatteerCoordinaat("5212345"), "52:12:34,5");
    EXPECT_EQ(FormatteerCoordinaat(""), std::string(10, ' '));
    EXPECT_EQ(FormatteerCoordinaat("5"), "5::,");
    EXPECT_EQ(FormatteerCoordinaat("521"), "52:1:,");
    EXPECT_EQ(FormatteerCoordinaat("521234"), "52:12:34,");
    EXPECT_EQ(FormatteerCoordinaat("521234567"), "52:12:34,5");
}
