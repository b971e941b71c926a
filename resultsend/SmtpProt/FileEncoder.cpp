// The client's file encoder: the base64 lines of an attachment, 45 bytes of the file (60
// characters) a line, read and encoded a block of lines ahead of the line that is sent.
#include "resultsend/SmtpProt/SmtpProt.h"

namespace smtp {

void TCustomSmtpClient::InitUUEncode(TAttachFile& File, const std::string& Name)
{
    fileLines_.reset();
    File.open(Name);
}

void TCustomSmtpClient::DoUUEncode(TAttachFile& File, std::string& Line, bool& More) { fileLines_.next(File, Line, More); }

void TCustomSmtpClient::EndUUEncode(TAttachFile& File)
{
    fileLines_.reset();
    File.close();
}

} // namespace smtp
