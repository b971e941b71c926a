#include "resultsend/SmtpProt/ReplyReader.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace smtp;

namespace {
void feed(ReplyLineBuffer& buffer, const std::string& bytes)
{
    auto space = buffer.freeSpace();
    ASSERT_LE(bytes.size(), space.size());
    std::memcpy(space.data(), bytes.data(), bytes.size());
    buffer.commit(bytes.size());
}
} // namespace

TEST(ReplyLineBuffer, CutsLinesAtCrLfOnlyAcrossReads)
{
    ReplyLineBuffer buffer;
    feed(buffer, "250-first\r\n250 sec");
    EXPECT_EQ(buffer.takeLine(), "250-first");
    EXPECT_EQ(buffer.takeLine(), std::nullopt);
    feed(buffer, "ond\r");
    EXPECT_EQ(buffer.takeLine(), std::nullopt) << "CR at the end of one read";
    feed(buffer, "\nx\ry\nz\r\n\r\n");
    EXPECT_EQ(buffer.takeLine(), "250 second");
    EXPECT_EQ(buffer.takeLine(), "x\ry\nz") << "a lone CR or LF ends no line";
    EXPECT_EQ(buffer.takeLine(), "");
    EXPECT_TRUE(buffer.empty());
    EXPECT_EQ(buffer.data()[0], '\0');
}

TEST(ReplyLineBuffer, ALineOf4094CharactersWithCrLfFillsItExactlyAndOneMoreCannotBeTaken)
{
    ReplyLineBuffer buffer;
    feed(buffer, std::string(4094, 'a') + "\r\n");
    EXPECT_TRUE(buffer.full());
    EXPECT_EQ(buffer.data()[4096], '\0') << "the zero byte goes into the byte of room";
    EXPECT_EQ(buffer.takeLine(), std::string(4094, 'a'));
    EXPECT_TRUE(buffer.empty());

    feed(buffer, std::string(4095, 'b') + "\r");
    EXPECT_TRUE(buffer.full());
    EXPECT_EQ(buffer.takeLine(), std::nullopt);
    EXPECT_TRUE(buffer.freeSpace().empty());
}

struct CodeCase {
    const char* line;
    int code;
    bool continues;
};

TEST(ReadReplyCode, ReadsTheCodeAndWhetherTheReplyGoesOn)
{
    const CodeCase cases[] = {
        {"250 OK", 250, false},
        {"250-SIZE 100", 250, true},
        {"250", 250, false},
        {" \t\r\n220 hi", 220, false},
        {"+334 go", 334, false},
        {"-250-x", -250, true},
        {"", 0, false},
        {"+abc", 0, false},
        {"hello", 0, false},
        {"-", 0, false},
        {"99999999999999999999 huge", 2147483647, false},
    };
    for (const auto& c : cases) {
        const ReplyCode reply = ReadReplyCode(c.line);
        EXPECT_EQ(reply.code, c.code) << '"' << c.line << '"';
        EXPECT_EQ(reply.continues, c.continues) << '"' << c.line << '"';
    }
    EXPECT_TRUE(isReplyCode(250));
    EXPECT_FALSE(isReplyCode(0));
    EXPECT_FALSE(isReplyCode(-250));
    EXPECT_FALSE(isReplyCode(65536)) << "would report as 0 in 16 bits";
}
