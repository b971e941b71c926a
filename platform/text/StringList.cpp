#include "platform/text/StringList.h"

#include "platform/text/LineSplitting.h"

#include <functional>

namespace platform {

bool StringList::holds(std::string_view bytes) const
{
    const std::less<const char*> before;
    return !bytes.empty() && !before(bytes.data(), text_.data()) && before(bytes.data(), text_.data() + text_.size());
}

void StringList::setText(std::string_view text)
{
    // Clearing first would let the new lines overwrite `text` if it is the list's own.
    if (holds(text)) {
        setText(std::string(text));
        return;
    }
    clear();
    // Exact when every line ends in CR LF, as the files this suite writes do.
    text_.reserve(text.size() + 2);
    forEachLine(text, [&](std::string_view line) { add(line); });
}

void StringList::reserve(std::size_t lineCount, std::size_t lineWidth)
{
    text_.reserve(text_.size() + lineCount * (lineWidth + 2));
    lineEnds_.reserve(lineEnds_.size() + lineCount);
}

template <typename Fill>
void StringList::addLine(std::size_t width, Fill fill)
{
    const std::size_t start = text_.size();
    lineEnds_.push_back(start + width + 2);
    try {
        fill();
        text_.append("\r\n", 2);
    } catch (...) {
        lineEnds_.pop_back();
        text_.resize(start);
        throw;
    }
}

void StringList::add(std::string_view line)
{
    // `line` may lie in this list's own text, which growing can move: then it is copied first.
    if (holds(line)) {
        add(std::string(line));
        return;
    }
    addLine(line.size(), [&] { text_.append(line); });
}

std::span<char> StringList::appendLine(std::size_t width)
{
    addLine(width, [&] { text_.append(width, ' '); });
    return {text_.data() + lineStart(count() - 1), width};
}

void StringList::set(std::size_t index, std::string_view line)
{
    // `line` may lie in this list's own text, which the change moves: then it is copied first.
    if (holds(line)) {
        set(index, std::string(line));
        return;
    }
    const std::size_t start = lineStart(index);
    const std::size_t oldSize = lineEnds_[index] - 2 - start;
    text_.replace(start, oldSize, line);
    if (line.size() != oldSize) {
        for (std::size_t i = index; i < count(); ++i)
            lineEnds_[i] = lineEnds_[i] - oldSize + line.size();
    }
}

void StringList::clear()
{
    text_.clear();
    lineEnds_.clear();
}

const std::string_view StringList::operator[](std::size_t index) const
{
    const std::size_t start = lineStart(index);
    return {text_.data() + start, lineEnds_[index] - 2 - start};
}

std::vector<std::string> StringList::lines() const
{
    std::vector<std::string> lines;
    lines.reserve(count());
    for (std::string_view line : *this)
        lines.emplace_back(line);
    return lines;
}

} // namespace platform
