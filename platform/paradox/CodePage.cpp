/*
 * Picks the table that maps a code page's upper 128 bytes to Windows-1252, and converts text back
 * the other way. forTable treats a header without a code page as 437 and picks Roman-8 only for
 * code page 0 with the BLROM800 sort order. forNumber returns a null table, which makes bytes pass
 * unchanged, for any number except 437 and 850.
 */
#include "platform/paradox/CodePage.h"

#include "platform/paradox/AsciiCase.h"

#include <array>

namespace platform::paradox {

namespace codepages {
extern const unsigned char cp437ToCp1252[128];
extern const unsigned char cp850ToCp1252[128];
extern const unsigned char roman8ToCp1252[128];
} // namespace codepages


CodePage CodePage::forNumber(int codePage)
{
    switch (codePage) {
    case 437: return CodePage(codepages::cp437ToCp1252);
    case 850: return CodePage(codepages::cp850ToCp1252);
    default: return CodePage(nullptr);
    }
}

CodePage CodePage::forTable(int codePage, bool headerHasCodePage, std::string_view sortOrderName)
{
    if (!headerHasCodePage)
        return forNumber(437);
    if (codePage == 0 && equalsIgnoringAsciiCase(sortOrderName, "BLROM800"))
        return CodePage(codepages::roman8ToCp1252);
    return forNumber(codePage);
}

std::string CodePage::fromWindows1252(std::string_view text) const
{
    std::string result(text);
    if (toCp1252_ == nullptr)
        return result;
    // The inverse of the 128-entry table; the plain ASCII half maps to itself.
    std::array<unsigned char, 256> inverse{};
    inverse.fill('?');
    for (int byte = 0; byte < 0x80; ++byte)
        inverse[static_cast<std::size_t>(byte)] = static_cast<unsigned char>(byte);
    // Walking down from 0xFF means that when two source bytes map to the same Windows-1252 byte,
    // the lower source byte is written last and wins.
    for (int byte = 0xFF; byte >= 0x80; --byte) {
        const unsigned char mapped = toCp1252_[byte - 0x80];
        // Targets below 0x80 are skipped, so the ASCII identity entries set above stay untouched.
        if (mapped >= 0x80)
            inverse[mapped] = static_cast<unsigned char>(byte);
    }
    for (char& c : result)
        c = static_cast<char>(inverse[static_cast<unsigned char>(c)]);
    return result;
}

} // namespace platform::paradox
