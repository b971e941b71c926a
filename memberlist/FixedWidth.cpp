#include "memberlist/FixedWidth.h"

namespace memberlist {

std::string VulAan(std::string_view line, std::string_view value, int width, std::string_view pad)
{
    const std::size_t fieldWidth = width > 0 ? static_cast<std::size_t>(width) : 0;
    if (value.size() > fieldWidth)
        value = value.substr(0, fieldWidth);
    std::string result;
    result.reserve(line.size() + value.size() + (fieldWidth - value.size()) * pad.size());
    result.append(line);
    result.append(value);
    for (std::size_t i = value.size(); i < fieldWidth; ++i)
        result.append(pad);
    return result;
}

std::string FormatteerPostcode(std::string_view postcode)
{
    if (postcode.size() >= 5 && postcode[4] == ' ')
        return std::string(postcode);
    std::string result(postcode.substr(0, 4));
    result += ' ';
    if (postcode.size() > 4)
        result.append(postcode.substr(4, 2));
    return result;
}

} // namespace memberlist
