/*
 * Pins the behaviour of EncodeBase64Text and DecodeBase64Text: encoding pads with "=" and adds no
 * line breaks, while decoding accepts any input and maps stray characters instead of rejecting
 * them.
 */
#include "resultsend/SmtpProt/Base64.h"

#include <gtest/gtest.h>

using namespace smtp;

TEST(Base64, EncodesWithPaddingAndNoLineBreaks)
{
    EXPECT_EQ(EncodeBase64Text(""), "");
    EXPECT_EQ(EncodeBase64Text("a"), "YQ==");
    EXPECT_EQ(EncodeBase64Text("ab"), "YWI=");
    EXPECT_EQ(EncodeBase64Text("abc"), "YWJj");
    // The explicit length 8 keeps the embedded NULs inside the string, so they are encoded like
    // any other byte.
    EXPECT_EQ(EncodeBase64Text(std::string("\0tim\0pw\xff", 8)), "AHRpbQBwd/8=");
    EXPECT_EQ(EncodeBase64Text(std::string(60, 'x')).find('\n'), std::string::npos);
}

TEST(Base64, DecodesWithoutRejectingAnything)
{
    EXPECT_EQ(DecodeBase64Text("YWJj"), "abc");
    // A padded group in the middle does not end decoding: the next group is decoded too.
    EXPECT_EQ(DecodeBase64Text("QQ==QUI="), "AAB") << "decoding continues after a padded group";
    EXPECT_EQ(DecodeBase64Text("QU*="), DecodeBase64Text("QU/="));
    EXPECT_EQ(DecodeBase64Text("QU/="), "AO");
    // A group of three characters is decoded as if its fourth place held a character outside the
    // alphabet.
    EXPECT_EQ(DecodeBase64Text("QUI"), "AB?") << "the place past the end counts as outside the alphabet";
    EXPECT_EQ(DecodeBase64Text("=QQ="), DecodeBase64Text("AQQ="));
    EXPECT_EQ(DecodeBase64Text("Q\xe9=="), DecodeBase64Text("Q/==")) << "a byte above 127 decodes as '/'";
    EXPECT_EQ(DecodeBase64Text(""), "");
    // A longer text with dots, digits and angle brackets comes back unchanged.
    EXPECT_EQ(DecodeBase64Text(EncodeBase64Text("<1896.697170952@postoffice.reston.mci.net>")),
              "<1896.697170952@postoffice.reston.mci.net>");
}
