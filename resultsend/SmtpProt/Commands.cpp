// The single commands that identify and address a session: HELO, EHLO, AUTH with LOGIN, PLAIN
// and CRAM-MD5, VRFY, MAIL FROM, RSET and RCPT TO, with their continuations.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/crypto/CramMd5.h"
#include "platform/net/AsyncSocket.h"
#include "resultsend/SmtpProt/Base64.h"
#include "resultsend/SmtpProt/Trim.h"

namespace smtp {

namespace {

// What the trace shows in place of a line that carries credentials in decodable form.
const std::string kMask = "********";

// An address already in brackets (a "<" and a ">" anywhere) is sent as given, trimmed; any other
// text is trimmed and put in brackets.
std::string addressCommand(const std::string& prefix, const std::string& address)
{
    if (address.find('<') != std::string::npos && address.find('>') != std::string::npos)
        return prefix + trimControls(address);
    return prefix + "<" + trimControls(address) + ">";
}

} // namespace

std::string TCustomSmtpClient::greetingName() const
{
    return SignOn.empty() ? platform::net::LocalHostName() : SignOn;
}

void TCustomSmtpClient::Helo()
{
    currentFunction_ = smtpFctHelo;
    if (refuseUnsendableValues(smtpHelo, smtpFctHelo))
        return;
    ExecAsync(smtpHelo, "HELO " + greetingName(), {250}, nullptr);
}

void TCustomSmtpClient::Ehlo()
{
    currentFunction_ = smtpFctEhlo;
    if (refuseUnsendableValues(smtpEhlo, smtpFctEhlo))
        return;
    ExecAsync(smtpEhlo, "EHLO " + greetingName(), {250}, &TCustomSmtpClient::EhloNext);
}

void TCustomSmtpClient::EhloNext()
{
    // Closed already: the close has completed the request.
    if (!connected_)
        return;
    if (requestResult_ == 0)
        esmtp_ = true;
    TriggerRequestDone(static_cast<std::uint16_t>(requestResult_));
}

void TCustomSmtpClient::Auth()
{
    if (!esmtp_) {
        refuseRequest(smtpAuth, "500 ESMTP not supported.");
        return;
    }
    currentFunction_ = smtpFctAuth;
    if (refuseUnsendableValues(smtpAuth, smtpFctAuth))
        return;
    switch (AuthType) {
    case smtpAuthNone:
        refuseRequest(smtpAuth, "500 No Authorization Type Selected.");
        return;
    case smtpAuthPlain: {
        // RFC 4616: the identity to act as, the login name, the password.
        const std::string& identity = FromName.empty() ? Username : FromName;
        std::string credentials = identity;
        credentials += '\0';
        credentials += Username;
        credentials += '\0';
        credentials += Password;
        ExecAsync(smtpAuth, "AUTH PLAIN " + EncodeBase64Text(credentials), {235}, nullptr, "AUTH PLAIN " + kMask);
        return;
    }
    case smtpAuthLogin:
        ExecAsync(smtpAuth, "AUTH LOGIN", {334}, &TCustomSmtpClient::AuthNextLogin);
        return;
    case smtpAuthCramMD5:
        ExecAsync(smtpAuth, "AUTH CRAM-MD5", {334}, &TCustomSmtpClient::AuthNextCramMD5);
        return;
    }
}

void TCustomSmtpClient::AuthNextLogin()
{
    if (requestResult_ != 0) {
        TriggerRequestDone(static_cast<std::uint16_t>(requestResult_));
        return;
    }
    StateChange(smtpInternalReady, Notify::No);
    ExecAsync(smtpAuth, EncodeBase64Text(Username), {334}, &TCustomSmtpClient::AuthNextLoginNext, kMask);
}

void TCustomSmtpClient::AuthNextLoginNext()
{
    if (requestResult_ != 0) {
        TriggerRequestDone(static_cast<std::uint16_t>(requestResult_));
        return;
    }
    StateChange(smtpInternalReady, Notify::No);
    ExecAsync(smtpAuth, EncodeBase64Text(Password), {235}, nullptr, kMask);
}

void TCustomSmtpClient::AuthNextCramMD5()
{
    if (requestResult_ != 0) {
        TriggerRequestDone(static_cast<std::uint16_t>(requestResult_));
        return;
    }
    if (lastResponse_.size() < 5) {
        fail({.response = "500 Malformed MD5 Challege: " + lastResponse_, .localStatus = false});
        return;
    }
    const std::string challenge = DecodeBase64Text(std::string_view(lastResponse_).substr(4));
    const std::string response = platform::crypto::cramMd5Response(Username, Password, challenge);
    StateChange(smtpInternalReady, Notify::No);
    ExecAsync(smtpAuth, EncodeBase64Text(response), {235}, nullptr);
}

void TCustomSmtpClient::Vrfy()
{
    currentFunction_ = smtpFctVrfy;
    if (refuseUnsendableValues(smtpVrfy, smtpFctVrfy))
        return;
    ExecAsync(smtpVrfy, "VRFY " + HdrTo, {250}, nullptr);
}

void TCustomSmtpClient::MailFrom()
{
    currentFunction_ = smtpFctMailFrom;
    if (refuseUnsendableValues(smtpMailFrom, smtpFctMailFrom))
        return;
    ExecAsync(smtpMailFrom, addressCommand("MAIL FROM:", FromName), {250}, nullptr);
}

void TCustomSmtpClient::Rset()
{
    currentFunction_ = smtpFctRset;
    ExecAsync(smtpRset, "RSET", {250}, nullptr);
}

void TCustomSmtpClient::RcptTo()
{
    if (rcptName_.empty())
        throw SmtpException("RcptName list is empty");
    currentFunction_ = smtpFctRcptTo;
    if (refuseUnsendableValues(smtpRcptTo, smtpFctRcptTo))
        return;
    itemIndex_ = -1;
    RcptToNext();
}

void TCustomSmtpClient::RcptToNext()
{
    ++itemIndex_;
    const auto index = static_cast<std::size_t>(itemIndex_);
    // Every recipient is tried; the reply to the last one decides the request.
    const TSmtpNextProc next = index + 1 < rcptName_.count() ? &TCustomSmtpClient::RcptToDone : nullptr;
    currentFunction_ = smtpFctRcptTo;
    ExecAsync(smtpRcptTo, addressCommand("RCPT TO:", std::string(rcptName_[index])), {250, 251}, next);
}

void TCustomSmtpClient::RcptToDone()
{
    StateChange(smtpInternalReady, Notify::No);
    RcptToNext();
}

} // namespace smtp
