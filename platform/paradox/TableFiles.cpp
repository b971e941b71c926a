#include "platform/paradox/TableFiles.h"

#include "platform/files/FileError.h"
#include "platform/files/FileSaving.h"
#include "platform/files/Paths.h"
#include "platform/paradox/Errors.h"

namespace platform::paradox {

namespace {

bool upperCaseExtension(const std::filesystem::path& file)
{
    const std::string extension = file.extension().string();
    for (char c : extension) {
        if (c >= 'a' && c <= 'z')
            return false;
    }
    return true;
}

std::string withCase(std::string text, bool upper)
{
    for (char& c : text) {
        if (upper && c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        else if (!upper && c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

} // namespace

std::filesystem::path companionFile(const std::filesystem::path& dbFile, const std::string& extension)
{
    std::filesystem::path preferred = dbFile;
    preferred.replace_extension(withCase(extension, upperCaseExtension(dbFile)));
    // Tables come from Windows, where "Leden.DB" finds its "leden.mb" and "LEDEN.PX": any case
    // of the companion's name serves, and a missing one is made in the table's case.
    try {
        return withFoundCase(preferred);
    } catch (const FileError& error) {
        // Several names that differ only in case: the table's own error, with the same words.
        throw ParadoxError(error.what());
    }
}

void writeFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    try {
        platform::saveFilesTogether(files);
    } catch (const SaveError& error) {
        // The table layer's messages read "<file>: <problem>".
        fail(error.file().string(), error.problem());
    }
}

} // namespace platform::paradox
