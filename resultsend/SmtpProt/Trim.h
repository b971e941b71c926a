#pragma once
// The trimming rule of the client's texts: leading and trailing characters of code 32 or below.

#include <string>

namespace smtp {

inline std::string trimControls(const std::string& text)
{
    std::size_t first = 0;
    std::size_t last = text.size();
    while (first < last && static_cast<unsigned char>(text[first]) <= 32)
        ++first;
    while (last > first && static_cast<unsigned char>(text[last - 1]) <= 32)
        --last;
    return text.substr(first, last - first);
}

} // namespace smtp
