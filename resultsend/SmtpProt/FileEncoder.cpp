// The client's file encoder: the base64 lines of an attachment, 45 bytes of the file (60
// characters) a line, read just before the line is sent.
#include "resultsend/SmtpProt/SmtpProt.h"

#include "resultsend/SmtpProt/Base64.h"

namespace smtp {

void TCustomSmtpClient::InitUUEncode(TAttachFile& File, const std::string& Name) { File.open(Name); }

void TCustomSmtpClient::DoUUEncode(TAttachFile& File, std::string& Line, bool& More)
{
    constexpr std::size_t kBytesPerLine = 45;
    unsigned char bytes[kBytesPerLine];
    const std::size_t n = File.read(bytes, kBytesPerLine);
    Line.clear();
    for (std::size_t i = 0; i < n; i += 3)
        appendBase64Group(Line, bytes + i, std::min<std::size_t>(3, n - i));
    More = !File.atEnd();
}

void TCustomSmtpClient::EndUUEncode(TAttachFile& File) { File.close(); }

} // namespace smtp
