// The values a request would send that hold CR, LF or NUL: the request is refused before its
// first byte, so that such a value can neither end a command or header line early nor add lines
// of the user's choosing.
#include "resultsend/SmtpProt/UnsendableValues.h"

#include "resultsend/SmtpProt/SmtpProt.h"
#include "resultsend/SmtpProt/Trim.h"

namespace smtp {

bool sendable(std::string_view value) { return value.find_first_of(std::string_view("\r\n\0", 3)) == std::string_view::npos; }

std::string unsendableRefusal(const std::string& value, std::string_view notSent)
{
    return "500 CR, LF or NUL in " + value + ": the " + std::string(notSent) + " is not sent";
}

std::string TCustomSmtpClient::unsendableValue(TSmtpFctSet steps) const
{
    if ((steps.contains(smtpFctHelo) || steps.contains(smtpFctEhlo)) && !sendable(greetingName()))
        return SignOn.empty() ? "the host name" : "SignOn";
    if (steps.contains(smtpFctAuth) && AuthType != smtpAuthNone) {
        if (!sendable(Username))
            return "Username";
        if (!sendable(Password))
            return "Password";
        // The identity of a PLAIN login, which stands untrimmed between NUL separators.
        if (AuthType == smtpAuthPlain && !sendable(FromName))
            return "FromName";
    }
    if (steps.contains(smtpFctVrfy) && !sendable(HdrTo))
        return "HdrTo";
    // The envelope addresses are sent trimmed: a line end around one is no part of the command.
    if (steps.contains(smtpFctMailFrom) && !sendable(trimControls(FromName)))
        return "FromName";
    if (steps.contains(smtpFctRcptTo)) {
        for (std::size_t i = 0; i < rcptName_.count(); ++i)
            if (!sendable(trimControls(std::string(rcptName_[i]))))
                return "RcptName line " + std::to_string(i + 1);
    }
    if (steps.contains(smtpFctData) && !OwnHeaders) {
        for (const PropertyLine& header : propertyHeaderLines())
            if (header.property != nullptr && !sendable(header.line))
                return header.property;
    }
    return {};
}

bool TCustomSmtpClient::refuseUnsendableValues(TSmtpRequest RqType, TSmtpFct step)
{
    if (step != smtpFctConnect)
        CheckCanSend();
    TSmtpFctSet steps = highLevel_ ? pendingFunctions_ : TSmtpFctSet{};
    steps.insert(step);
    const std::string value = unsendableValue(steps);
    if (value.empty())
        return false;
    refuseRequest(RqType, unsendableRefusal(value, "request"));
    return true;
}

} // namespace smtp
