#include "platform/text/StringList.h"

#include "platform/text/FileError.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

namespace platform {

namespace {

std::string describe(const std::filesystem::path& file, const char* what)
{
    const int error = errno;
    std::string message = std::string(what) + " \"" + file.string() + "\"";
    if (error != 0)
        message += ": " + std::string(std::strerror(error));
    return message;
}

} // namespace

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
    errno = 0;
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw FileError(describe(file, "Cannot open file"));
    std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        throw FileError(describe(file, "Cannot read file"));
    lines_ = splitLines(content);
}

void StringList::saveToFile(const std::filesystem::path& file) const
{
    errno = 0;
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        throw FileError(describe(file, "Cannot create file"));
    // Line by line: a list of many lines is not copied into one text first.
    for (const auto& line : lines_) {
        out.write(line.data(), static_cast<std::streamsize>(line.size()));
        out.write("\r\n", 2);
    }
    out.close();
    if (!out)
        throw FileError(describe(file, "Cannot write file"));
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
