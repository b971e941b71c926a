/*
 * Reads label configuration lines into LabelSettings and writes the thirteen key=value lines back.
 * applyConfiguration splits each line at its first "=", upper-cases the key in code page 1252 and
 * compares it with the upper-cased keys that readerNames builds. On a match, apply converts the
 * value into the settings, then show gets the raw text. Lines without "=" or with an unknown key
 * are skipped. Each Setting value is an index into kKeys, so kKeys must keep the enum's order.
 */
#include "labels/ConfigurationFile.h"

#include "platform/text/Cp1252.h"
#include "platform/text/IntegerConversion.h"

namespace labels {

namespace {

constexpr std::array<const char*, kSettingCount> kKeys = {
    "AantalEtikettenHorizontaal", "AantalEtikettenVerticaal", "LetterGrootte", "RegelAfstand",
    "PaginaBovenMarge", "PaginaLinkerMarge", "EtiketHoogte", "EtiketBreedte", "EtiketBovenMarge",
    "EtiketLinkerMarge", "LetterType", "LayoutBestand", "AdressenBestand",
};

// Hundredths of a millimetre to millimetres: the product in double precision, then the nearest
// single-precision number.
float millimetres(std::int32_t hundredths)
{
    // For example, 6750 becomes 67.5 and 400 becomes 4.0.
    return static_cast<float>(hundredths * 0.01);
}

void apply(Setting setting, const std::string& value, LabelSettings& s)
{
    // Counts stay whole numbers, and lengths go through millimetres. A value that does not convert
    // takes the fallback, so "abc" for RegelAfstand gives 400, which is 4.0 mm.
    auto count = [&](int fallback) { return platform::strToIntDef(value, fallback); };
    auto length = [&](int fallback) { return millimetres(platform::strToIntDef(value, fallback)); };
    switch (setting) {
    case Setting::AantalEtikettenHorizontaal: s.AantalHorizontaal = count(3); break;
    case Setting::AantalEtikettenVerticaal: s.AantalVerticaal = count(4); break;
    case Setting::LetterGrootte: s.LetterGrootte = count(8); break;
    case Setting::RegelAfstand: s.RegelAfstand = length(400); break;
    case Setting::PaginaBovenMarge: s.PaginaBovenMarge = length(1200); break;
    case Setting::PaginaLinkerMarge: s.PaginaLinkerMarge = length(0); break;
    case Setting::EtiketHoogte: s.EtiketHoogte = length(6750); break;
    case Setting::EtiketBreedte: s.EtiketBreedte = length(6750); break;
    case Setting::EtiketBovenMarge: s.EtiketBovenMarge = length(0); break;
    case Setting::EtiketLinkerMarge: s.EtiketLinkerMarge = length(0); break;
    case Setting::LetterType: s.LetterType = value; break;
    case Setting::LayoutBestand: s.LayoutBestand = value; break;
    case Setting::AdressenBestand: s.AdressenBestand = value; break;
    }
}

// The names the reader compares an upper-cased key with, made once.
const std::array<std::string, kSettingCount>& readerNames()
{
    // A function-local static, so it is built on the first call only.
    static const std::array<std::string, kSettingCount> names = [] {
        std::array<std::string, kSettingCount> upper;
        for (std::size_t i = 0; i < kSettingCount; ++i)
            upper[i] = platform::upperCaseCp1252(kKeys[i]);
        return upper;
    }();
    return names;
}

} // namespace

const char* settingKey(Setting setting)
{
    return kKeys[static_cast<std::size_t>(setting)];
}

void applyConfiguration(const platform::StringList& lines, LabelSettings& settings,
                        const std::function<void(Setting, const std::string&)>& show)
{
    for (const std::string_view line : lines) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        // Nothing is trimmed: "a=b=c" gives the key "A" and the value "b=c".
        const std::string key = platform::upperCaseCp1252(std::string_view(line).substr(0, equals));
        const std::string value(line.substr(equals + 1));
        for (std::size_t i = 0; i < kSettingCount; ++i) {
            // The break ends the search for this line only; a later line with the same key
            // overwrites the setting.
            if (key == readerNames()[i]) {
                const auto setting = static_cast<Setting>(i);
                apply(setting, value, settings);
                // Called after apply with the unconverted text, so the dialog shows "abc" even
                // when the setting took its fallback.
                show(setting, value);
                break;
            }
        }
    }
}

platform::StringList configurationLines(const std::array<std::string, kSettingCount>& texts)
{
    platform::StringList lines;
    // Every key is written, in Setting order, even when its text is empty.
    for (std::size_t i = 0; i < kSettingCount; ++i)
        lines.add(std::string(kKeys[i]) + "=" + texts[i]);
    return lines;
}

} // namespace labels
