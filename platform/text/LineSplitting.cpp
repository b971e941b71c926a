/*
 * firstLine finds where the first line ends and how long its line end is; forEachLine and
 * splitLines repeat it over a whole text.
 */
#include "platform/text/LineSplitting.h"

namespace platform {

std::optional<FirstLine> firstLine(std::string_view text, bool complete, std::size_t from)
{
    const std::size_t end = text.find_first_of("\r\n", from);
    if (end == std::string_view::npos) {
        if (complete && !text.empty())
            return FirstLine{text, text.size()};
        return std::nullopt;
    }
    std::size_t length = end + 1;
    if (text[end] == '\r') {
        // With more to come, "ab\r" waits; with `complete`, it gives "ab" with length 3, and
        // "ab\r\n" gives length 4.
        if (end + 1 == text.size() && !complete)
            return std::nullopt;
        if (end + 1 < text.size() && text[end + 1] == '\n')
            ++length;
    }
    return FirstLine{text.substr(0, end), length};
}

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    forEachLine(text, [&](std::string_view line) { lines.emplace_back(line); });
    return lines;
}

} // namespace platform
