#include "resultsend/SmtpProt/Base64.h"

#include <array>
#include <cstdint>

namespace smtp {

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr std::uint8_t kPad = 64;
constexpr std::uint8_t kOutside = 255;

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

std::uint8_t valueAt(std::string_view text, std::size_t i)
{
    if (i >= text.size())
        return kOutside;
    const auto c = static_cast<unsigned char>(text[i]);
    return c < 128 ? kDecoding[c] : kOutside;
}

} // namespace

void appendBase64Group(std::string& out, const unsigned char* bytes, std::size_t length)
{
    const unsigned b0 = bytes[0];
    const unsigned b1 = length > 1 ? bytes[1] : 0;
    const unsigned b2 = length > 2 ? bytes[2] : 0;
    out += kAlphabet[b0 >> 2];
    out += kAlphabet[((b0 & 3) << 4) | (b1 >> 4)];
    out += length > 1 ? kAlphabet[((b1 & 15) << 2) | (b2 >> 6)] : '=';
    out += length > 2 ? kAlphabet[b2 & 63] : '=';
}

std::string EncodeBase64Text(std::string_view text)
{
    std::string out;
    out.reserve((text.size() + 2) / 3 * 4);
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    for (std::size_t i = 0; i < text.size(); i += 3)
        appendBase64Group(out, bytes + i, std::min<std::size_t>(3, text.size() - i));
    return out;
}

std::string DecodeBase64Text(std::string_view text)
{
    std::string out;
    out.reserve(text.size() / 4 * 3 + 3);
    for (std::size_t start = 0; start < text.size(); start += 4) {
        const unsigned p = valueAt(text, start);
        const unsigned q = valueAt(text, start + 1);
        const unsigned r = valueAt(text, start + 2);
        const unsigned s = valueAt(text, start + 3);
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
