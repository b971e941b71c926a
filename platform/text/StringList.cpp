#include "platform/text/StringList.h"

#include "platform/text/FileReading.h"
#include "platform/text/FileSaving.h"
#include "platform/text/LineReader.h"

namespace platform {

std::vector<std::string> splitLines(std::string_view text)
{
    std::vector<std::string> lines;
    while (const auto found = firstLine(text, true)) {
        lines.emplace_back(found->line);
        text.remove_prefix(found->length);
    }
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
