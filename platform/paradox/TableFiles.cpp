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
        // The table layer words its own messages: "<file>: <problem>".
        std::string problem;
        switch (error.step()) {
        case SaveError::Step::Create:
        case SaveError::Step::Replace:
            problem = "cannot create the file: " + error.reason();
            break;
        case SaveError::Step::CreateTemporary:
            problem = "cannot create a temporary file in its folder: " + error.reason();
            break;
        case SaveError::Step::Write:
            problem = "cannot write the file: " + error.reason();
            break;
        case SaveError::Step::NotRegular:
            problem = "not a regular file";
            break;
        }
        fail(error.file().string(), problem + error.consequences());
    }
}

} // namespace platform::paradox
