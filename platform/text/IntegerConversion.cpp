/*
 * Parses a signed 32-bit integer by hand. tryStrToInt skips blanks, a sign and a hex prefix, adds
 * up the digits in 64 bits with a bound checked after each digit, then applies the sign; strToInt
 * and strToIntDef only wrap its result.
 */
#include "platform/text/IntegerConversion.h"

namespace platform {

namespace {

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

} // namespace

std::optional<std::int32_t> tryStrToInt(std::string_view text)
{
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ')
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
        negative = text[i] == '-';
        ++i;
    }

    bool hex = false;
    if (i < text.size() && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = true;
        ++i;
    } else if (i + 1 < text.size() && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = true;
        i += 2;
    }

    // A lone prefix or sign leaves nothing to read, so "$", "0x" and "-" all give nothing, as does
    // the empty text.
    if (i >= text.size())
        return std::nullopt;

    std::uint64_t value = 0;
    for (; i < text.size(); ++i) {
        if (hex) {
            const int digit = hexDigit(text[i]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + static_cast<unsigned>(digit);
            // Checked after every digit, so the 64-bit sum never overflows; leading zeros do not
            // count against the bound.
            if (value > 0xFFFFFFFFull)
                return std::nullopt;
        } else {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + static_cast<unsigned>(text[i] - '0');
            // The bound is one above the positive limit, to allow "-2147483648"; "2147483648"
            // without a sign then fails below.
            if (value > 0x80000000ull)
                return std::nullopt;
        }
    }

    if (hex) {
        const auto bits = static_cast<std::uint32_t>(value);
        const auto result = static_cast<std::int32_t>(bits);
        // Negates the bits modulo 2^32: "-$1" gives 0xFFFFFFFF, which is -1, and "-$FFFFFFFF"
        // gives 1.
        return negative ? static_cast<std::int32_t>(0u - bits) : result;
    }
    if (negative)
        return static_cast<std::int32_t>(-static_cast<std::int64_t>(value));
    if (value > 0x7FFFFFFFull)
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

std::int32_t strToInt(std::string_view text)
{
    if (auto value = tryStrToInt(text))
        return *value;
    throw ConvertError("'" + std::string(text) + "' is not a valid integer value");
}

std::int32_t strToIntDef(std::string_view text, std::int32_t fallback)
{
    return tryStrToInt(text).value_or(fallback);
}

} // namespace platform
