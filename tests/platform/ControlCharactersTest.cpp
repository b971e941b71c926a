#include "platform/text/ControlCharacters.h"

#include <gtest/gtest.h>

TEST(ControlCharacters, EveryC0ControlDelAndTheUnassignedBytesCountAndNothingElse)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool control = byte < 0x20 || byte == 0x7F || byte == 0x81 || byte == 0x8D || byte == 0x8F ||
                             byte == 0x90 || byte == 0x9D;
        const std::string text = "a" + std::string(1, static_cast<char>(byte)) + "b";
        EXPECT_EQ(platform::holdsControlCharacter(text), control) << "byte " << byte;
    }
    EXPECT_FALSE(platform::holdsControlCharacter(""));
}
