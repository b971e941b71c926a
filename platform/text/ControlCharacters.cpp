#include "platform/text/ControlCharacters.h"

#include "platform/text/Cp1252.h"

#include <algorithm>

namespace platform {

bool holdsControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const char32_t codePoint = cp1252ToUnicode(static_cast<unsigned char>(c));
        return codePoint < 0x20 || (codePoint >= 0x7F && codePoint <= 0x9F);
    });
}

std::string controlCharacterMessage(std::string_view field)
{
    return "Het veld \"" + std::string(field) +
           "\" bevat een regeleinde of een ander stuurteken. Verwijder dat teken en probeer het opnieuw.";
}

} // namespace platform
