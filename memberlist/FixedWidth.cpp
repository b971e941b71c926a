/*
 * Pads and cuts values into fixed-width fields, either by building a new string (VulAan) or by
 * writing into a line made wide enough in advance (FixedWidthLine). Postcodes are brought to the
 * "1234 AB" form.
 */
#include "memberlist/FixedWidth.h"

#include <algorithm>
#include <cstring>

namespace memberlist {

std::string VulAan(std::string_view line, std::string_view value, int width, std::string_view pad)
{
    // A width of zero or below gives an empty field: the value is cut to nothing and no pad
    // follows.
    const std::size_t fieldWidth = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (value.size() > fieldWidth)
        value = value.substr(0, fieldWidth);
    std::string result;
    // Example: VulAan("ab", "xyz", 5, ".") reserves 2 + 3 + 2 bytes and gives "abxyz..".
    result.reserve(line.size() + value.size() + (fieldWidth - value.size()) * pad.size());
    result.append(line);
    result.append(value);
    for (std::size_t i = value.size(); i < fieldWidth; ++i)
        result.append(pad);
    return result;
}

void FixedWidthLine::add(std::string_view value, int width)
{
    const std::size_t fieldWidth = width > 0 ? static_cast<std::size_t>(width) : 0;
    std::memcpy(field(width), value.data(), std::min(value.size(), fieldWidth));
}

char* FixedWidthLine::field(int width)
{
    const std::size_t fieldWidth = width > 0 ? static_cast<std::size_t>(width) : 0;
    // A field reaching past the line's width grows the line with blanks, so its value is still
    // written into blanks.
    if (end_ + fieldWidth > line_.size())
        line_.resize(end_ + fieldWidth, ' ');
    char* const place = line_.data() + end_;
    end_ += fieldWidth;
    return place;
}

std::string FixedWidthLine::take() &&
{
    // Blanks left past the last field are dropped.
    line_.resize(end_);
    return std::move(line_);
}

std::string FormatteerPostcode(std::string_view postcode)
{
    // "1234 AB" stays as it is, while "1234AB" is cut into "1234", a blank and "AB".
    if (postcode.size() >= 5 && postcode[4] == ' ')
        return std::string(postcode);
    std::string result(postcode.substr(0, 4));
    result += ' ';
    if (postcode.size() > 4)
        result.append(postcode.substr(4, 2));
    return result;
}

std::string postcodeOf(const platform::db::Field& postcode)
{
    char text[8];
    // Only the characters writeText reports written are passed on, at most 8.
    return FormatteerPostcode(std::string_view(text, postcode.writeText(text, sizeof text)));
}

} // namespace memberlist
