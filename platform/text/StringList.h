#pragma once
// An ordered list of 8-bit text lines, loaded from and saved to plain text files.
//
// Loading splits the whole file at CR LF, a lone CR or a lone LF; a last line without a line end
// is kept, and a final line end adds no empty line; only a regular file is read. Saving writes
// every line followed by CR LF (an empty list gives an empty file) through a temporary file that
// replaces the file only when it is complete (platform/text/FileSaving.h), so that a failed save
// leaves the old file as it was. Bytes are kept as they are: the text is Windows-1252 and carries
// no byte-order mark.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class StringList {
public:
    StringList() = default;

    // Reads the file; throws FileError (platform/text/FileError.h) when it cannot be opened or
    // read or is not a regular file.
    void loadFromFile(const std::filesystem::path& file);
    // Writes the file; throws FileError when it cannot be created or written, the old file then
    // untouched.
    void saveToFile(const std::filesystem::path& file) const;

    // The whole list as one text: every line followed by CR LF.
    std::string text() const;
    // Replaces the list by the lines of `text`, split as loadFromFile splits a file.
    void setText(std::string_view text);

    void add(std::string line) { lines_.push_back(std::move(line)); }
    void clear() { lines_.clear(); }
    std::size_t count() const { return lines_.size(); }
    bool empty() const { return lines_.empty(); }
    const std::string& operator[](std::size_t index) const { return lines_[index]; }
    std::string& operator[](std::size_t index) { return lines_[index]; }
    const std::vector<std::string>& lines() const { return lines_; }
    auto begin() const { return lines_.begin(); }
    auto end() const { return lines_.end(); }

private:
    std::vector<std::string> lines_;
};

// Splits text into lines at CR LF, lone CR or lone LF, as StringList loads a file.
std::vector<std::string> splitLines(std::string_view text);

} // namespace platform
