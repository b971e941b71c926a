// The request engine: session opening (lookup, connection, greeting), one command at a time
// with its accepted codes and continuation, the reply reader, the sequences Open and Mail,
// Quit and Abort, and the one completion of every request.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/net/AsyncSocket.h"
#include "resultsend/SmtpProt/ExceptionText.h"
#include "resultsend/SmtpProt/HiddenWindow.h"

namespace smtp {

using platform::net::SocketErrorDesc;
using platform::net::WSAEINTR;

namespace {

std::string winsockText(int error)
{
    return "500 " + SocketErrorDesc(error) + " (Winsock error #" + std::to_string(error) + ")";
}

// The message bytes queued in one data-sent event before the socket gets to send them.
constexpr std::size_t kDataBlockSize = 64 * 1024;

// The low 16 bits, as the completion message carries them.
std::uint16_t low16(int value) { return static_cast<std::uint16_t>(value & 0xFFFF); }

} // namespace

// ---- completion ---------------------------------------------------------------------------

void TCustomSmtpClient::TriggerRequestDone(std::uint16_t Error)
{
    if (requestDone_)
        return;
    requestDone_ = true;
    if (sequenceContinuation_ != nullptr) {
        if (state_ != smtpAbort)
            StateChange(smtpInternalReady);
        runSequenceContinuation();
        return;
    }
    StateChange(smtpReady);
    highLevel_ = false;
    postRequestDone(Error);
}

void TCustomSmtpClient::fail(Failure failure)
{
    lastResponse_ = std::move(failure.response);
    if (failure.localStatus)
        statusCode_ = 500;
    requestResult_ = failure.result;
    SetErrorMessage();
    switch (failure.ending) {
    case Ending::Now:
        TriggerRequestDone(failure.reported);
        break;
    case Ending::ByCaller:
        break;
    case Ending::ThroughClose:
        socket_->Close();
        break;
    case Ending::ThroughAbort:
        socket_->OnDataSent = nullptr;
        socket_->Abort();
        break;
    case Ending::Sequence:
        pendingFunctions_ = {};
        if (highLevelResult_ == 0)
            highLevelResult_ = failure.result;
        sequenceContinuation_ = nullptr;
        requestDone_ = false;
        TriggerRequestDone(low16(highLevelResult_));
        break;
    }
}

void TCustomSmtpClient::refuseRequest(TSmtpRequest RqType, const std::string& text)
{
    CheckReady();
    if (!highLevel_)
        requestType_ = RqType;
    requestDone_ = false;
    fail({.response = text, .localStatus = false});
}

void TCustomSmtpClient::postRequestDone(std::uint16_t Error)
{
    TMessage message;
    message.Msg = WM_SMTP_REQUEST_DONE;
    message.WParam = 0;
    message.LParam = Error;
    hiddenWindow_->post(message);
}

void TCustomSmtpClient::WndProc(TMessage& Msg)
{
    if (Msg.Msg == WM_SMTP_REQUEST_DONE)
        WMSmtpRequestDone(Msg);
    else
        Msg.Result = 0;
}

void TCustomSmtpClient::WMSmtpRequestDone(TMessage& Msg)
{
    // The request type of the moment the message is handled, not of the moment it was posted.
    if (OnRequestDone)
        OnRequestDone(*this, requestType_, low16(static_cast<int>(Msg.LParam)));
}

// ---- one command ----------------------------------------------------------------------------

void TCustomSmtpClient::ExecAsync(TSmtpRequest RqType, const std::string& Cmd, std::initializer_list<int> OkResponses,
                                  TSmtpNextProc Next, const std::optional<std::string>& Trace)
{
    CheckCanSend();
    if (!highLevel_)
        requestType_ = RqType;
    std::size_t count = 0;
    for (int code : OkResponses) {
        if (count + 1 >= okResponses_.size())
            break;
        okResponses_[count++] = code;
    }
    okResponses_[count] = 0;
    requestDone_ = false;
    replyHandler_ = &TCustomSmtpClient::NextExecAsync;
    replyContinuation_ = Next;
    StateChange(smtpWaitingResponse);
    SendCommand(Cmd, Trace ? *Trace : Cmd);
}

void TCustomSmtpClient::SendCommand(const std::string& Cmd, const std::string& Trace)
{
    TriggerCommand(Trace);
    TriggerDisplay("> " + Trace);
    if (socket_->State() == platform::net::wsConnected)
        socket_->SendStr(Cmd + "\r\n");
}

void TCustomSmtpClient::NextExecAsync()
{
    if (!readFinalReply())
        return;
    judgeFinalReply();
    if (replyContinuation_ != nullptr) {
        const TSmtpNextProc next = replyContinuation_;
        (this->*next)();
        return;
    }
    // QUIT outside a sequence completes when the server closes, whatever it answered.
    if (requestType_ == smtpQuit && connected_)
        return;
    TriggerRequestDone(low16(requestResult_));
}

void TCustomSmtpClient::judgeFinalReply()
{
    if (okResponses_[0] == 0) {
        // Without accepted codes every reply below 500 counts as success.
        requestResult_ = statusCode_ < 500 ? 0 : statusCode_;
        if (requestResult_ != 0)
            SetErrorMessage();
        return;
    }
    for (int code : okResponses_) {
        if (code == statusCode_) {
            requestResult_ = 0;
            return;
        }
        if (code == 0)
            break;
    }
    requestResult_ = statusCode_;
    SetErrorMessage();
}

// Shows the line and reads its code into the status code. False while the reply goes on.
bool TCustomSmtpClient::readFinalReply()
{
    DisplayLastResponse();
    const ReplyCode reply = ReadReplyCode(lastResponse_);
    statusCode_ = reply.code;
    if (reply.continues)
        return false;
    if (!isReplyCode(statusCode_))
        replyWithoutCode();
    return true;
}

// A final line without a usable code would read as 0, which matches no accepted code and yet
// reports as success; it fails as a local error instead.
void TCustomSmtpClient::replyWithoutCode()
{
    fail({.response = "500 Reply without a valid code: " + lastResponse_, .ending = Ending::ByCaller});
}

// ---- the reply reader -------------------------------------------------------------------------

void TCustomSmtpClient::SocketDataAvailable(std::uint16_t Error)
{
    const auto space = receiveBuffer_.freeSpace();
    const int n = socket_->Receive(space.data(), static_cast<int>(space.size()));
    if (n <= 0)
        return;
    receiveBuffer_.commit(static_cast<std::size_t>(n));
    while (!receiveBuffer_.empty()) {
        std::optional<std::string> line = receiveBuffer_.takeLine();
        if (!line) {
            if (receiveBuffer_.full())
                replyLineTooLong();
            return;
        }
        lastResponse_ = std::move(*line);
        TriggerResponse(lastResponse_);
        switch (state_) {
        case smtpWaitingBanner: {
            bool stop = false;
            handleGreetingLine(Error, stop);
            if (stop)
                return;
            break;
        }
        case smtpWaitingResponse:
            (this->*replyHandler_)();
            break;
        default:
            // A line that arrives while no request waits is shown and changes nothing.
            DisplayLastResponse();
            break;
        }
    }
}

void TCustomSmtpClient::handleGreetingLine(std::uint16_t Error, bool& stop)
{
    if (!readFinalReply())
        return;
    if (statusCode_ != 220) {
        // The greeting line stays the response and its code the status; the close completes
        // the request.
        fail({.response = lastResponse_, .result = statusCode_, .ending = Ending::ThroughClose, .localStatus = false});
        stop = true;
        return;
    }
    StateChange(smtpConnected);
    TriggerSessionConnected(Error);
    TriggerRequestDone(0);
}

// A line that fills the whole buffer without CR LF can never be taken: rather than wait for
// an abort, the request fails and the connection is closed, which completes it.
void TCustomSmtpClient::replyLineTooLong()
{
    receiveBuffer_.clear();
    fail({.response = "500 Reply line too long: no CR LF within " + std::to_string(ReplyLineBuffer::kCapacity) + " bytes",
          .ending = Ending::ThroughClose});
}

// ---- session ------------------------------------------------------------------------------------

void TCustomSmtpClient::Connect()
{
    CheckReady();
    if (connected_)
        throw SmtpException("SMTP component already connected");
    if (!highLevel_)
        requestType_ = smtpConnect;
    requestDone_ = false;
    receiveBuffer_.clear();
    requestResult_ = 0;
    esmtp_ = false;
    if (refuseUnsendableValues(smtpConnect, smtpFctConnect))
        return;
    StateChange(smtpDnsLookup);
    socket_->OnDataSent = nullptr;
    socket_->OnDnsLookupDone = [this](std::uint16_t error) { SocketDnsLookupDone(error); };
    socket_->DnsLookup(Host);
}

void TCustomSmtpClient::SocketDnsLookupDone(std::uint16_t Error)
{
    if (Error != 0) {
        fail({.response = winsockText(Error), .result = Error, .reported = Error});
        return;
    }
    socket_->Addr = socket_->DnsResult();
    socket_->LocalAddr = LocalAddr;
    socket_->Proto = "tcp";
    socket_->Port = Port;
    socket_->OnSessionConnected = [this](std::uint16_t error) { SocketSessionConnected(error); };
    socket_->OnDataAvailable = [this](std::uint16_t error) { SocketDataAvailable(error); };
    StateChange(smtpConnecting);
    try {
        socket_->Connect();
    } catch (const std::exception& e) {
        // The socket's error number when a system call failed; 500 when nothing failed there
        // (an unknown service name), so that the failure never reads as success.
        const int error = socket_->LastError();
        fail({.response = "500 " + describeException(e), .reported = error != 0 ? low16(error) : std::uint16_t(500)});
    }
}

void TCustomSmtpClient::SocketSessionConnected(std::uint16_t Error)
{
    if (Error == 0) {
        connected_ = true;
        // OnSessionConnected waits for the 220 greeting.
        StateChange(smtpWaitingBanner);
        return;
    }
    connected_ = false;
    fail({.response = winsockText(Error), .reported = Error});
    socket_->Close();
    StateChange(smtpReady);
}

void TCustomSmtpClient::SocketSessionClosed(std::uint16_t Error)
{
    connected_ = false;
    TriggerSessionClosed(Error);
    if (!requestDone_ && requestType_ != smtpQuit && requestResult_ == 0)
        connectionLost();
    TriggerRequestDone(requestType_ == smtpQuit ? 0 : WSAEINTR);
}

// A close while a request waits fails that request, so that a sequence does not go on over the
// closed connection and the blocking client does not count it as a success. A code already in
// the request result (a refused greeting) stays.
void TCustomSmtpClient::connectionLost()
{
    // An abort leaves the texts as they are; the sequence runner records it as 426.
    if (state_ == smtpAbort) {
        requestResult_ = WSAEINTR;
        return;
    }
    fail({.response = "500 Connection closed by the server (Winsock error #" + std::to_string(WSAEINTR) + ")",
          .result = WSAEINTR, .ending = Ending::ByCaller});
}

// One data-sent event carries a block of message lines: each line is produced as before, one
// DataNext at a time, until the block is full, the message has ended (the "." is on its way) or
// the transfer has stopped (an abort, a close, a failure). The socket sends the block as one.
void TCustomSmtpClient::SocketDataSent(std::uint16_t /*Error*/)
{
    blockBytes_ = 0;
    do {
        StateChange(smtpInternalReady, Notify::No);
        DataNext();
    } while (blockBytes_ < kDataBlockSize && state_ == smtpInternalReady && connected_ && socket_->OnDataSent);
}

void TCustomSmtpClient::Quit()
{
    CheckReady();
    currentFunction_ = smtpFctQuit;
    if (connected_) {
        ExecAsync(smtpQuit, "QUIT", {221}, nullptr);
        return;
    }
    requestType_ = smtpQuit;
    requestDone_ = false;
    TriggerRequestDone(0);
}

void TCustomSmtpClient::Abort()
{
    StateChange(smtpAbort);
    socket_->CancelDnsLookup();
    socket_->Abort();
    StateChange(smtpReady);
}

// ---- sequences -----------------------------------------------------------------------------------

void TCustomSmtpClient::Open()
{
    if (AuthType == smtpAuthNone)
        HighLevelAsync(smtpOpen, {smtpFctHelo, smtpFctConnect});
    else
        HighLevelAsync(smtpOpen, {smtpFctConnect, smtpFctEhlo, smtpFctAuth});
}

void TCustomSmtpClient::Mail() { HighLevelAsync(smtpMail, {smtpFctMailFrom, smtpFctRcptTo, smtpFctData}); }

void TCustomSmtpClient::HighLevelAsync(TSmtpRequest RqType, TSmtpFctSet Fcts)
{
    if (connected_ && Fcts.contains(smtpFctConnect))
        throw SmtpException("SMTP component already connected");
    CheckReady();
    requestType_ = RqType;
    requestResult_ = 0;
    pendingFunctions_ = Fcts;
    currentFunction_ = smtpFctNone;
    highLevelResult_ = 0;
    highLevel_ = true;
    lastResponse_.clear();
    errorMessage_.clear();
    // The first step's exception reaches the caller of Open or Mail.
    DoHighLevelAsync();
}

void TCustomSmtpClient::DoHighLevelAsync()
{
    const bool aborted = state_ == smtpAbort;
    if (aborted) {
        pendingFunctions_ = {};
        highLevelResult_ = 426;
        requestResult_ = 426;
        errorMessage_ = "426 Operation aborted.";
    }
    sequenceContinuation_ = &TCustomSmtpClient::DoHighLevelAsync;
    if (requestResult_ != 0 && !aborted) {
        if (currentFunction_ == smtpFctEhlo && connected_) {
            // A refused EHLO is followed by HELO; the login is dropped. A connection that is
            // gone ends the sequence instead, with the close's code.
            pendingFunctions_ = {smtpFctHelo};
        } else {
            highLevelResult_ = requestResult_;
            const bool quitStillDue = pendingFunctions_.contains(smtpFctQuit) && currentFunction_ != smtpFctQuit;
            pendingFunctions_ = quitStillDue ? TSmtpFctSet{smtpFctQuit} : TSmtpFctSet{};
        }
    }
    static constexpr std::pair<TSmtpFct, void (TCustomSmtpClient::*)()> kOrder[] = {
        {smtpFctConnect, &TCustomSmtpClient::Connect}, {smtpFctHelo, &TCustomSmtpClient::Helo},
        {smtpFctEhlo, &TCustomSmtpClient::Ehlo},       {smtpFctAuth, &TCustomSmtpClient::Auth},
        {smtpFctVrfy, &TCustomSmtpClient::Vrfy},       {smtpFctMailFrom, &TCustomSmtpClient::MailFrom},
        {smtpFctRcptTo, &TCustomSmtpClient::RcptTo},   {smtpFctData, &TCustomSmtpClient::Data},
        {smtpFctQuit, &TCustomSmtpClient::Quit},
    };
    for (const auto& [function, operation] : kOrder) {
        if (pendingFunctions_.contains(function)) {
            currentFunction_ = function;
            pendingFunctions_.erase(function);
            // Through the virtual slot, so that an override (TSmtpCli's Data) runs.
            (this->*operation)();
            return;
        }
    }
    pendingFunctions_ = {};
    sequenceContinuation_ = nullptr;
    requestDone_ = false;
    TriggerRequestDone(low16(highLevelResult_));
}

// A later step that raises would otherwise escape into the socket's event and leave the
// sequence without its completion; it fails the sequence with 500 instead.
void TCustomSmtpClient::runSequenceContinuation()
{
    try {
        const TSmtpNextProc next = sequenceContinuation_;
        (this->*next)();
    } catch (const std::exception& e) {
        fail({.response = "500 " + describeException(e), .ending = Ending::Sequence});
    }
}

} // namespace smtp
