#pragma once
// A key of the current user's settings, named as the programs name their registry keys
// ("Software\Welmor\Tessik"), holding integer values such as "PrinterIndex".
//
// "Software\<organisation>\<application>[\<group>...]" is kept where QSettings keeps the settings
// of that organisation and application: on Windows the registry key itself under
// HKEY_CURRENT_USER; elsewhere the file <organisation>/<application>.conf in the user's config
// folder ($XDG_CONFIG_HOME, else ~/.config), looked up afresh at every read and write, so a test
// redirects it by setting XDG_CONFIG_HOME.

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform {

// A value that cannot be written: "Failed to set data for '<name>'".
class SettingsError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class RegistryKey {
public:
    // Throws std::invalid_argument for a path not of the form above.
    explicit RegistryKey(std::string_view path);

    // The integer value `name`; nothing when the key or the value is missing or the value is not
    // a 32-bit integer. Reading creates nothing.
    std::optional<std::int32_t> readInteger(std::string_view name) const;
    // Writes the integer value `name`, creating the key when it is missing. Throws SettingsError
    // when it cannot be stored.
    void writeInteger(std::string_view name, std::int32_t value) const;

private:
    std::string organisation_;
    std::string application_;
    std::string group_; // the rest of the path, with "/" between its parts; empty for none
};

} // namespace platform
