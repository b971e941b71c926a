/*
 * Records the directory that is current when the object is built, and makes it current again in
 * restore(). On Windows the drive is kept as a number and made current first.
 */
#include "platform/files/StartDirectory.h"

#include <cctype>
#include <string>
#include <system_error>

namespace platform {

StartDirectory::StartDirectory()
{
    std::error_code error;
    directory_ = std::filesystem::current_path(error);
#ifdef _WIN32
    const std::string text = directory_.string();
    // Example: a current path of "c:\Work" gives toupper('c') - 'A' = 2. A path without a letter
    // and colon, or an empty path after a failed query, leaves -1.
    if (text.size() >= 2 && text[1] == ':')
        drive_ = std::toupper(static_cast<unsigned char>(text[0])) - 'A';
#endif
}

void StartDirectory::restore() const
{
    std::error_code ignored;
#ifdef _WIN32
    if (drive_ >= 0)
        std::filesystem::current_path(std::string(1, static_cast<char>('A' + drive_)) + ":", ignored);
#endif
    if (!directory_.empty())
        std::filesystem::current_path(directory_, ignored);
}

} // namespace platform
