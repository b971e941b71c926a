#include "platform/text/StringList.h"

#include "platform/text/FileReading.h"
#include "platform/text/FileSaving.h"

namespace platform {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
            start = i;
        } else {
            ++i;
        }
    }
    if (start < text.size())
        lines.emplace_back(text.substr(start));
    return lines;
}

void StringList::loadFromFile(const std::filesystem::path& file)
{
    lines_ = splitLines(readRegularFile(file));
}

void StringList::saveToFile(const std::filesystem::path& file) const
{
    FileSaving saving(file);
    // Line by line: a list of many lines is not copied into one text first.
    for (const auto& line : lines_) {
        saving.write(line);
        saving.write("\r\n");
    }
    saving.commit();
}

std::string StringList::text() const
{
    std::size_t size = 0;
    for (const auto& line : lines_)
        size += line.size() + 2;
    std::string result;
    result.reserve(size);
    for (const auto& line : lines_) {
        result += line;
        result += "\r\n";
    }
    return result;
}

void StringList::setText(std::string_view text)
{
    lines_ = splitLines(text);
}

} // namespace platform
