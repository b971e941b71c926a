#pragma once
// The one rule by which a text is split into lines, for a whole text and for one read a block at
// a time: a line ends at CR LF, a lone CR or a lone LF; a last line without a line end is kept,
// and a final line end adds no empty line, so an empty text has no line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The first line of `text` and how many bytes it takes with its line end. `complete` says that
// nothing follows `text`; when more may follow, a line is found only once its end is known (a CR
// at the end of `text` may be the first half of a CR LF). The line end is looked for from `from`
// on: the caller knows that the bytes before it hold none.
struct FirstLine {
    std::string_view line;
    std::size_t length;
};
std::optional<FirstLine> firstLine(std::string_view text, bool complete, std::size_t from = 0);

// Calls `take` with every line of `text`, in order.
template <typename Take>
void forEachLine(std::string_view text, Take take)
{
    while (const auto found = firstLine(text, true)) {
        take(found->line);
        text.remove_prefix(found->length);
    }
}

// The lines of `text`.
std::vector<std::string> splitLines(std::string_view text);

} // namespace platform
