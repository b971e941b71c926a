#pragma once
// Names in table headers (field names, sort orders) compare without regard to the case of
// ASCII letters, as the engine does.

#include <string_view>

namespace platform::paradox {

inline bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b)
{
    const auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower(a[i]) != lower(b[i]))
            return false;
    }
    return true;
}

} // namespace platform::paradox
