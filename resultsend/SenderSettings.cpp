#include "resultsend/SenderSettings.h"

#include <sodium.h>

namespace resultsend {

namespace {

// Zeroes every byte the string holds, up to its capacity, and leaves it empty. Growing it to its
// capacity moves nothing, and makes all of its buffer its text.
void wipe(std::string& secret)
{
    // Resizing to the capacity reallocates nothing, so sodium_memzero also reaches old text that
    // lies past the current size.
    secret.resize(secret.capacity());
    sodium_memzero(secret.data(), secret.size());
    secret.clear();
}

} // namespace

SenderSettings::~SenderSettings() { wipe(password); }

StoredSettings settingsFromLines(const platform::StringList& lines, platform::crypto::SecretStore& secrets)
{
    StoredSettings stored;
    SenderSettings& s = stored.settings;
    std::string* const text[] = {&s.smtpServer, &s.accountName, &s.senderName, &s.senderAddress, &s.serverPort};
    for (std::size_t line = 0; line < std::size(text) && line < lines.count(); ++line)
        *text[line] = lines[line];
    s.authenticationRequired = lines.count() > 5 && lines[5] == "1";
    if (lines.count() > 6) {
        const std::string line7(lines[6]);
        if (!platform::crypto::SecretStore::isProtected(line7)) {
            s.password = line7;
        } else {
            try {
                // An empty result and a SecretStoreError both keep the raw line; only the error
                // also gives a problem text for the user.
                if (auto password = secrets.reveal(line7)) {
                    s.password = *password;
                    wipe(*password);
                } else {
                    stored.unreadablePassword = line7;
                }
            } catch (const platform::crypto::SecretStoreError& error) {
                stored.unreadablePassword = line7;
                stored.passwordProblem = error.what();
            }
        }
    }
    return stored;
}

platform::StringList settingsLines(const SenderSettings& settings, platform::crypto::SecretStore& secrets,
                                   const std::optional<std::string>& unreadablePassword)
{
    platform::StringList lines;
    lines.add(settings.smtpServer);
    lines.add(settings.accountName);
    lines.add(settings.senderName);
    lines.add(settings.senderAddress);
    lines.add(settings.serverPort);
    lines.add(settings.authenticationRequired ? "1" : "0");
    if (settings.password.empty() && unreadablePassword)
        lines.add(*unreadablePassword);
    else if (settings.password.empty())
        lines.add("");   // nothing to protect, so no key is needed
    else
        lines.add(secrets.protect(settings.password));
    return lines;
}

} // namespace resultsend
