#pragma once
// The text-to-integer conversion that the programs apply to numbers the user types or a file holds.
//
// Accepted: leading blanks, an optional sign, then decimal digits, or hexadecimal digits after
// "$", "x", "X", "0x" or "0X"; the digits must run to the end of the text. Decimal values must fit
// a signed 32-bit integer; hexadecimal ones may use all 32 bits (so "$FFFFFFFF" is -1).

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// Raised by strToInt with the message "'<text>' is not a valid integer value".
class ConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

std::optional<std::int32_t> tryStrToInt(std::string_view text);
std::int32_t strToInt(std::string_view text);
// The conversion, with `fallback` for a text that is not an integer.
std::int32_t strToIntDef(std::string_view text, std::int32_t fallback);

} // namespace platform
