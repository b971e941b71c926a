/*
 * Tests buildAddressLines, which turns the selected member rows into fixed-column lines for the
 * label printer. addressFileFor writes a member table into a temporary folder, opens it, builds
 * the lines, saves them with saveStringList and reads the bytes back. Each check therefore sees
 * the file as it is written, CRLF endings included. The columns are 4, 4, 21, 31, 8 and 23 wide,
 * giving 91 characters a line.
 */
#include "memberlist/AddressFile.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "platform/files/TextFiles.h"

#include <gtest/gtest.h>

using namespace memberlist;
using namespace memberlist_testing;
using testing_support::TempDir;

namespace {

// Default criteria select every member given. The file is read back before dir goes out of scope
// at return.
std::string addressFileFor(const std::vector<Member>& rows, const SelectionCriteria& criteria = {},
                           TableOptions options = {})
{
    TempDir dir;
    writeMemberTable(dir.path(), rows, options);
    MemberTable members;
    members.tbLeden.setDatabaseName(dir.path().string());
    members.tbLeden.open();
    platform::StringList lines;
    // A stale line is put in first; the empty-selection test gets an empty file, which shows that
    // buildAddressLines replaces the list's contents rather than adding to them.
    lines.add("left over from an earlier build");
    buildAddressLines(criteria, members, lines);
    platform::saveStringList(lines, dir / kAddressFileName);
    return testing_support::readFile(dir / kAddressFileName);
}

} // namespace

TEST(AddressFile, LaysEveryMemberOutInSixFixedColumns)
{
    Member m = basicMember("12", "7", "Jansen");
    m.Adres = "Dorpsstraat 1";
    m.Postcode = "1234AB";
    m.Plaats = "Ergenshuizen";
    const std::string file = addressFileFor({m});
    const std::string expected = std::string("12  7   ") + "Jansen               " + "Dorpsstraat 1                  " +
                                 "1234 AB " + "Ergenshuizen           " + "\r\n";
    EXPECT_EQ(file, expected);
    // 93 bytes are the 91 columns plus the CRLF.
    ASSERT_EQ(file.size(), 93u);
    EXPECT_EQ(file.substr(0, 4), "12  ");        // columns 1-4
    EXPECT_EQ(file.substr(4, 4), "7   ");        // columns 5-8
    EXPECT_EQ(file.substr(60, 8), "1234 AB ");   // columns 61-68
}

TEST(AddressFile, FullWidthValuesAndOddPostcodes)
{
    // Each full-width value is one character narrower than its column: name 20 of 21, address 30
    // of 31, place 22 of 23. Each is therefore followed by a single blank.
    Member full = basicMember("9999", "8888", std::string(20, 'N'));
    full.Adres = std::string(30, 'A');
    full.Postcode = "1234 AB";                  // a blank in fifth place stays as it is
    full.Plaats = std::string(22, 'P');
    Member empty = basicMember("1", "2", "");
    empty.Adres = std::nullopt;
    // The second line is the two numbers padded to 4 each, then 83 blanks for the empty name,
    // address, postcode and place columns.
    empty.Postcode = "";                        // an empty postcode becomes one blank, then filled
    empty.Plaats = std::nullopt;
    const std::string file = addressFileFor({full, empty});
    ASSERT_EQ(file.size(), 2u * 93);
    EXPECT_EQ(file.substr(0, 93), "99998888" + std::string(20, 'N') + " " + std::string(30, 'A') + " " + "1234 AB " +
                                      std::string(22, 'P') + " \r\n");
    EXPECT_EQ(file.substr(93), "1   2   " + std::string(83, ' ') + "\r\n");
}

TEST(AddressFile, EmptySelectionGivesAnEmptyFile)
{
    // No member has association number "none", so nothing is selected and the file has zero bytes,
    // not even a line end.
    SelectionCriteria nobody;
    nobody.oneAssociation = true;
    nobody.associationNumber = "none";
    EXPECT_EQ(addressFileFor({basicMember("12", "1", "A"), basicMember("12", "2", "B")}, nobody), "");
}

TEST(AddressFile, ManyMembersGiveNinetyThreeBytesEach)
{
    std::vector<Member> rows;
    // Numbers 0000 to 0699, written with %04d into five bytes, the fifth being the terminator.
    for (int i = 0; i < 700; ++i) {
        char number[5];
        std::snprintf(number, sizeof number, "%04d", i);
        rows.push_back(basicMember("0001", number, std::string("Lid ") + number));
    }
    const std::string file = addressFileFor(rows);
    ASSERT_EQ(file.size(), 93u * 700);
    for (std::size_t i = 0; i < 700; ++i)
        ASSERT_EQ(file.substr(i * 93 + 91, 2), "\r\n") << "line " << i;
    // Offset 4 of the last line is the member column; "0699" there shows the rows arrive in key
    // order.
    EXPECT_EQ(file.substr(699 * 93 + 4, 4), "0699");   // key order kept
}

TEST(AddressFile, TextFromAnotherCodePageArrivesInWindows1252)
{
    TempDir dir;
    Member m = basicMember("12", "7", "Ren\xe9 M\xfcller");   // "René Müller"
    m.Plaats = "\xc5rhus";                                // "Århus"
    writeMemberTable(dir.path(), {m}, TableOptions{437});
    // Stored in code page 437, where é is 0x82, ü 0x81 and Å 0x8F.
    const std::string stored = testing_support::readFile(dir / "Leden.DB");
    ASSERT_NE(stored.find("Ren\x82 M\x81ller"), std::string::npos);
    ASSERT_NE(stored.find("\x8frhus"), std::string::npos);

    MemberTable members;
    members.tbLeden.setDatabaseName(dir.path().string());
    members.tbLeden.open();
    platform::StringList lines;
    buildAddressLines({}, members, lines);
    ASSERT_EQ(lines.count(), 1u);
    // The name column starts at offset 8 and is 21 wide: the 11 bytes of the name plus 10 blanks.
    // The place column at offset 68 is 23 wide: 5 bytes plus 18 blanks.
    EXPECT_EQ(lines[0].substr(8, 21), std::string("Ren\xe9 M\xfcller") + std::string(10, ' '));
    EXPECT_EQ(lines[0].substr(68, 23), std::string("\xc5rhus") + std::string(18, ' '));
}
