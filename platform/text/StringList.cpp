#include "platform/text/StringList.h"

#include "platform/text/LineSplitting.h"

#include <cstring>
#include <functional>

namespace platform {

void StringList::setText(std::string_view text)
{
    clear();
    forEachLine(text, [&](std::string_view line) { add(line); });
}

void StringList::reserve(std::size_t lineCount, std::size_t lineWidth)
{
    text_.reserve(text_.size() + lineCount * (lineWidth + 2));
    lineEnds_.reserve(lineEnds_.size() + lineCount * sizeof(std::size_t));
}

std::size_t StringList::lineEnd(std::size_t index) const
{
    if (oneWidth_)
        return (index + 1) * (width_ + 2);
    std::size_t end;
    std::memcpy(&end, lineEnds_.data() + index * sizeof end, sizeof end);
    return end;
}

void StringList::setLineEnd(std::size_t index, std::size_t end)
{
    std::memcpy(lineEnds_.data() + index * sizeof end, &end, sizeof end);
}

void StringList::storeLineEnds()
{
    lineEnds_.clear();
    lineEnds_.extend(count_ * sizeof(std::size_t));
    for (std::size_t i = 0; i < count_; ++i)
        setLineEnd(i, (i + 1) * (width_ + 2));
    oneWidth_ = false;
}

char* StringList::extendByLine(std::size_t width)
{
    if (oneWidth_ && count_ != 0 && width != width_)
        storeLineEnds();
    if (!oneWidth_)
        lineEnds_.extend(sizeof(std::size_t));
    char* place = nullptr;
    try {
        place = text_.extend(width + 2);
    } catch (...) {
        if (!oneWidth_)
            lineEnds_.shrink(count_ * sizeof(std::size_t));
        throw;
    }
    place[width] = '\r';
    place[width + 1] = '\n';
    if (oneWidth_)
        width_ = width;
    else
        setLineEnd(count_, text_.size());
    ++count_;
    return place;
}

void StringList::add(std::string_view line)
{
    // `line` may lie in this list's own text, which growing can move: then it is copied first.
    const std::less<const char*> before;
    if (!line.empty() && !before(line.data(), text_.data()) && before(line.data(), text_.data() + text_.size())) {
        add(std::string(line));
        return;
    }
    char* const place = extendByLine(line.size());
    if (!line.empty())
        std::memcpy(place, line.data(), line.size());
}

std::span<char> StringList::appendLine(std::size_t width)
{
    char* const place = extendByLine(width);
    std::memset(place, ' ', width);
    return {place, width};
}

void StringList::set(std::size_t index, std::string_view line)
{
    if (oneWidth_ && line.size() != width_)
        storeLineEnds();
    const std::size_t start = lineStart(index);
    const std::size_t oldEnd = lineEnd(index) - 2;
    const std::size_t oldSize = oldEnd - start;
    const std::size_t tail = text_.size() - oldEnd;
    if (line.size() > oldSize) {
        // `line` may lie in this list's own text, which growing can move: copied first.
        const std::string copy(line);
        text_.extend(copy.size() - oldSize);
        std::memmove(text_.data() + start + copy.size(), text_.data() + oldEnd, tail);
        std::memcpy(text_.data() + start, copy.data(), copy.size());
    } else {
        if (!line.empty())
            std::memmove(text_.data() + start, line.data(), line.size());
        std::memmove(text_.data() + start + line.size(), text_.data() + oldEnd, tail);
        text_.shrink(text_.size() - (oldSize - line.size()));
    }
    if (line.size() != oldSize) {
        for (std::size_t i = index; i < count_; ++i)
            setLineEnd(i, lineEnd(i) + line.size() - oldSize);
    }
}

void StringList::clear()
{
    text_.clear();
    lineEnds_.clear();
    count_ = 0;
    oneWidth_ = true;
    width_ = 0;
}

const std::string_view StringList::operator[](std::size_t index) const
{
    const std::size_t start = lineStart(index);
    return {text_.data() + start, lineEnd(index) - 2 - start};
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
