/*
 * Converts between Windows-1252 bytes and Unicode through one table for the bytes 0x80 to 0x9F,
 * with every other byte equal to its code point; the string conversions and the upper-casing work
 * one byte or one code point at a time on top of it.
 */
#include "platform/text/Cp1252.h"

#include <QList>

namespace platform {

namespace {

// 0x80 to 0x9F; 0x81, 0x8D, 0x8F, 0x90 and 0x9D are unassigned and kept as the C1 control.
constexpr char16_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

} // namespace

char32_t cp1252ToUnicode(unsigned char byte)
{
    if (byte >= 0x80 && byte <= 0x9F)
        return kHighControls[byte - 0x80];
    return byte;
}

int unicodeToCp1252(char32_t codePoint)
{
    if (codePoint < 0x80 || (codePoint >= 0xA0 && codePoint <= 0xFF))
        return static_cast<int>(codePoint);
    // A linear search of the 32 entries; a code point from 0x80 to 0x9F that is not one of the
    // five kept controls is not in the table and gives -1.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == codePoint)
            return 0x80 + i;
    }
    return -1;
}

QString fromCp1252(std::string_view bytes)
{
    QString result;
    result.reserve(static_cast<qsizetype>(bytes.size()));
    for (const char c : bytes)
        result.append(QChar(static_cast<char16_t>(cp1252ToUnicode(static_cast<unsigned char>(c)))));
    return result;
}

std::string toCp1252(const QString& text)
{
    std::string result;
    result.reserve(static_cast<std::size_t>(text.size()));
    // One byte per code point, so a surrogate pair becomes a single '?'.
    for (const auto codePoint : text.toUcs4()) {
        const int byte = unicodeToCp1252(codePoint);
        result.push_back(byte < 0 ? '?' : static_cast<char>(byte));
    }
    return result;
}

} // namespace platform

namespace platform {

std::string upperCaseCp1252(std::string_view text)
{
    std::string result(text);
    for (char& c : result) {
        const auto byte = static_cast<unsigned char>(c);
        // Lower-case bytes drop by 0x20 ('a' to 'A', 0xE9 to 0xC9), except 0xF7, which is kept;
        // 0x9A, 0x9C and 0x9E drop by 0x10 (0x9A to 0x8A).
        if ((byte >= 'a' && byte <= 'z') || (byte >= 0xE0 && byte <= 0xFE && byte != 0xF7))
            c = static_cast<char>(byte - 0x20);
        else if (byte == 0x9A || byte == 0x9C || byte == 0x9E)
            c = static_cast<char>(byte - 0x10);
        else if (byte == 0xFF)
            c = static_cast<char>(0x9F);
    }
    return result;
}

} // namespace platform
