/*
 * Converts file names between the system's encoding, the Windows-1252 texts the programs store,
 * and the QString a widget shows. Storing is strict and throws on a character Windows-1252 lacks,
 * while message text goes through toCp1252.
 */
#include "platform/files/FileNameText.h"

#include "platform/files/FileError.h"
#include "platform/text/Cp1252.h"

#include <QFile>

#include <cstdio>

namespace platform {

std::string fileNameFromText(std::string_view text)
{
    return systemFileName(fromCp1252(text));
}

std::string textFromShownFileName(const QString& shown)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(shown.size()));
    // toUcs4 gives each character as one code point, including those beyond the first 65536, so a
    // name is checked character by character.
    for (const char32_t codePoint : shown.toUcs4()) {
        const int byte = unicodeToCp1252(codePoint);
        if (byte < 0) {
            char number[16];
            // %04X pads to four digits at least: U+00E9 or U+1F600.
            std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(codePoint));
            throw FileError("The file name \"" + toCp1252(shown) + "\" cannot be stored in Windows-1252: it holds "
                            + number + ", which that code page lacks");
        }
        text.push_back(static_cast<char>(byte));
    }
    return text;
}

QString shownFileName(std::string_view name)
{
    return QFile::decodeName(QByteArray(name.data(), static_cast<qsizetype>(name.size())));
}

std::string systemFileName(const QString& shown)
{
    return QFile::encodeName(shown).toStdString();
}

std::string fileNameInMessage(std::string_view name)
{
    return toCp1252(shownFileName(name));
}

} // namespace platform
