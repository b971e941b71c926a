/*
 * Holds the rules for race files: the name's shape, removing quotes from a command-line path, the
 * not-found message, and the check before a send.
 */
#include "resultsend/RaceFile.h"

#include "platform/files/FileNameText.h"
#include "platform/files/FileReading.h"
#include "platform/files/Paths.h"
#include "platform/text/Cp1252.h"

#include <stdexcept>

namespace resultsend {

bool isRaceFileName(std::string_view path)
{
    // The colon counts as a separator too, so in "a:d1234567.zip" the name is "d1234567".
    const std::size_t separator = path.find_last_of("/\\:");
    const std::string_view component = separator == std::string_view::npos ? path : path.substr(separator + 1);
    const std::size_t dot = component.rfind('.');
    // The split is at the last dot: "d1234567.tar.zip" has the name "d1234567.tar", which is 12
    // characters long, so it fails the test.
    const std::string_view name = dot == std::string_view::npos ? component : component.substr(0, dot);
    const std::string_view extension = dot == std::string_view::npos ? std::string_view() : component.substr(dot);
    // For "W1234567.zip" the name has 8 characters, ".zip" upper-cases to ".ZIP" and the first
    // letter is "W", so the name passes.
    if (name.size() != 8 || platform::upperCaseCp1252(extension) != ".ZIP")
        return false;
    const std::string first = platform::upperCaseCp1252(name.substr(0, 1));
    return first == "D" || first == "W";
}

std::string withoutQuotes(std::string_view text)
{
    // A leading quote without a closing one is kept as it is. Otherwise only the text between the
    // first pair of quotes is returned, and anything after the closing quote is dropped.
    if (!text.starts_with('"'))
        return std::string(text);
    const std::size_t closing = text.find('"', 1);
    if (closing == std::string_view::npos)
        return std::string(text);
    return std::string(text.substr(1, closing - 1));
}

std::string raceFileNotFound(std::string_view name)
{
    return "Bestand " + platform::fileNameInMessage(name) + " niet gevonden!";
}

void checkRaceFile(const std::string& name)
{
    const std::filesystem::path file = platform::filePath(name);
    if (!platform::isFile(file))
        throw std::runtime_error(raceFileNotFound(name));
    // The file is opened and dropped straight away. This tests that it can be read, not only that
    // it exists.
    const platform::RegularFile opened(file);
}

} // namespace resultsend
