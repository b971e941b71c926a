#pragma once
// The settings file "Pellora.cfg": the entries of the sender's first tab, one value a line, in a
// fixed order, no keys.
//
//   1 outgoing mail server   2 account name   3 sender's name   4 sender's e-mail address
//   5 server port            6 "1" when a login is required, else "0"
//   7 the password, in the protected form of the per-user secret store; empty without one
//
// Exactly seven lines are written. Reading takes the lines that are there, ignores those after
// the seventh, checks the login box only for a line 6 that is exactly "1", and takes a line 7
// that is not in the protected form as the plain password (the next save protects it).

#include "platform/crypto/SecretStore.h"
#include "platform/text/StringList.h"

#include <optional>
#include <string>
#include <string_view>

namespace resultsend {

inline constexpr std::string_view kSettingsFileName = "Pellora.cfg";

// What the user enters on the first tab; text as bytes in Windows-1252.
struct SenderSettings {
    std::string smtpServer;
    std::string accountName;
    std::string senderName;
    std::string senderAddress;
    std::string serverPort;
    bool authenticationRequired = false;
    std::string password;

    SenderSettings() = default;
    SenderSettings(const SenderSettings&) = default;
    SenderSettings(SenderSettings&&) = default;
    SenderSettings& operator=(const SenderSettings&) = default;
    SenderSettings& operator=(SenderSettings&&) = default;
    // Wipes the password's memory (sodium_memzero) before it is freed, also what a move left in it.
    ~SenderSettings();
};

struct StoredSettings {
    SenderSettings settings;
    // A protected line 7 that could not be turned back into the password (the key file is lost
    // or refused, or the file is another user's): the line as read, the password left empty.
    std::optional<std::string> unreadablePassword;
    // Why the key to that line was refused (a key file others may read, ...), for the user to
    // mend; empty when there is nothing to mend.
    std::string passwordProblem;
};

// The settings in `lines` (the lines of the file as loaded; fewer than seven leave the rest empty).
StoredSettings settingsFromLines(const platform::StringList& lines, platform::crypto::SecretStore& secrets);

// The seven lines of `settings`, the password protected (an empty one stays an empty line and
// needs no key). When the password is empty and
// `unreadablePassword` holds a line, line 7 is that line unchanged, so that a password which could
// not be read this time is not lost by saving. Raises SecretStoreError when the password cannot be
// protected (nothing is then written in the clear). The entries are those that the field check
// passed (refusedEntry, resultsend/FieldCheck.h): a line end in one would split its line and move
// the password off line 7.
platform::StringList settingsLines(const SenderSettings& settings, platform::crypto::SecretStore& secrets,
                                   const std::optional<std::string>& unreadablePassword = std::nullopt);

} // namespace resultsend
