#pragma once
// Fixed-width fields of the member list and the address file.

#include "platform/db/Dataset.h"

#include <string>
#include <string_view>

namespace memberlist {

// `line` followed by `value`, cut to `width` characters when longer, then `pad` appended once
// for every character the value falls short of `width`. With a one-character pad the field
// takes exactly `width` characters.
std::string VulAan(std::string_view line, std::string_view value, int width, std::string_view pad);

// A line of fields laid out as VulAan lays them with a one-blank pad: each value left-aligned in
// its width, cut when longer, blanks after. The line is made at once at the width it will have,
// so that a row of a long list costs one allocation and no copy of the row for every field.
class FixedWidthLine {
public:
    explicit FixedWidthLine(std::size_t width) : line_(width, ' ') {}
    // The next field; the line grows when the fields are wider than it was made.
    void add(std::string_view value, int width);
    // The place of the next field: `width` blanks, into which its value (at most `width` bytes)
    // is written where it is read.
    char* field(int width);
    // The line as far as fields were added.
    std::string take() &&;

private:
    std::string line_;
    std::size_t end_ = 0;
};

// The postcode as both outputs show it: "1234AB" becomes "1234 AB". A postcode whose fifth
// character is a blank is kept as it is; any other, also a shorter one, becomes its first four
// characters, a blank and its fifth and sixth characters.
std::string FormatteerPostcode(std::string_view postcode);

// FormatteerPostcode of a field's text, made from its first eight characters: all that either
// output shows of it.
std::string postcodeOf(const platform::db::Field& postcode);

} // namespace memberlist
