/*
 * Checks platform::tryStrToInt against a table of texts and the 32-bit value each should give, or
 * none, then checks that strToInt throws a ConvertError whose message quotes the text while
 * strToIntDef returns its default instead. The table fixes the accepted forms: an optional sign,
 * leading blanks only, decimal, or hexadecimal after $, x or 0x in either case, and the signed
 * 32-bit range.
 */
#include "platform/text/IntegerConversion.h"

#include <gtest/gtest.h>

#include <optional>

struct IntCase {
    const char* text;
    std::optional<std::int32_t> value;    friend void PrintTo(const IntCase& c, std::ostream* os) { *os << '"' << c.text << '"'; }
};

class IntegerConversion : public testing::TestWithParam<IntCase> {};

TEST_P(IntegerConversion, FollowsTheRulesOfTheTypedNumber)
{
    EXPECT_EQ(platform::tryStrToInt(GetParam().text), GetParam().value) << '"' << GetParam().text << '"';
}

// $FFFFFFFF gives -1 because eight hex digits fill all 32 bits and the result reads as signed,
// while a ninth digit overflows and gives none.
INSTANTIATE_TEST_SUITE_P(Cases, IntegerConversion, testing::Values(
    IntCase{"0", 0}, IntCase{"6750", 6750}, IntCase{"-12", -12}, IntCase{"+7", 7},
    IntCase{"   42", 42},                 // leading blanks are skipped
    IntCase{"42 ", std::nullopt},         // trailing ones are not
    IntCase{"\t42", std::nullopt},        // only blanks count as leading space
    IntCase{"", std::nullopt}, IntCase{" ", std::nullopt}, IntCase{"-", std::nullopt},
    IntCase{"12a", std::nullopt}, IntCase{"1.5", std::nullopt}, IntCase{"67,5", std::nullopt},
    IntCase{"$1F", 31}, IntCase{"x1f", 31}, IntCase{"0X10", 16}, IntCase{"-$10", -16},
    IntCase{"$", std::nullopt}, IntCase{"0x", std::nullopt}, IntCase{"$G", std::nullopt},
    IntCase{"$FFFFFFFF", -1}, IntCase{"$100000000", std::nullopt},
    IntCase{"2147483647", 2147483647}, IntCase{"2147483648", std::nullopt},
    IntCase{"-2147483648", INT32_MIN}, IntCase{"-2147483649", std::nullopt},
    IntCase{"00000000000000000012", 12}));

TEST(IntegerConversionError, NamesTheText)
{
    try {
        platform::strToInt("abc");
        FAIL();
    } catch (const platform::ConvertError& error) {
        EXPECT_STREQ(error.what(), "'abc' is not a valid integer value");
    }
    EXPECT_EQ(platform::strToIntDef("abc", 6750), 6750);
}
