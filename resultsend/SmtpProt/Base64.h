#pragma once
// Base64 of RFC 4648 / RFC 2045 with "=" padding, on 8-bit strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace smtp {

// Standard base64 with padding and without line breaks; an empty text gives an empty result.
std::string EncodeBase64Text(std::string_view text);

// The number of characters that `length` bytes encode to: four for every three, the last group
// padded with "=".
constexpr std::size_t base64Length(std::size_t length) { return (length + 2) / 3 * 4; }

// Writes the base64 of `length` bytes to `out`, which has room for base64Length(length)
// characters; returns that number. No line breaks, no zero byte.
std::size_t encodeBase64(const unsigned char* bytes, std::size_t length, char* out);

// Decodes groups of four characters; rejects and skips nothing. A character outside the alphabet
// (and any byte of 128 or above) decodes as "/" would; "=" ends only its own group, and in the
// first or second place of a group it decodes as "A" would. Places past the end of the text
// count as characters outside the alphabet. For well-formed base64 the result is the standard.
std::string DecodeBase64Text(std::string_view text);

} // namespace smtp
