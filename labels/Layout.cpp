#include "labels/Layout.h"

#include "platform/text/IntegerConversion.h"

namespace labels {

namespace {

// The characters s to e of the line. A start below 1 counts as 1 with the length unchanged; a
// start past the end or an end before the start gives nothing; the piece stops at the line's end.
std::string_view piece(std::string_view line, std::int64_t start, std::int64_t end)
{
    const std::int64_t length = end - start + 1;
    if (start < 1)
        start = 1;
    if (length <= 0 || start > static_cast<std::int64_t>(line.size()))
        return {};
    return line.substr(static_cast<std::size_t>(start - 1), static_cast<std::size_t>(length));
}

} // namespace

std::string VulRegelIn(std::string_view layoutLine, std::string_view addressLine)
{
    enum class State { FixedText, StartColumn, EndColumn };
    State state = State::FixedText;
    std::string result;
    std::string startColumn;
    std::string endColumn;
    for (const char c : layoutLine) {
        switch (state) {
        case State::FixedText:
            if (c == '<')
                state = State::StartColumn;
            else
                result += c;
            break;
        case State::StartColumn:
            if (c == '-')
                state = State::EndColumn;
            else
                startColumn += c;
            break;
        case State::EndColumn:
            if (c == '>') {
                const std::int32_t start = platform::strToInt(startColumn);
                const std::int32_t end = platform::strToInt(endColumn);
                result += piece(addressLine, start, end);
                startColumn.clear();
                endColumn.clear();
                state = State::FixedText;
            } else {
                endColumn += c;
            }
            break;
        }
    }
    return result;
}

} // namespace labels
