// TSmtpCli: MailMessage and the files of EmailFiles as one message, multipart/mixed when files
// are attached, delivered a line at a time through the hooks of the DATA step.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "platform/files/Paths.h"
#include "platform/files/FileNameText.h"
#include "resultsend/SmtpProt/Trim.h"
#include "resultsend/SmtpProt/UnsendableValues.h"

#include <algorithm>
#include <cstring>
#include <strings.h>

namespace smtp {

namespace {

constexpr int kLineMax = 1023;

// The name without drive and directory: everything after its last "\", "/" or ":".
std::string withoutPath(const std::string& name)
{
    const auto separator = name.find_last_of("\\/:");
    return separator == std::string::npos ? name : name.substr(separator + 1);
}

// The name as it may stand between the quotes of a part's header: a file name can hold line
// breaks, quotes and other control characters, which would end the header line (or the message)
// early; each becomes "_".
std::string quotableName(std::string name)
{
    for (char& c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 32 || byte == 127 || c == '"' || c == '\\')
            c = '_';
    }
    return name;
}

// The stored file name without its drive and directory, as the part's header names it: in
// Windows-1252 like every other header value, the charset the message declares, not in the
// system's encoding that the name keeps on the disk.
std::string headerFileName(const std::string& storedName)
{
    return quotableName(platform::fileNameInMessage(withoutPath(storedName)));
}

void copyLine(std::string_view text, char* buffer, int maxLength)
{
    const std::size_t length = std::min<std::size_t>(text.size(), static_cast<std::size_t>(std::clamp(maxLength, 0, kLineMax)));
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

} // namespace

TSmtpCli::TSmtpCli() = default;

// The attachment file, should a broken transfer have left it open, closes with the client.
TSmtpCli::~TSmtpCli() = default;

void TSmtpCli::SetEMailFiles(const platform::StringList* Value)
{
    const platform::StringList names = Value != nullptr ? *Value : platform::StringList();
    emailFiles_.clear();
    for (const std::string_view line : names) {
        const std::string name = trimControls(std::string(line));
        if (name.empty())
            continue;
        if (!platform::fileExists(name))
            throw SmtpException("File not found '" + platform::fileNameInMessage(name) + "'");
        emailFiles_.add(name);
    }
}

void TSmtpCli::Data()
{
    PrepareEMail();
    TCustomSmtpClient::Data();
}

void TSmtpCli::PrepareEMail()
{
    // A transfer broken off in the middle of a file left it open; the new message closes it.
    if (attachFile_.isOpen()) {
        try {
            EndUUEncode(attachFile_);
        } catch (const InOutError&) {
            // Only reading was done on it: nothing is lost when its close fails.
        }
    }
    askOnGetData_ = true;
    fileIndex_ = 0;
    userLineNum_ = 0;
    encodingFile_ = false;
    pendingLines_.clear();
    pendingNext_ = 0;
    if (!emailFiles_.empty()) {
        boundary_ = "= Multipart Boundary " + QDateTime::currentDateTime().toString(QStringLiteral("MMddyyHHmm")).toStdString();
        pendingLines_.add("This is a multipart MIME message.");
        pendingLines_.add("");
        pendingLines_.add("--" + boundary_);
        pendingLines_.add("Content-Type: " + ContentTypeText() + "; charset=\"" + CharSet + "\"");
        pendingLines_.add("Content-Transfer-Encoding: 7bit");
        pendingLines_.add("");
    } else {
        boundary_.clear();
    }
    for (const std::string_view line : MailMessage())
        pendingLines_.add(line);
}

void TSmtpCli::TriggerHeaderLine(char* Msg, int Size)
{
    if (!boundary_.empty() && Size > 0 && strncasecmp(Msg, "CONTENT-TYPE:", 13) == 0) {
        const std::string folded = "Content-Type: multipart/mixed;\r\n\tboundary=\"" + boundary_ + "\"";
        const std::size_t length = std::min<std::size_t>(folded.size(), static_cast<std::size_t>(Size - 1));
        std::memcpy(Msg, folded.data(), length);
        Msg[length] = '\0';
    }
    TCustomSmtpClient::TriggerHeaderLine(Msg, Size);
}

bool TSmtpCli::takePendingLine(char* MsgLine, int MaxLen)
{
    if (pendingNext_ >= pendingLines_.count())
        return false;
    copyLine(pendingLines_[pendingNext_++], MsgLine, MaxLen);
    if (pendingNext_ == pendingLines_.count()) {
        pendingLines_.clear();
        pendingNext_ = 0;
    }
    return true;
}

void TSmtpCli::TriggerGetData(int /*LineNum*/, char* MsgLine, int MaxLen, bool& More)
{
    if (takePendingLine(MsgLine, MaxLen)) {
        More = true;
        return;
    }
    if (askOnGetData_) {
        ++userLineNum_;
        TCustomSmtpClient::TriggerGetData(userLineNum_, MsgLine, MaxLen, More);
        if (More)
            return;
        askOnGetData_ = false;
    }
    if (encodingFile_) {
        bool fileHasMore = false;
        DoUUEncode(attachFile_, encodedLine_, fileHasMore);
        copyLine(encodedLine_, MsgLine, MaxLen);
        More = true;
        if (fileHasMore)
            return;
        EndUUEncode(attachFile_);
        encodingFile_ = false;
        ++fileIndex_;
        if (fileIndex_ >= emailFiles_.count()) {
            pendingLines_.add("");
            pendingLines_.add("--" + boundary_ + "--");
        }
        return;
    }
    if (fileIndex_ < emailFiles_.count()) {
        startNextPart(MsgLine);
        More = true;
        return;
    }
    More = false;
}

// This call delivers the empty line before the part; the part's header lines follow from
// pendingLines_, then the file's base64 lines.
void TSmtpCli::startNextPart(char* MsgLine)
{
    MsgLine[0] = '\0';
    const std::string storedName(emailFiles_[fileIndex_]);
    InitUUEncode(attachFile_, storedName);
    const int fileNumber = static_cast<int>(fileIndex_);
    const std::string storedFileName = headerFileName(storedName);
    std::string fileName = storedFileName;
    std::string contentType = "application/octet-stream";
    TriggerAttachContentType(fileNumber, fileName, contentType);
    // Known only now, with part of the message sent: the transfer is dropped rather than ended,
    // so that the server keeps nothing.
    if (!sendable(contentType))
        throw UnsendableInMessage(unsendableRefusal("the content type of EmailFiles line " + std::to_string(fileNumber + 1), "message"));
    fileName = quotableName(fileName);
    pendingLines_.add("--" + boundary_);
    pendingLines_.add("Content-Type: " + contentType + ";");
    pendingLines_.add("\tname=\"" + fileName + "\"");
    pendingLines_.add("Content-Transfer-Encoding: base64");
    pendingLines_.add("Content-Disposition: attachment;");
    pendingLines_.add("\tfilename=\"" + storedFileName + "\"");
    TriggerAttachHeader(fileNumber, fileName, pendingLines_);
    pendingLines_.add("");
    encodingFile_ = true;
}

void TSmtpCli::TriggerAttachContentType(int FileNumber, std::string& FileName, std::string& ContentType)
{
    if (OnAttachContentType)
        OnAttachContentType(*this, FileNumber, FileName, ContentType);
}

void TSmtpCli::TriggerAttachHeader(int FileNumber, const std::string& FileName, platform::StringList& HdrLines)
{
    if (OnAttachHeader)
        OnAttachHeader(*this, FileNumber, FileName, HdrLines);
}

} // namespace smtp
