/*
 * Encodes bytes to padded base64 through a table of character pairs, and decodes four-character
 * groups through a 128-entry lookup table; both tables are built at compile time. encodeBase64
 * writes into a buffer the caller sizes with base64Length, and EncodeBase64Text and the file-line
 * encoder both use it that way.
 */
#include "resultsend/SmtpProt/Base64.h"

#include <array>
#include <cstdint>
#include <cstring>

namespace smtp {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kPad = 64;
constexpr std::uint8_t kOutside = 255;

// Each alphabet character maps to its index, "=" maps to kPad, and every other ASCII code maps to
// kOutside.
constexpr std::array<std::uint8_t, 128> makeDecodingTable()
{
    std::array<std::uint8_t, 128> table{};
    for (auto& entry : table)
        entry = kOutside;
    for (int i = 0; i < 64; ++i)
        table[static_cast<unsigned char>(kAlphabet[i])] = static_cast<std::uint8_t>(i);
    table['='] = kPad;
    return table;
}

constexpr std::array<std::uint8_t, 128> kDecoding = makeDecodingTable();

// The two characters of every 12 bits: three bytes are two lookups.
constexpr std::array<std::array<char, 2>, 4096> makePairTable()
{
    std::array<std::array<char, 2>, 4096> table{};
    for (std::size_t i = 0; i < table.size(); ++i)
        table[i] = {kAlphabet[i >> 6], kAlphabet[i & 63]};
    return table;
}

constexpr std::array<std::array<char, 2>, 4096> kPairs = makePairTable();

std::uint8_t valueAt(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return kOutside;
    const auto c = static_cast<unsigned char>(text[i]);
    return c < 128 ? kDecoding[c] : kOutside;
}

} // namespace

std::size_t encodeBase64(const unsigned char* bytes, std::size_t length, char* out)
{
    char* const start = out;
    std::size_t i = 0;
    for (; i + 3 <= length; i += 3) {
        const unsigned group = (unsigned(bytes[i]) << 16) | (unsigned(bytes[i + 1]) << 8) | bytes[i + 2];
        // The top 12 bits of the 24-bit group give the first two characters, and the low 12 bits
        // give the last two.
        std::memcpy(out, kPairs[group >> 12].data(), 2);
        std::memcpy(out + 2, kPairs[group & 4095].data(), 2);
        out += 4;
    }
    // One or two bytes remain: with one, b1 is 0 and the group ends in "=="; with two, only the
    // last character is "=".
    if (i < length) {
        const unsigned b0 = bytes[i];
        const unsigned b1 = i + 1 < length ? bytes[i + 1] : 0;
        out[0] = kAlphabet[b0 >> 2];
        out[1] = kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
        out[2] = i + 1 < length ? kAlphabet[(b1 & 15) << 2] : '=';
        out[3] = '=';
        out += 4;
    }
    return static_cast<std::size_t>(out - start);
}

std::string EncodeBase64Text(std::string_view text)
{
    std::string out(base64Length(text.size()), '\0');
    encodeBase64(reinterpret_cast<const unsigned char*>(text.data()), text.size(), out.data());
    return out;
}

std::string DecodeBase64Text(std::string_view text)
{
    std::string out;
    // Each group of up to four characters gives at most three bytes, and the +3 covers a short
    // last group.
    out.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t start = 0; start < text.size(); start += 4) {
        const unsigned p = valueAt(text, start);
        const unsigned q = valueAt(text, start + 1);
        const unsigned r = valueAt(text, start + 2);
        const unsigned s = valueAt(text, start + 3);
        // Masking with 63 turns kOutside and kPad into ordinary values; for "TQ==", p=19 and q=16
        // give byte 77, and r, being kPad, ends the group.
        out += static_cast<char>(((p & 63) << 2) | ((q & 48) >> 4));
        if (r == kPad)
            continue;
        out += static_cast<char>(((q & 15) << 4) | ((r & 60) >> 2));
        if (s == kPad)
            continue;
        out += static_cast<char>(((r & 3) << 6) | (s & 63));
    }
    return out;
}

} // namespace smtp
