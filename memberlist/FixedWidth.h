#pragma once
// Fixed-width fields of the member list and the address file.

#include <string>
#include <string_view>

namespace memberlist {

// `line` followed by `value`, cut to `width` characters when longer, then `pad` appended once
// for every character the value falls short of `width`. With a one-character pad the field
// takes exactly `width` characters.
std::string VulAan(std::string_view line, std::string_view value, int width, std::string_view pad);

// The postcode as both outputs show it: "1234AB" becomes "1234 AB". A postcode whose fifth
// character is a blank is kept as it is; any other, also a shorter one, becomes its first four
// characters, a blank and its fifth and sixth characters.
std::string FormatteerPostcode(std::string_view postcode);

} // namespace memberlist
