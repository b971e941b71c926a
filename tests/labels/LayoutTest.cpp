/*
 * Tests VulRegelIn, which builds a label line from a layout by copying fixed text and replacing
 * each <start-end> placeholder with those columns of one address line. The parameterised cases
 * each expand one layout against the same 42-character address, and their name field becomes the
 * gtest case name through the lambda at the end. A second test feeds layouts whose columns are not
 * numbers and checks the text of the platform::ConvertError raised.
 */
#include "labels/Layout.h"
#include "platform/text/IntegerConversion.h"

#include <gtest/gtest.h>

using labels::VulRegelIn;

namespace {
// Columns 1-4 association, 5-8 member, 9-29 name, as the member-list program writes them.
const std::string kAddress = "0012   7Jansen               Dorpsstraat 1";
} // namespace

// The name is the case's gtest suffix, so it must hold only letters, digits and underscores;
// PrintTo shows that name in failure output.
struct LayoutCase {
    const char* name;
    const char* layout;
    std::string expected;
    friend void PrintTo(const LayoutCase& c, std::ostream* os) { *os << c.name; }
};

class Layout : public testing::TestWithParam<LayoutCase> {};

TEST_P(Layout, ExpandsPlaceholdersFromTheAddressLine)
{
    // kAddress is 42 characters, so "<40-60>" yields columns 40 to 42, "t 1", and "<44-50>" starts
    // past the end and yields nothing.
    EXPECT_EQ(VulRegelIn(GetParam().layout, kAddress), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Cases, Layout, testing::Values(
    LayoutCase{"FixedTextOnly", "Aan de heer", "Aan de heer"},
    LayoutCase{"Empty", "", ""},
    LayoutCase{"OnePlaceholder", "<9-29>", "Jansen               "},
    LayoutCase{"TextAroundPlaceholders", "Lid <1-4>.<5-8>!", "Lid 0012.   7!"},
    LayoutCase{"SingleColumn", "<9-9>", "J"},
    LayoutCase{"StartBelowOneKeepsTheLength", "<0-2>", "001"},   // s = 0, e = 2: 3 characters from column 1
    LayoutCase{"PastTheEndStops", "<40-60>", "t 1"},
    LayoutCase{"StartPastTheEnd", "<44-50>", ""},
    LayoutCase{"EndBeforeStart", "<9-5>", ""},
    LayoutCase{"OpenPlaceholderDropped", "Naam: <9-2", "Naam: "},
    LayoutCase{"OpenStartDropped", "x<9", "x"},
    LayoutCase{"GreaterThanEndsOnlyTheEndColumn", "a>b", "a>b"},
    LayoutCase{"BlanksAllowedBeforeNumbers", "< 9- 9>", "J"},
    LayoutCase{"HexColumns", "<$9-$9>", "J"}),
    [](const testing::TestParamInfo<LayoutCase>& c) { return std::string(c.param.name); });

// Start is the text between '<' and the first '-', and end is the rest up to '>'. That is why
// "<<9-9>" fails on "<9" and "<1-2-3>" fails on "2-3". A blank before a number is accepted, but
// one after it is not.
TEST(LayoutErrors, AColumnThatIsNotANumberRaisesTheConversionError)
{
    struct Case {
        const char* layout;
        const char* message;
    };
    for (const Case& c : {Case{"<a-5>", "'a' is not a valid integer value"},
                          Case{"<-5>", "'' is not a valid integer value"},
                          Case{"<1->", "'' is not a valid integer value"},
                          Case{"<x-y>", "'x' is not a valid integer value"},     // start converted first
                          Case{"<<9-9>", "'<9' is not a valid integer value"},
                          Case{"<1-2-3>", "'2-3' is not a valid integer value"},
                          Case{"<9 -9>", "'9 ' is not a valid integer value"}}) {
        try {
            VulRegelIn(c.layout, kAddress);
            // ADD_FAILURE records the failure without leaving the loop, so the remaining cases
            // still run.
            ADD_FAILURE() << c.layout << ": no error";
        } catch (const platform::ConvertError& error) {
            EXPECT_STREQ(error.what(), c.message) << c.layout;
        }
    }
}
