#pragma once
// Base64 of RFC 4648 / RFC 2045 with "=" padding, on 8-bit strings.

#include <cstddef>
#include <string>
#include <string_view>

namespace smtp {

// Standard base64 with padding and without line breaks; an empty text gives an empty result.
std::string EncodeBase64Text(std::string_view text);

// Appends the base64 of `length` (1 to 3) bytes: four characters, "=" for each missing byte.
void appendBase64Group(std::string& out, const unsigned char* bytes, std::size_t length);

// Decodes groups of four characters; rejects and skips nothing. A character outside the alphabet
// (and any byte of 128 or above) decodes as "/" would; "=" ends only its own group, and in the
// first or second place of a group it decodes as "A" would. Places past the end of the text
// count as characters outside the alphabet. For well-formed base64 the result is the standard.
std::string DecodeBase64Text(std::string_view text);

} // namespace smtp
