#pragma once
// The label configuration file: lines of key=value. The key is everything before the first "=",
// recognised without regard to case; the value everything after it, nothing trimmed. Lengths are
// whole hundredths of a millimetre, counts and the font size whole numbers.

#include "labels/LabelSettings.h"
#include "platform/text/StringList.h"

#include <array>
#include <functional>
#include <string>

namespace labels {

// The thirteen settings, in the order in which the file is written.
enum class Setting {
    AantalEtikettenHorizontaal,
    AantalEtikettenVerticaal,
    LetterGrootte,
    RegelAfstand,
    PaginaBovenMarge,
    PaginaLinkerMarge,
    EtiketHoogte,
    EtiketBreedte,
    EtiketBovenMarge,
    EtiketLinkerMarge,
    LetterType,
    LayoutBestand,
    AdressenBestand,
};
inline constexpr std::size_t kSettingCount = 13;

// The key as the writer puts it, e.g. "AantalEtikettenHorizontaal".
const char* settingKey(Setting setting);

// Applies the lines of a configuration file to `settings`, in order, so that the last of a
// repeated key decides. A number that does not convert takes its fallback (3, 4, 8; 4.0, 12.0,
// 0, 67.5, 67.5, 0, 0 mm). `show` gets every setting read, with the value text unchanged, for
// the settings dialog to show.
void applyConfiguration(const platform::StringList& lines, LabelSettings& settings,
                        const std::function<void(Setting, const std::string&)>& show);

// The thirteen lines the settings dialog writes: each key followed by its text, unchanged.
platform::StringList configurationLines(const std::array<std::string, kSettingCount>& texts);

} // namespace labels
