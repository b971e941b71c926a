#pragma once
// The code page a table's text is stored in, and its conversion to and from Windows-1252, the
// code page the programs keep their text in.
//
// Windows-1252 tables (and the ANSI sort orders that go with them) are kept as they are. DOS code
// pages 437 and 850 are mapped byte by byte through tables generated from iconv; a character that
// Windows-1252 lacks (box drawing, Greek letters, ...) becomes '?'. Tables without a code page
// (versions 3.x) are 437. Code page 0 with the sort order "BLROM800" is HP Roman-8. Any other
// code page (multibyte ones such as 936, or 8-bit ones not listed here) keeps its bytes unchanged:
// there is no faithful 8-bit mapping to choose, and unchanged bytes lose nothing.

#include <string>
#include <string_view>

namespace platform::paradox {

class CodePage {
public:
    // The conversion for a table's header values. `codePage` is 0 when the header has none.
    static CodePage forTable(int codePage, bool headerHasCodePage, std::string_view sortOrderName);
    // The conversion for a code page number (437, 850, 1252; others keep their bytes).
    static CodePage forNumber(int codePage);

    // True when bytes pass unchanged.
    bool keepsBytes() const { return toCp1252_ == nullptr; }

    // Converts the table's bytes to Windows-1252 in place.
    void toWindows1252(std::string& text) const { toWindows1252(text.data(), text.size()); }
    void toWindows1252(char* text, std::size_t size) const
    {
        if (toCp1252_ == nullptr)
            return;
        for (std::size_t i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(text[i]);
            if (byte >= 0x80)
                text[i] = static_cast<char>(toCp1252_[byte - 0x80]);
        }
    }

    // Converts Windows-1252 text to the table's code page; characters it lacks become '?'.
    std::string fromWindows1252(std::string_view text) const;

private:
    explicit CodePage(const unsigned char* toCp1252) : toCp1252_(toCp1252) {}
    const unsigned char* toCp1252_;
};

} // namespace platform::paradox
