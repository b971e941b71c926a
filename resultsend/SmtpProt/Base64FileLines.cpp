/*
 * Cuts the base64 of an attachment into lines: readBlock fills and encodes a whole block, and next
 * hands out its lines, reading again when they run out or the file changes.
 */
#include "resultsend/SmtpProt/Base64FileLines.h"

#include "resultsend/SmtpProt/Base64.h"

#include <algorithm>

namespace smtp {

void Base64FileLines::reset()
{
    source_ = nullptr;
    lineCount_ = 0;
    nextLine_ = 0;
    lastLineLength_ = 0;
    fileEnded_ = false;
}

void Base64FileLines::next(TAttachFile& file, std::string& line, bool& more)
{
    if (source_ != &file || nextLine_ == lineCount_)
        readBlock(file);
    const std::size_t length = nextLine_ + 1 == lineCount_ ? lastLineLength_ : kCharactersPerLine;
    line.assign(text_.data() + nextLine_ * kCharactersPerLine, length);
    ++nextLine_;
    more = nextLine_ < lineCount_ || !fileEnded_;
}

// 45 bytes are 15 whole groups of three, so the base64 of the block is its lines end to end.
void Base64FileLines::readBlock(TAttachFile& file)
{
    source_ = &file;
    if (bytes_.empty()) {
        bytes_.resize(kBytesPerLine * kLinesPerBlock);
        text_.resize(kCharactersPerLine * kLinesPerBlock);
    }
    lineCount_ = 0;
    nextLine_ = 0;
    const std::size_t n = file.read(bytes_.data(), bytes_.size());
    // A full block can still be the last one; atEnd checks this, so the final line gets more =
    // false.
    fileEnded_ = n < bytes_.size() || file.atEnd();
    encodeBase64(bytes_.data(), n, text_.data());
    // For 100 bytes there are 3 lines, and the last covers 10 bytes, giving 16 characters; 0 bytes
    // give one empty line.
    lineCount_ = std::max<std::size_t>(1, (n + kBytesPerLine - 1) / kBytesPerLine);
    lastLineLength_ = base64Length(n - (lineCount_ - 1) * kBytesPerLine);
}

} // namespace smtp
