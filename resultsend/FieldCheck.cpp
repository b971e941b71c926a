#include "resultsend/FieldCheck.h"

#include "platform/text/ControlCharacters.h"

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

std::string_view fieldWithControlCharacter(const SenderSettings& entries)
{
    const std::pair<std::string_view, std::string_view> fields[] = {
        {entries.smtpServer, "SMTP-server"},
        {entries.accountName, "Accountnaam"},
        {entries.serverPort, "Serverpoort"},
        {entries.password, "Wachtwoord"},
        {entries.senderName, "Naam"},
        {entries.senderAddress, "Emailadres verzender"},
    };
    for (const auto& [text, label] : fields) {
        if (platform::holdsControlCharacter(text))
            return label;
    }
    return {};
}

} // namespace resultsend
