#pragma once
// The types the SMTP client shares with its users: states, request kinds, sequence steps,
// content and login types, the exception for misuse, and the event types.

#include "platform/text/StringList.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

namespace smtp {

class TCustomSmtpClient;

// Raised when the client is misused: "SMTP component not ready", "SMTP component not
// connected", "SMTP component already connected", "RcptName list is empty", and
// "File not found '<name>'" for a missing attachment.
class SmtpException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TSmtpState {
    smtpReady,            // no request in progress; a request may start
    smtpDnsLookup,        // the name in Host is being looked up
    smtpConnecting,       // the TCP connection is being made
    smtpConnected,        // the 220 greeting has arrived
    smtpInternalReady,    // between two steps of one request
    smtpWaitingBanner,    // connected; the greeting is awaited
    smtpWaitingResponse,  // a command has been sent; its reply is awaited
    smtpAbort,            // Abort is running
};

enum TSmtpRequest {
    smtpConnect, smtpHelo, smtpMailFrom, smtpVrfy, smtpRcptTo, smtpData, smtpQuit, smtpRset,
    smtpOpen, smtpMail, smtpEhlo, smtpAuth, smtpCustom,
};

enum TSmtpFct {
    smtpFctNone, smtpFctHelo, smtpFctConnect, smtpFctMailFrom, smtpFctRcptTo, smtpFctData,
    smtpFctVrfy, smtpFctQuit, smtpFctRset, smtpFctEhlo, smtpFctAuth,
};

// A set of sequence steps, one bit per TSmtpFct in declaration order.
class TSmtpFctSet {
public:
    constexpr TSmtpFctSet() = default;
    constexpr TSmtpFctSet(std::initializer_list<TSmtpFct> functions)
    {
        for (TSmtpFct f : functions)
            insert(f);
    }
    constexpr bool contains(TSmtpFct f) const { return (bits_ & bit(f)) != 0; }
    constexpr void insert(TSmtpFct f) { bits_ = static_cast<std::uint16_t>(bits_ | bit(f)); }
    constexpr void erase(TSmtpFct f) { bits_ = static_cast<std::uint16_t>(bits_ & ~bit(f)); }
    constexpr bool empty() const { return bits_ == 0; }
    constexpr std::uint16_t bits() const { return bits_; }
    friend constexpr bool operator==(TSmtpFctSet, TSmtpFctSet) = default;

private:
    static constexpr std::uint16_t bit(TSmtpFct f) { return static_cast<std::uint16_t>(1u << f); }
    std::uint16_t bits_ = 0;
};

enum TSmtpContentType { smtpHTML, smtpPlainText };

enum TSmtpAuthType { smtpAuthNone, smtpAuthPlain, smtpAuthLogin, smtpAuthCramMD5 };

using TNotifyEvent = std::function<void(TCustomSmtpClient& Sender)>;
using TSmtpDisplay = std::function<void(TCustomSmtpClient& Sender, const std::string& Msg)>;
// Msg holds one zero-ended header line; the handler may rewrite it within Size bytes.
using TSmtpHeaderLineEvent = std::function<void(TCustomSmtpClient& Sender, char* Msg, int Size)>;
using TSmtpProcessHeaderEvent = std::function<void(TCustomSmtpClient& Sender, platform::StringList& HdrLines)>;
// The handler writes one line of at most MaxLen characters, zero-ended, into MsgLine; setting
// More to false ends the body, and what it wrote in that call is not sent.
using TSmtpGetDataEvent =
    std::function<void(TCustomSmtpClient& Sender, int LineNum, char* MsgLine, int MaxLen, bool& More)>;
using TSmtpRequestDone = std::function<void(TCustomSmtpClient& Sender, TSmtpRequest RqType, std::uint16_t ErrorCode)>;
using TSmtpAttachmentContentType =
    std::function<void(TCustomSmtpClient& Sender, int FileNumber, std::string& FileName, std::string& ContentType)>;
using TSmtpAttachHeader = std::function<void(TCustomSmtpClient& Sender, int FileNumber, const std::string& FileName,
                                             platform::StringList& HdrLines)>;
using TSessionConnected = std::function<void(TCustomSmtpClient& Sender, std::uint16_t Error)>;
using TSessionClosed = std::function<void(TCustomSmtpClient& Sender, std::uint16_t Error)>;

// The continuations of the request engine: methods of the client without arguments.
using TSmtpNextProc = void (TCustomSmtpClient::*)();

} // namespace smtp
