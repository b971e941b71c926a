/*
 * Copies the checked entries and the mail's fixed parts into the window's SMTP client. The window
 * calls the connection part before the open request and the message part before the mail request.
 */
#include "resultsend/MailProperties.h"

#include "resultsend/CentreAddresses.h"

namespace resultsend {

void setConnectionProperties(smtp::TSmtpCli& client, const SenderSettings& entries)
{
    const bool login = entries.authenticationRequired;
    client.Host = entries.smtpServer;
    // Each property is assigned on every send, so nothing from an earlier send on the same client
    // is left behind.
    client.AuthType = login ? smtp::smtpAuthLogin : smtp::smtpAuthNone;
    client.SignOn = entries.accountName;
    client.Username = entries.accountName;
    client.Port = login && !entries.serverPort.empty() ? entries.serverPort : "smtp";
    // Without login the password is cleared rather than left as it was.
    client.Password = login ? entries.password : std::string();
}

void setMessageProperties(smtp::TSmtpCli& client, const SenderSettings& entries, std::string_view raceFile,
                          std::string_view version)
{
    // The same client is filled again for every send; without these clears, a second send would
    // list the recipients, the text and the attachment twice.
    client.RcptName().clear();
    client.RcptName().add(std::string(kCentreFirstAddress));
    client.RcptName().add(std::string(kCentreSecondAddress));
    client.HdrFrom = entries.senderAddress;
    client.HdrTo = std::string(kCentreFirstAddress);
    client.HdrSubject = std::string(kMailSubject);
    client.FromName = entries.senderAddress;
    client.MailMessage().clear();
    client.MailMessage().add("Inzending via Pellora versie " + std::string(version));
    client.MailMessage().add("");
    client.EmailFiles().clear();
    client.EmailFiles().add(std::string(raceFile));
}

} // namespace resultsend
