/*
 * Maps registry-style key paths onto QSettings: Software\Org\App\Sub\Keys gives organisation Org,
 * application App and the group Sub/Keys. Each read or write opens its own QSettings, so it sees
 * what other instances stored. Each write is synced and its status checked at once.
 */
#include "platform/settings/RegistryKey.h"

#include <QSettings>
#include <QStandardPaths>

#include <limits>
#include <memory>
#include <vector>

namespace platform {

namespace {

// Splits at every backslash and keeps empty parts. Two backslashes in a row give an empty part,
// and a trailing backslash gives an empty last part, which the constructor then refuses.
std::vector<std::string> splitAtBackslashes(std::string_view path)
{
    std::vector<std::string> parts;
    std::string part;
    for (char c : path) {
        if (c == '\\') {
            parts.push_back(part);
            part.clear();
        } else {
            part += c;
        }
    }
    parts.push_back(part);
    return parts;
}

std::unique_ptr<QSettings> openSettings(const std::string& organisation, const std::string& application)
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return std::make_unique<QSettings>(QString::fromStdString(organisation), QString::fromStdString(application));
#else
    // The file QSettings(organisation, application) would use, but with the config folder read
    // now: QSettings notes that folder once per process.
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return std::make_unique<QSettings>(folder + QLatin1Char('/') + QString::fromStdString(organisation)
                                           + QLatin1Char('/') + QString::fromStdString(application)
                                           + QStringLiteral(".conf"),
                                       QSettings::IniFormat);
#endif
}

QString valueKey(const std::string& group, std::string_view name)
{
    const QString value = QString::fromUtf8(name.data(), static_cast<qsizetype>(name.size()));
    // The name is read as UTF-8, and with no group the name alone is the key.
    return group.empty() ? value : QString::fromStdString(group) + QLatin1Char('/') + value;
}

} // namespace

RegistryKey::RegistryKey(std::string_view path)
{
    const std::vector<std::string> parts = splitAtBackslashes(path);
    // For example, Software\Club\Ledger\Forms is accepted, while Software\Club is refused. A slash
    // is refused in any part because QSettings would take it as a group separator.
    bool valid = parts.size() >= 3 && parts[0] == "Software";
    for (const std::string& part : parts)
        valid = valid && !part.empty() && part.find('/') == std::string::npos;
    if (!valid)
        throw std::invalid_argument("not a settings key of the form Software\\<organisation>\\<application>: "
                                    + std::string(path));
    organisation_ = parts[1];
    application_ = parts[2];
    // Parts from the fourth on are joined with slashes, QSettings' group separator.
    for (std::size_t i = 3; i < parts.size(); ++i)
        group_ += (group_.empty() ? "" : "/") + parts[i];
}

std::optional<std::int32_t> RegistryKey::readInteger(std::string_view name) const
{
    const auto settings = openSettings(organisation_, application_);
    const QVariant value = settings->value(valueKey(group_, name));
    // A value that was never stored gives nullopt.
    if (!value.isValid())
        return std::nullopt;
    bool isNumber = false;
    // The value is read through its text, so a number stored as an integer or as a string reads
    // alike, and surrounding spaces are ignored. Text that is no number, or a number outside the
    // 32-bit range such as 3000000000, gives nullopt.
    const qlonglong number = value.toString().trimmed().toLongLong(&isNumber);
    if (!isNumber || number < std::numeric_limits<std::int32_t>::min()
        || number > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(number);
}

void RegistryKey::writeInteger(std::string_view name, std::int32_t value) const
{
    const auto settings = openSettings(organisation_, application_);
    settings->setValue(valueKey(group_, name), value);
    // sync writes the change now, so status reports a failure before this QSettings is discarded.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        throw SettingsError("Failed to set data for '" + std::string(name) + "'");
}

} // namespace platform
