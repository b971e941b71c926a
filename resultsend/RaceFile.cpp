#include "resultsend/RaceFile.h"

namespace resultsend {

namespace {

char upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

bool equalIgnoringCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (upper(a[i]) != upper(b[i]))
            return false;
    }
    return true;
}

} // namespace

bool isRaceFileName(std::string_view path)
{
    const std::size_t separator = path.find_last_of("/\\:");
    const std::string_view component = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = component.rfind('.');
    const std::string_view name = dot == std::string_view::npos ? component : component.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : component.substr(dot);
    return name.size() == 8 && equalIgnoringCase(extension, ".ZIP") && (upper(name[0]) == 'D' || upper(name[0]) == 'W');
}

std::string withoutQuotes(std::string_view text)
{
    if (!text.starts_with('"'))
        return std::string(text);
    const std::size_t closing = text.find('"', 1);
    if (closing == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(1, closing - 1));
}

} // namespace resultsend
