#include "platform/files/Paths.h"

#include <string>
#include <system_error>

namespace platform {

std::filesystem::path filePath(std::string_view name)
{
    std::string native(name);
#ifndef _WIN32
    for (char& c : native) {
        if (c == '\\')
            c = '/';
    }
#endif
    return std::filesystem::path(native);
}

bool isFile(const std::filesystem::path& path)
{
    std::error_code error;
    const auto status = std::filesystem::status(path, error);
    return !error && std::filesystem::exists(status) && !std::filesystem::is_directory(status);
}

bool fileExists(std::string_view name)
{
    return isFile(filePath(name));
}

} // namespace platform
