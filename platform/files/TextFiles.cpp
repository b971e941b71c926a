/*
 * Reads a whole regular file into a StringList through its text, and saves a list's text through
 * saveFile.
 */
#include "platform/files/TextFiles.h"

#include "platform/files/FileReading.h"
#include "platform/files/FileSaving.h"

namespace platform {

StringList readStringList(const std::filesystem::path& file)
{
    StringList list;
    list.setText(readRegularFile(file));
    return list;
}

void saveStringList(const StringList& list, const std::filesystem::path& file)
{
    saveFile(file, list.text());
}

} // namespace platform
