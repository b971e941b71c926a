// The configuration reader on any file, and the writer after it: whatever a file holds, what the
// dialog was shown, written as the thirteen lines and read again, shows the same texts.
#include "labels/ConfigurationFile.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

std::array<std::string, labels::kSettingCount> shownTexts(std::string_view file)
{
    platform::StringList lines;
    lines.setText(file);
    labels::LabelSettings settings;
    labels::ZetStandaardWaarden(settings);
    std::array<std::string, labels::kSettingCount> shown;
    labels::applyConfiguration(lines, settings, [&](labels::Setting setting, const std::string& value) {
        shown[static_cast<std::size_t>(setting)] = value;
    });
    return shown;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto shown = shownTexts(std::string_view(reinterpret_cast<const char*>(data), size));
    if (shownTexts(labels::configurationLines(shown).text()) != shown)
        std::abort();
    return 0;
}
