#include "resultsend/FieldCheck.h"

#include "platform/text/ControlCharacters.h"
#include "platform/text/Cp1252.h"

#include <array>
#include <utility>

namespace resultsend {

std::string missingFieldsList(const SenderSettings& entries, std::string_view raceFile)
{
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

// The entries with the labels that name them, in the order of the form; for SenderSettings and
// ShownEntries alike.
template <class Entries>
auto inFormOrder(const Entries& entries)
{
    using Text = decltype(entries.smtpServer);
    return std::array<std::pair<const Text&, std::string_view>, 6>{{
        {entries.smtpServer, "SMTP-server"},
        {entries.accountName, "Accountnaam"},
        {entries.serverPort, "Serverpoort"},
        {entries.password, "Wachtwoord"},
        {entries.senderName, "Naam"},
        {entries.senderAddress, "Emailadres verzender"},
    }};
}

} // namespace

std::string_view fieldWithControlCharacter(const SenderSettings& entries)
{
    for (const auto& [text, label] : inFormOrder(entries)) {
        if (platform::holdsControlCharacter(text))
            return label;
    }
    return {};
}

QString refusedEntry(const ShownEntries& entries)
{
    for (const auto& [text, label] : inFormOrder(entries)) {
        if (QString refusal = platform::entryRefusal(platform::fromCp1252(label), text); !refusal.isEmpty())
            return refusal;
    }
    return {};
}

} // namespace resultsend
