#pragma once
// The check before a send or a save: the five fields that must hold at least one character (a
// blank counts), listed in a fixed order when they are empty, and no entry that holds a line end
// or another control character, or a character that Windows-1252 lacks.

#include "resultsend/SenderSettings.h"

#include <QString>

#include <string>
#include <string_view>

namespace resultsend {

inline constexpr std::string_view kMissingFieldsTitle = "Inzending niet compleet!";

// For each empty required field, in the order SMTP server, account name, sender's name, sender's
// address, race file: a CR and the field's label ("- SMTP-server", ...). Empty when all are filled.
std::string missingFieldsList(const SenderSettings& entries, std::string_view raceFile);

// The text of the box that shows the list; the lines are separated by lone CRs.
std::string missingFieldsMessage(std::string_view list);

inline constexpr std::string_view kInvalidCharacterTitle = "Ongeldig teken";

// The entries of the first tab as the form holds them, composed as typed
// (platform::typedText), before they become Windows-1252.
struct ShownEntries {
    QString smtpServer;
    QString accountName;
    QString serverPort;
    QString password;
    QString senderName;
    QString senderAddress;
    bool authenticationRequired = false;
};

// The refusal (platform::entryRefusal) of the first entry, in the order of the form (SMTP server,
// account name, port, password, sender's name, sender's address), that holds a control
// character, which would break its line of the settings file or the SMTP command it goes into,
// or a character that Windows-1252 lacks, which the settings file and the SMTP session would get
// as "?". Empty when none does. The one check of the entries before they are saved or sent.
QString refusedEntry(const ShownEntries& entries);

// The entries in Windows-1252, as they are saved and sent: for entries that refusedEntry passes.
SenderSettings inCodePage(const ShownEntries& entries);

} // namespace resultsend
