#include "memberlist/FixedWidth.h"

#include <gtest/gtest.h>

using memberlist::FixedWidthLine;
using memberlist::FormatteerPostcode;
using memberlist::VulAan;

TEST(VulAan, CutsOrFillsTheValueToItsWidthAfterTheLine)
{
    EXPECT_EQ(VulAan("ab", "xyz", 5, " "), "abxyz  ");
    EXPECT_EQ(VulAan("", "abcdefgh", 4, " "), "abcd");      // longer value: first width characters
    EXPECT_EQ(VulAan("", "", 3, " "), "   ");               // empty value: width blanks
    EXPECT_EQ(VulAan("", "abcd", 4, " "), "abcd");
    EXPECT_EQ(VulAan("12", "", 0, " "), "12");
    EXPECT_EQ(VulAan("", "ab", 4, "-="), "ab-=-=");          // the pad is repeated, whatever its length
}

TEST(FixedWidthLine, LaysOutFieldsAsVulAanDoes)
{
    FixedWidthLine line(9);
    line.add("xyz", 5);
    line.add("abcdefgh", 4);
    line.add("", 0);
    EXPECT_EQ(std::move(line).take(), VulAan(VulAan("", "xyz", 5, " "), "abcdefgh", 4, " "));

    FixedWidthLine narrow(2);   // made too narrow: grows to the fields
    narrow.add("ab", 3);
    narrow.add("c", 2);
    EXPECT_EQ(std::move(narrow).take(), "ab c ");

    FixedWidthLine wide(10);    // made too wide: ends where the fields end
    wide.add("ab", 3);
    EXPECT_EQ(std::move(wide).take(), "ab ");
}

struct PostcodeCase {
    const char* in;
    const char* out;    friend void PrintTo(const PostcodeCase& c, std::ostream* os) { *os << '"' << c.in << '"'; }
};

class Postcode : public testing::TestWithParam<PostcodeCase> {};

TEST_P(Postcode, PutsABlankAfterTheFourDigits)
{
    EXPECT_EQ(FormatteerPostcode(GetParam().in), GetParam().out);
}

INSTANTIATE_TEST_SUITE_P(Cases, Postcode, testing::Values(
    PostcodeCase{"1234AB", "1234 AB"},
    PostcodeCase{"1234 AB", "1234 AB"},   // blank in fifth place: unchanged
    PostcodeCase{"1234ABC", "1234 AB"},   // seventh character dropped
    PostcodeCase{"12345", "1234 5"},
    PostcodeCase{"123", "123 "},
    PostcodeCase{"", " "},
    PostcodeCase{"1234", "1234 "},
    PostcodeCase{"1234 ", "1234 "}));
