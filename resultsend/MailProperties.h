#pragma once
// What the sender puts into its SMTP client: the connection and login for the open request, and
// the recipients, header, text and attachment of the message.

#include "resultsend/SenderSettings.h"
#include "resultsend/SmtpProt/SmtpProt.h"

#include <string_view>

namespace resultsend {

inline constexpr std::string_view kMailSubject = "Inzending auto-uitslag Welmor";

// Host, AuthType, SignOn, Username, Port and Password, in this order. The account name is also the
// greeting name of HELO/EHLO. Without "login required" the port is "smtp" and the password empty
// whatever the fields hold; with it, the port field's text unchanged unless it is empty.
void setConnectionProperties(smtp::TSmtpCli& client, const SenderSettings& entries);

// The two centre addresses as recipients (the first also as "To:"), the sender's address as
// "From:" and envelope sender, the subject, the text "Inzending via Pellora versie <version>" and
// an empty line, and `raceFile` as the only attachment. The client's own lists are cleared and
// filled; the file is not looked at here.
void setMessageProperties(smtp::TSmtpCli& client, const SenderSettings& entries, std::string_view raceFile,
                          std::string_view version);

} // namespace resultsend
