/*
 * Tests the Windows-1252 conversions both ways and upper-casing within that code page.
 */
#include "platform/text/Cp1252.h"

#include <gtest/gtest.h>

// All 256 bytes, including those at 0x80 to 0x9F, come back unchanged from a round trip.
TEST(Cp1252, RoundTripsEveryByte)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    EXPECT_EQ(platform::toCp1252(platform::fromCp1252(all)), all);
}

TEST(Cp1252, MapsTheHighControlsAndReplacesWhatItCannotHold)
{
    EXPECT_EQ(platform::fromCp1252("\x80"), QString(QChar(0x20AC)));
    EXPECT_EQ(platform::fromCp1252("priv\xe9"), QStringLiteral("privé"));
    EXPECT_EQ(platform::toCp1252(QStringLiteral("€ é ž")), "\x80 \xe9 \x9e");
    // A character the code page lacks becomes "?".
    EXPECT_EQ(platform::toCp1252(QStringLiteral("Ω")), "?");
}

TEST(Cp1252, UpperCaseCoversTheCodePagesLetters)
{
    EXPECT_EQ(platform::upperCaseCp1252("LetterType=x"), "LETTERTYPE=X");
    // Letters beyond ASCII are raised, such as 0xE9 to 0xC9 and 0xFF to 0x9F, while 0xF7, 0xDF,
    // 0xB5, digits and blanks stay as they are.
    EXPECT_EQ(platform::upperCaseCp1252("\xe9\xf7\xff\x9a\xdf\xb5 1"), "\xc9\xf7\x9f\x8a\xdf\xb5 1");
}
