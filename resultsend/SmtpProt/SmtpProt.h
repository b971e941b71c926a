#pragma once
// The SMTP client component: one session over an asynchronous socket, driven entirely from the
// Qt event loop of the thread that made it.
//
// Every request method returns at once. A request that cannot start raises SmtpException and
// reports nothing; a request that has started ends with exactly one OnRequestDone, delivered
// from the event loop after the client is back in smtpReady, so that the handler may start the
// next request at once. Protocol and socket failures are not raised but reported through
// OnRequestDone's ErrorCode, with the failing reply (or a text of the client's own beginning
// with "500 " or "426 ") in LastResponse and, when it is the first failure, ErrorMessage.
//
//   TCustomSmtpClient  the connection, request engine, commands, login, header and data transfer
//   TSmtpCli           MailMessage and the files of EmailFiles as a multipart/mixed message
//   TSyncSmtpCli       the requests run to their end, with a time limit
//
// The component uses Qt Core and Network only; it shows nothing to the user itself.

#include "platform/text/StringList.h"
#include "resultsend/SmtpProt/AttachFile.h"
#include "resultsend/SmtpProt/Base64FileLines.h"
#include "resultsend/SmtpProt/ReplyReader.h"
#include "resultsend/SmtpProt/SmtpTypes.h"

#include <QDateTime>

#include <array>
#include <chrono>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform::net {
class TAsyncSocket;
}

namespace smtp {

// The completion message of the hidden window: number 1025, wParam 0, lParam the error code.
struct TMessage {
    unsigned Msg = 0;
    std::uintptr_t WParam = 0;
    std::intptr_t LParam = 0;
    std::intptr_t Result = 0;
};
inline constexpr unsigned WM_SMTP_REQUEST_DONE = 1025;

class HiddenWindow;

class TCustomSmtpClient {
public:
    TCustomSmtpClient();
    virtual ~TCustomSmtpClient();
    TCustomSmtpClient(const TCustomSmtpClient&) = delete;
    TCustomSmtpClient& operator=(const TCustomSmtpClient&) = delete;

    // Properties read and written directly.
    std::string Host;                          // server name or address
    std::string LocalAddr = "0.0.0.0";         // local address of the socket
    std::string Port = "smtp";                 // port number or service name
    std::string SignOn;                        // argument of HELO/EHLO; empty: this machine's name
    std::string Username;
    std::string Password;
    TSmtpAuthType AuthType = smtpAuthNone;     // Open logs in unless smtpAuthNone
    std::string FromName;                      // envelope sender
    std::string HdrFrom;
    std::string HdrTo;                         // also the argument of VRFY
    std::string HdrCc;
    std::string HdrReplyTo;
    std::string HdrReturnPath;
    std::string HdrSubject;
    std::string HdrSender;
    std::string CharSet = "iso-8859-1";
    int Tag = 0;
    bool OwnHeaders = false;                   // true: Data sends no header lines of its own

    TSmtpDisplay OnDisplay;                    // readable trace ("> " sent, "< " received)
    TSmtpDisplay OnCommand;                    // command lines as sent (credentials masked)
    TSmtpDisplay OnResponse;                   // each complete reply line
    TSmtpGetDataEvent OnGetData;               // the message body, line by line
    TSmtpHeaderLineEvent OnHeaderLine;         // each header line just before it is sent
    TSmtpProcessHeaderEvent OnProcessHeader;   // the header list before it is sent
    TSmtpRequestDone OnRequestDone;            // the end of every request, once
    TSessionConnected OnSessionConnected;      // the server's greeting has arrived
    TSessionClosed OnSessionClosed;            // the connection has closed
    TNotifyEvent OnStateChange;

    // Lists owned by the client. Assigning copies the lines; a null list empties.
    platform::StringList& RcptName() { return rcptName_; }
    void SetRcptName(const platform::StringList* Value);
    platform::StringList& MailMessage() { return mailMessage_; }
    void SetMailMessage(const platform::StringList* Value);

    TSmtpState State() const { return state_; }
    TSmtpContentType ContentType() const { return contentType_; }
    void SetContentType(TSmtpContentType Value);
    // "text/plain" or "text/html", in step with ContentType.
    const std::string& ContentTypeText() const { return contentTypeText_; }
    // The first failure text of the current request or sequence.
    const std::string& ErrorMessage() const { return errorMessage_; }
    // The last complete reply line, or the text the client puts in its place.
    const std::string& LastResponse() const { return lastResponse_; }
    // The code of the last reply line judged (500 after a local failure, 426 after a time-out).
    int StatusCode() const { return statusCode_; }
    // 0, or the code with which the current request failed.
    int RequestResult() const { return requestResult_; }

    // Requests. Each raises SmtpException when it cannot start.
    virtual void Connect();   // host lookup, connection, greeting
    virtual void Helo();
    virtual void Ehlo();
    virtual void Auth();      // login with AuthType; needs an accepted EHLO
    virtual void Vrfy();
    virtual void MailFrom();
    virtual void RcptTo();    // one RCPT TO per RcptName line; the last reply decides
    virtual void Data();      // header lines, then the body of OnGetData, then "."
    virtual void Quit();      // QUIT; completes when the server has closed the connection
    virtual void Rset();
    virtual void Abort();     // stops what runs and closes the connection at once
    virtual void Open();      // Connect and Helo, or Connect, Ehlo and Auth with a login
    virtual void Mail();      // MailFrom, RcptTo and Data

protected:
    // Hooks: each raises its event when assigned; subclasses override them.
    virtual void TriggerDisplay(const std::string& Msg);
    virtual void TriggerCommand(const std::string& Msg);
    virtual void TriggerResponse(const std::string& Msg);
    virtual void TriggerRequestDone(std::uint16_t Error);
    virtual void TriggerStateChange();
    virtual void TriggerGetData(int LineNum, char* MsgLine, int MaxLen, bool& More);
    virtual void TriggerHeaderLine(char* Msg, int Size);
    virtual void TriggerProcessHeader(platform::StringList& HdrLines);
    virtual void TriggerSessionConnected(std::uint16_t Error);
    virtual void TriggerSessionClosed(std::uint16_t Error);
    // Traces the line (OnCommand, OnDisplay) as `Trace` and sends `Cmd` with CR LF.
    virtual void SendCommand(const std::string& Cmd, const std::string& Trace);
    void SendCommand(const std::string& Cmd) { SendCommand(Cmd, Cmd); }
    // The file encoder: base64 lines of 60 characters, 45 bytes of the file each.
    virtual void InitUUEncode(TAttachFile& File, const std::string& Name);
    virtual void DoUUEncode(TAttachFile& File, std::string& Line, bool& More);
    virtual void EndUUEncode(TAttachFile& File);
    virtual void WndProc(TMessage& Msg);

    void CheckReady();
    // CheckReady, and SmtpException "SMTP component not connected" without a connection.
    void CheckCanSend();
    enum class Notify { Yes, No };
    // The one place where State changes; OnStateChange hears of real changes unless told not to.
    void StateChange(TSmtpState NewState, Notify notify = Notify::Yes);
    void DisplayLastResponse();
    void SetErrorMessage();
    void ClearErrorMessage();

    // The request engine.
    void ExecAsync(TSmtpRequest RqType, const std::string& Cmd, std::initializer_list<int> OkResponses,
                   TSmtpNextProc Next, const std::optional<std::string>& Trace = std::nullopt);
    void NextExecAsync();
    void HighLevelAsync(TSmtpRequest RqType, TSmtpFctSet Fcts);
    void DoHighLevelAsync();
    void WMSmtpRequestDone(TMessage& Msg);
    void SocketDnsLookupDone(std::uint16_t Error);
    void SocketSessionConnected(std::uint16_t Error);
    void SocketDataAvailable(std::uint16_t Error);
    void SocketDataSent(std::uint16_t Error);
    void SocketSessionClosed(std::uint16_t Error);

    // Continuations of the commands.
    void EhloNext();
    void AuthNextLogin();
    void AuthNextLoginNext();
    void AuthNextCramMD5();
    void RcptToNext();
    void RcptToDone();
    void DataNext();

    platform::net::TAsyncSocket& socket() { return *socket_; }
    void setRequestResult(int result) { requestResult_ = result; }
    void setStatusCode(int code) { statusCode_ = code; }
    void setErrorMessage(std::string text) { errorMessage_ = std::move(text); }

private:
    // How a failed request comes to its end.
    enum class Ending {
        Now,            // completes at once with `reported`
        ByCaller,       // the caller goes on and completes it
        ThroughClose,   // the connection is closed; the close completes it
        ThroughAbort,   // the connection is dropped at once; the close completes it
        Sequence,       // the running sequence ends at once, with its own failure code or this one
    };
    struct Failure {
        std::string response;           // what LastResponse becomes
        int result = 500;               // the request result
        Ending ending = Ending::Now;
        std::uint16_t reported = 500;   // the code of Ending::Now
        bool localStatus = true;        // the status code becomes 500; false: it keeps the last reply's
    };
    // The one way a request fails: LastResponse, the status code and the request result take the
    // failure, ErrorMessage takes it when it is the first, and the request ends as `ending` says.
    void fail(Failure failure);
    // A request refused before anything of it is sent: it fails with 500 and `text` at once.
    void refuseRequest(TSmtpRequest RqType, const std::string& text);

    // A header line that Data writes from the header properties, and the property it shows
    // (none for the lines of fixed text).
    struct PropertyLine {
        const char* property;
        std::string line;
    };
    // The header lines that Data writes before OnProcessHeader, in order.
    std::vector<PropertyLine> propertyHeaderLines() const;
    // The name of the first value that `steps` would send and that holds CR, LF or NUL: inside a
    // command or header line such a character would end it early and let the rest pass as lines
    // of its own. Empty when every value can be sent.
    std::string unsendableValue(TSmtpFctSet steps) const;
    // Before the first byte of `step` (and, within a sequence, of the steps still pending): a value
    // that cannot be sent refuses the request with 500, naming the value. Raises the misuse of
    // CheckCanSend first for a step that sends a command. True when the request was refused.
    bool refuseUnsendableValues(TSmtpRequest RqType, TSmtpFct step);

    bool readFinalReply();
    void judgeFinalReply();
    void handleGreetingLine(std::uint16_t Error, bool& stop);
    void replyWithoutCode();
    void replyLineTooLong();
    void connectionLost();
    void runSequenceContinuation();
    void sendMessageLine(const char* text, std::size_t length);
    void abortTransfer(std::string response);
    std::string greetingName() const;
    void postRequestDone(std::uint16_t Error);

    std::unique_ptr<platform::net::TAsyncSocket> socket_;
    std::unique_ptr<HiddenWindow> hiddenWindow_;
    platform::StringList rcptName_;
    platform::StringList mailMessage_;
    TSmtpState state_ = smtpReady;
    TSmtpContentType contentType_ = smtpPlainText;
    std::string contentTypeText_ = "text/plain";
    std::string errorMessage_;
    std::string lastResponse_;

    bool connected_ = false;
    bool esmtp_ = false;
    TSmtpRequest requestType_ = smtpConnect;
    bool requestDone_ = true;
    int requestResult_ = 0;
    int statusCode_ = 0;
    ReplyLineBuffer receiveBuffer_;
    TSmtpNextProc replyHandler_ = nullptr;
    std::array<int, 16> okResponses_{};
    TSmtpNextProc replyContinuation_ = nullptr;
    TSmtpFctSet pendingFunctions_;
    TSmtpFct currentFunction_ = smtpFctNone;
    bool highLevel_ = false;
    int highLevelResult_ = 0;
    TSmtpNextProc sequenceContinuation_ = nullptr;
    int itemIndex_ = 0;
    std::unique_ptr<platform::StringList> headerLines_;
    int bodyLineNumber_ = 0;
    bool moreLines_ = false;
    std::string lineOut_;
    std::size_t blockBytes_ = 0;   // message bytes queued in the current data-sent event
    // The body line handed to TriggerGetData: 1023 characters, the zero byte, one byte of room.
    std::array<char, 1025> bodyLine_{};
    std::size_t bodyLineUsed_ = 0;   // its bytes that may not be zero
    Base64FileLines fileLines_;
};

// MailMessage and the files of EmailFiles as one message: without files a plain text message;
// with files multipart/mixed, a text part and one base64 part per file, each file read in the
// order of its bytes a block of lines ahead of the line that is sent.
class TSmtpCli : public TCustomSmtpClient {
public:
    TSmtpCli();
    ~TSmtpCli() override;

    // File name and content type of a part, asked when the part is due. A content type with CR,
    // LF or NUL fails the request with 500 "CR, LF or NUL in the content type of EmailFiles line
    // <n>: the message is not sent"; the connection is dropped, so that the server keeps nothing.
    TSmtpAttachmentContentType OnAttachContentType;
    TSmtpAttachHeader OnAttachHeader;                 // extra header lines of a part

    platform::StringList& EmailFiles() { return emailFiles_; }
    // Copies the names, trimmed, blank ones skipped; raises SmtpException "File not found
    // '<name>'" at the first name that is no existing file (the names before it are kept).
    void SetEMailFiles(const platform::StringList* Value);
    void Data() override;

    const std::string& Boundary() const { return boundary_; }

protected:
    void TriggerGetData(int LineNum, char* MsgLine, int MaxLen, bool& More) override;
    void TriggerHeaderLine(char* Msg, int Size) override;
    virtual void TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType);
    virtual void TriggerAttachHeader(int FileNumber, const std::string& FileName, platform::StringList& HdrLines);
    void PrepareEMail();

private:
    bool takePendingLine(char* MsgLine, int MaxLen);
    void startNextPart(char* MsgLine);

    platform::StringList pendingLines_;
    std::size_t pendingNext_ = 0;
    platform::StringList emailFiles_;
    std::size_t fileIndex_ = 0;
    std::string boundary_;
    TAttachFile attachFile_;
    std::string encodedLine_;
    bool encodingFile_ = false;
    bool askOnGetData_ = false;
    int userLineNum_ = 0;
};

// Each ...Sync call starts one request and processes the thread's events until the client is
// ready again, the time limit has passed or the application has been asked to quit; it returns
// whether the request succeeded and never raises (a request that cannot start gives false).
class TSyncSmtpCli : public TSmtpCli {
public:
    TSyncSmtpCli();

    int Timeout = 15;            // seconds for one wait, renewed by every message line; 0: none
    bool MultiThreaded = false;  // true: the socket's own message pump, for a thread of its own

    virtual bool WaitUntilReady();
    virtual bool ConnectSync();
    virtual bool HeloSync();
    virtual bool EhloSync();
    virtual bool AuthSync();
    virtual bool VrfySync();
    virtual bool MailFromSync();
    virtual bool RcptToSync();
    virtual bool DataSync();
    virtual bool QuitSync();
    virtual bool RsetSync();
    virtual bool AbortSync();
    virtual bool OpenSync();
    virtual bool MailSync();

protected:
    void TriggerGetData(int LineNum, char* MsgLine, int MaxLen, bool& More) override;
    bool Synchronize(void (TCustomSmtpClient::*Proc)());

private:
    void extendDeadline();
    std::chrono::steady_clock::time_point deadline_;
};

// The text of the "Date: " header for a local date and time: that time in Greenwich time, as
// "Thu, 5 Feb 2004 09:03:07 GMT". `biasMinutes` is what to add to the local time to get
// Greenwich time (negative east of it); without it, the system's present bias.
std::string Rfc822DateTime(const QDateTime& localTime, int biasMinutes);
std::string Rfc822DateTime(const QDateTime& localTime);
int TimeZoneBias();

} // namespace smtp
