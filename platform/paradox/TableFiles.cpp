#include "platform/paradox/TableFiles.h"

#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/paradox/Errors.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <memory>
#include <system_error>

#include <sys/mman.h>
#include <unistd.h>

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

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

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
    std::vector<std::filesystem::path> written;
    const auto discard = [&written] {
        std::error_code ignored;
        for (const auto& temporary : written)
            std::filesystem::remove(temporary, ignored);
    };
    for (const auto& [file, bytes] : files) {
        std::filesystem::path temporary = file;
        temporary += ".tmp";
        File handle(std::fopen(temporary.c_str(), "wb"));
        if (!handle) {
            const int code = errno;
            discard();
            fail(file.string(), std::string("cannot create the file: ") + std::strerror(code));
        }
        written.push_back(temporary);
        // On the disk before the rename: a crash afterwards finds the whole file or none.
        const bool ok = std::fwrite(bytes.data(), 1, bytes.size(), handle.get()) == bytes.size()
            && std::fflush(handle.get()) == 0 && ::fsync(fileno(handle.get())) == 0;
        const int code = errno;
        if (std::fclose(handle.release()) != 0 || !ok) {
            discard();
            fail(file.string(), std::string("cannot write the file: ") + std::strerror(code));
        }
    }
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::error_code error;
        std::filesystem::rename(written[i], files[i].first, error);
        if (error) {
            discard();
            fail(files[i].first.string(), "cannot create the file: " + error.message());
        }
    }
}

} // namespace platform::paradox
