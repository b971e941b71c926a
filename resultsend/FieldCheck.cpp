/*
 * Checks the result sender's settings. missingFieldsList names the required fields left empty,
 * refusedEntry tests the entries as the form shows them for characters that cannot be stored, and
 * inCodePage turns those entries into Windows-1252 bytes.
 */
#include "resultsend/FieldCheck.h"

#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"

#include <array>
#include <utility>

namespace resultsend {

std::string missingFieldsList(const SenderSettings& entries, std::string_view raceFile)
{
    // Port and password are not among the required fields, but the race file name is.
    const std::pair<std::string_view, std::string_view> fields[] = {
        {entries.smtpServer, "- SMTP-server"},
        {entries.accountName, "- Accountnaam"},
        {entries.senderName, "- Naam"},
        {entries.senderAddress, "- Emailadres verzender"},
        {raceFile, "- Bestandsnaam"},
    };
    std::string list;
    for (const auto& [text, label] : fields) {
        if (text.empty()) {
            // Each label is preceded by a CR, so the list is empty when nothing is missing and
            // otherwise starts with a CR.
            list += '\r';
            list += label;
        }
    }
    return list;
}

std::string missingFieldsMessage(std::string_view list)
{
    return "De volgende velden zijn nog niet ingevuld: \r" + std::string(list);
}

namespace {

// The entries with the labels that name them, in the order of the form.
auto inFormOrder(const ShownEntries& entries)
{
    return std::array<std::pair<const QString&, std::string_view>, 6>{{
        {entries.smtpServer, "SMTP-server"},
        {entries.accountName, "Accountnaam"},
        {entries.serverPort, "Serverpoort"},
        {entries.password, "Wachtwoord"},
        {entries.senderName, "Naam"},
        {entries.senderAddress, "Emailadres verzender"},
    }};
}

} // namespace

QString refusedEntry(const ShownEntries& entries)
{
    for (const auto& [text, label] : inFormOrder(entries)) {
        // The labels are plain ASCII, so fromCp1252 gives them unchanged; the first refused entry
        // in form order wins.
        if (QString refusal = platform::entryRefusal(platform::fromCp1252(label), text); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

SenderSettings inCodePage(const ShownEntries& entries)
{
    SenderSettings settings;
    settings.smtpServer = platform::toCp1252(entries.smtpServer);
    settings.accountName = platform::toCp1252(entries.accountName);
    settings.senderName = platform::toCp1252(entries.senderName);
    settings.senderAddress = platform::toCp1252(entries.senderAddress);
    settings.serverPort = platform::toCp1252(entries.serverPort);
    settings.authenticationRequired = entries.authenticationRequired;
    // toCp1252 turns a character the code page lacks into '?'; refusedEntry would have reported
    // any such character in these six entries.
    settings.password = platform::toCp1252(entries.password);
    return settings;
}

} // namespace resultsend
