// Construction and destruction of the client, its state with the change notice, the readiness
// check, the first-error rule, the property setters and the forwarders to the user's handlers.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/net/AsyncSocket.h"
#include "resultsend/SmtpProt/HiddenWindow.h"

namespace smtp {

TCustomSmtpClient::TCustomSmtpClient()
    : socket_(std::make_unique<platform::net::TAsyncSocket>()),
      hiddenWindow_(std::make_unique<HiddenWindow>([this](TMessage& message) { WndProc(message); }))
{
    socket_->OnSessionClosed = [this](std::uint16_t error) { SocketSessionClosed(error); };
}

TCustomSmtpClient::~TCustomSmtpClient()
{
    // The socket goes first, silently, so that no event reaches a client half torn down; the
    // hidden window takes its undelivered completion messages with it.
    socket_.reset();
    headerLines_.reset();
    hiddenWindow_.reset();
}

void TCustomSmtpClient::CheckReady()
{
    if (state_ != smtpReady && state_ != smtpInternalReady)
        throw SmtpException("SMTP component not ready");
}

void TCustomSmtpClient::CheckCanSend()
{
    CheckReady();
    if (!connected_)
        throw SmtpException("SMTP component not connected");
}

void TCustomSmtpClient::StateChange(TSmtpState NewState, Notify notify)
{
    if (NewState == state_)
        return;
    state_ = NewState;
    if (notify == Notify::Yes)
        TriggerStateChange();
}

void TCustomSmtpClient::TriggerStateChange()
{
    if (OnStateChange)
        OnStateChange(*this);
}

void TCustomSmtpClient::TriggerDisplay(const std::string& Msg)
{
    if (OnDisplay)
        OnDisplay(*this, Msg);
}

void TCustomSmtpClient::TriggerCommand(const std::string& Msg)
{
    if (OnCommand)
        OnCommand(*this, Msg);
}

void TCustomSmtpClient::TriggerResponse(const std::string& Msg)
{
    if (OnResponse)
        OnResponse(*this, Msg);
}

void TCustomSmtpClient::TriggerSessionConnected(std::uint16_t Error)
{
    if (OnSessionConnected)
        OnSessionConnected(*this, Error);
}

void TCustomSmtpClient::TriggerSessionClosed(std::uint16_t Error)
{
    if (OnSessionClosed)
        OnSessionClosed(*this, Error);
}

void TCustomSmtpClient::DisplayLastResponse() { TriggerDisplay("< " + lastResponse_); }

void TCustomSmtpClient::SetErrorMessage()
{
    if (errorMessage_.empty())
        errorMessage_ = lastResponse_;
}

void TCustomSmtpClient::ClearErrorMessage() { errorMessage_.clear(); }

void TCustomSmtpClient::SetContentType(TSmtpContentType Value)
{
    if (Value == contentType_)
        return;
    contentType_ = Value;
    contentTypeText_ = Value == smtpPlainText ? "text/plain" : "text/html";
}

namespace {
void copyLines(platform::StringList& target, const platform::StringList* source)
{
    target.clear();
    if (source == nullptr)
        return;
    for (const std::string_view line : *source)
        target.add(line);
}
} // namespace

void TCustomSmtpClient::SetRcptName(const platform::StringList* Value)
{
    // Copied first: assigning the client's own list to itself keeps its lines.
    const platform::StringList copy = Value != nullptr ? *Value : platform::StringList();
    copyLines(rcptName_, &copy);
}

void TCustomSmtpClient::SetMailMessage(const platform::StringList* Value)
{
    const platform::StringList copy = Value != nullptr ? *Value : platform::StringList();
    copyLines(mailMessage_, &copy);
}

} // namespace smtp
