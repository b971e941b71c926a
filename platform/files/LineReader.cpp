#include "platform/files/LineReader.h"

namespace platform {

LineReader::LineReader(const std::filesystem::path& file, std::size_t blockSize)
    : file_(file)
    , blockSize_(blockSize == 0 ? 1 : blockSize)
{
}

std::optional<std::string_view> LineReader::next()
{
    for (;;) {
        const std::string_view unread = std::string_view(buffer_).substr(start_);
        if (const auto found = firstLine(unread, atEnd_, searched_)) {
            start_ += found->length;
            searched_ = 0;
            return found->line;
        }
        if (atEnd_)
            return std::nullopt;
        // No line end so far, but the last byte may begin one with the next block's first.
        searched_ = unread.empty() ? 0 : unread.size() - 1;
        // The bytes handed out go; the rest of a line is kept and the next block joins it.
        buffer_.erase(0, start_);
        start_ = 0;
        const std::size_t kept = buffer_.size();
        buffer_.resize(kept + blockSize_);
        const std::size_t got = file_.read(buffer_.data() + kept, blockSize_);
        buffer_.resize(kept + got);
        atEnd_ = got == 0;
    }
}

} // namespace platform
