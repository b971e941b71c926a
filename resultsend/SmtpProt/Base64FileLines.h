#pragma once
// The base64 lines of an attachment file: 60 characters for every 45 bytes, the last line
// shorter. The file is read in the order of its bytes a block of lines at a time, the block is
// encoded whole, and the lines are handed out one by one.

#include "resultsend/SmtpProt/AttachFile.h"

#include <cstddef>
#include <string>
#include <vector>

namespace smtp {

class Base64FileLines {
public:
    static constexpr std::size_t kBytesPerLine = 45;
    static constexpr std::size_t kCharactersPerLine = 60;
    static constexpr std::size_t kLinesPerBlock = 1024;

    // Drops what is left of the block: the next line is read from its file anew.
    void reset();
    // Puts the next line of `file` into `line`; `more` is false for the last one. An empty file
    // gives one empty line; so does a file asked again after its last line. Raises InOutError
    // when the file cannot be read.
    void next(TAttachFile& file, std::string& line, bool& more);

private:
    void readBlock(TAttachFile& file);

    const TAttachFile* source_ = nullptr;
    std::vector<unsigned char> bytes_;
    std::vector<char> text_;
    std::size_t lineCount_ = 0;
    std::size_t nextLine_ = 0;
    std::size_t lastLineLength_ = 0;
    bool fileEnded_ = false;
};

} // namespace smtp
