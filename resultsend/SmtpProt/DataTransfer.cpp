// The DATA step: the header lines, the body line by line as the socket drains (a block of lines
// per data-sent event), the transparency dot, the closing ".", and the "Date: " text.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/net/AsyncSocket.h"
#include "resultsend/SmtpProt/ExceptionText.h"
#include "resultsend/SmtpProt/Trim.h"
#include "resultsend/SmtpProt/UnsendableValues.h"

#include <QTimeZone>

#include <algorithm>
#include <cstring>
#include <vector>

namespace smtp {

namespace {

constexpr int kHeaderBufferSize = 1024;   // a header line of 1023 characters and its zero byte
constexpr int kBodyLineMax = 1023;        // a body line

bool blankAfterTrim(const std::string& text) { return trimControls(text).empty(); }

std::string transferAbortedBy(const std::string& reason) { return "500 Message transfer aborted: " + reason; }

} // namespace

void TCustomSmtpClient::TriggerGetData(int LineNum, char* MsgLine, int MaxLen, bool& More)
{
    if (OnGetData)
        OnGetData(*this, LineNum, MsgLine, MaxLen, More);
    else
        More = false;
}

void TCustomSmtpClient::TriggerHeaderLine(char* Msg, int Size)
{
    if (OnHeaderLine)
        OnHeaderLine(*this, Msg, Size);
}

void TCustomSmtpClient::TriggerProcessHeader(platform::StringList& HdrLines)
{
    if (OnProcessHeader)
        OnProcessHeader(*this, HdrLines);
}

void TCustomSmtpClient::Data()
{
    bodyLine_.fill('\0');
    bodyLineUsed_ = 0;
    bodyLineNumber_ = 0;
    moreLines_ = true;
    itemIndex_ = -1;
    if (!headerLines_)
        headerLines_ = std::make_unique<platform::StringList>();
    else
        headerLines_->clear();
    if (OwnHeaders) {
        itemIndex_ = 0;
    } else {
        platform::StringList& lines = *headerLines_;
        for (PropertyLine& header : propertyHeaderLines())
            lines.add(std::move(header.line));
        TriggerProcessHeader(lines);
        lines.add("");
    }
    currentFunction_ = smtpFctData;
    if (refuseUnsendableValues(smtpData, smtpFctData))
        return;
    ExecAsync(smtpData, "DATA", {354}, &TCustomSmtpClient::DataNext);
}

std::vector<TCustomSmtpClient::PropertyLine> TCustomSmtpClient::propertyHeaderLines() const
{
    std::vector<PropertyLine> lines;
    if (!blankAfterTrim(HdrReplyTo))
        lines.push_back({"HdrReplyTo", "Reply-To: " + HdrReplyTo});
    if (!blankAfterTrim(HdrReturnPath))
        lines.push_back({"HdrReturnPath", "Return-Path: " + HdrReturnPath});
    if (!HdrFrom.empty())
        lines.push_back({"HdrFrom", "From: " + HdrFrom});
    if (!HdrTo.empty())
        lines.push_back({"HdrTo", "To: " + HdrTo});
    if (!HdrCc.empty())
        lines.push_back({"HdrCc", "Cc: " + HdrCc});
    lines.push_back({"HdrSubject", "Subject: " + HdrSubject});
    if (!blankAfterTrim(HdrSender))
        lines.push_back({"HdrSender", "Sender: " + HdrSender});
    else if (!blankAfterTrim(HdrFrom))
        lines.push_back({"HdrFrom", "Sender: " + HdrFrom});
    lines.push_back({nullptr, "Mime-Version: 1.0"});
    lines.push_back({"CharSet", "Content-Type: " + contentTypeText_ + "; charset=\"" + CharSet + "\""});
    lines.push_back({nullptr, "Date: " + Rfc822DateTime(QDateTime::currentDateTime())});
    lines.push_back({nullptr, "X-Mailer: Welmor SMTP Component V2.32"});
    return lines;
}

void TCustomSmtpClient::DataNext()
{
    if (!connected_) {
        // The close ends the request.
        socket_->OnDataSent = nullptr;
        return;
    }
    if (requestResult_ != 0) {
        // DATA was not answered with 354: nothing of the message goes out.
        socket_->OnDataSent = nullptr;
        TriggerRequestDone(static_cast<std::uint16_t>(requestResult_));
        return;
    }

    ++itemIndex_;
    if (itemIndex_ < static_cast<int>(headerLines_->count())) {
        const std::string_view header = (*headerLines_)[static_cast<std::size_t>(itemIndex_)];
        // A header line longer than the usual buffer is handed over whole in a larger one.
        std::vector<char> buffer(std::max<std::size_t>(kHeaderBufferSize, header.size() + 1), '\0');
        std::memcpy(buffer.data(), header.data(), header.size());
        try {
            TriggerHeaderLine(buffer.data(), static_cast<int>(buffer.size()));
        } catch (const std::exception& e) {
            abortTransfer(transferAbortedBy(describeException(e)));
            return;
        }
        sendMessageLine(buffer.data(), strnlen(buffer.data(), buffer.size() - 1));
        return;
    }

    // Every handler is given a buffer of zero bytes; only the part the line before took is
    // cleared again.
    char* const line = bodyLine_.data();
    std::memset(line, 0, bodyLineUsed_);
    bodyLineUsed_ = bodyLine_.size();
    if (moreLines_) {
        ++bodyLineNumber_;
        try {
            TriggerGetData(bodyLineNumber_, line, kBodyLineMax, moreLines_);
        } catch (const UnsendableInMessage& e) {
            abortTransfer(e.what());
            return;
        } catch (const std::exception& e) {
            abortTransfer(transferAbortedBy(describeException(e)));
            return;
        } catch (...) {
            abortTransfer(transferAbortedBy("unknown exception"));
            return;
        }
    }
    if (moreLines_) {
        const std::size_t length = strnlen(line, kBodyLineMax);
        bodyLineUsed_ = length + 1;
        sendMessageLine(line, length);
        return;
    }

    socket_->OnDataSent = nullptr;
    StateChange(smtpInternalReady, Notify::No);
    ExecAsync(smtpData, ".", {250}, nullptr);
}

// Queues one line and its CR LF; the lines after it follow in the same block, or when the socket
// reports the block sent.
// The data ends only at its closing ".", so no line may end early on the wire:
// - every CR, LF or CR LF inside the text is one line end and goes out as CR LF, for a server
//   that takes a bare CR or LF as a line end would otherwise read a line "." where none was sent
//   (and many servers refuse a bare line end outright). A line end as the text's last character
//   ends its line there, and the CR LF added after it ends an empty one, as it does after a
//   CR LF at the end of the text;
// - every line that begins with "." in the data stream, the first and each one after such a line
//   end, goes out with one more "." in front (the transparency rule of SMTP), header lines too.
void TCustomSmtpClient::sendMessageLine(const char* text, std::size_t length)
{
    // Most lines (every base64 line) hold no CR or LF and do not begin with ".": they go as they
    // are, without a copy.
    const bool plain = (length == 0 || text[0] != '.') && std::memchr(text, '\n', length) == nullptr &&
                       std::memchr(text, '\r', length) == nullptr;
    const char* bytes = text;
    std::size_t size = length;
    if (!plain) {
        std::string& out = lineOut_;
        out.clear();
        bool lineStart = true;
        for (std::size_t i = 0; i < length; ++i) {
            const char c = text[i];
            if (c == '\r' || c == '\n') {
                if (c == '\r' && i + 1 < length && text[i + 1] == '\n')
                    ++i;
                out += "\r\n";
                lineStart = true;
                continue;
            }
            if (lineStart && c == '.')
                out += '.';
            out += c;
            lineStart = false;
        }
        bytes = out.data();
        size = out.size();
    }
    if (OnDisplay) {
        std::string trace;
        trace.reserve(size + 2);
        trace.append("> ").append(bytes, size);
        TriggerDisplay(trace);
    }
    if (!socket_->OnDataSent)
        socket_->OnDataSent = [this](std::uint16_t error) { SocketDataSent(error); };
    socket_->PutDataInSendBuffer(bytes, static_cast<int>(size));
    socket_->SendStr("\r\n");
    blockBytes_ += size + 2;
}

// A body that cannot be produced whole must not end with ".", which would let the server take a
// truncated message as complete. The connection is dropped instead, so that the server discards
// the partial message, and the request fails with the failure text (beginning "500 ").
void TCustomSmtpClient::abortTransfer(std::string response)
{
    fail({.response = std::move(response), .ending = Ending::ThroughAbort});
}

int TimeZoneBias()
{
    const QDateTime now = QDateTime::currentDateTime();
    return -now.offsetFromUtc() / 60;
}

std::string Rfc822DateTime(const QDateTime& localTime, int biasMinutes)
{
    static constexpr const char* kDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};
    static constexpr const char* kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // The wall-clock fields of the local time, moved by the bias, read as Greenwich time.
    const QTime wallClock = localTime.time();
    const QDateTime utc = QDateTime(localTime.date(), QTime(wallClock.hour(), wallClock.minute(), wallClock.second()),
                                    QTimeZone::utc())
                              .addSecs(static_cast<qint64>(biasMinutes) * 60);
    const QDate date = utc.date();
    const QTime time = utc.time();
    char text[64];
    std::snprintf(text, sizeof text, "%s, %d %s %4d %02d:%02d:%02d GMT", kDays[date.dayOfWeek() - 1], date.day(),
                  kMonths[date.month() - 1], date.year(), time.hour(), time.minute(), time.second());
    return text;
}

std::string Rfc822DateTime(const QDateTime& localTime) { return Rfc822DateTime(localTime, TimeZoneBias()); }

} // namespace smtp
