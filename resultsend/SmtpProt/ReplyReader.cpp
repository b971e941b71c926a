/*
 * Holds received bytes in a fixed buffer, hands back complete CR LF lines from its front, and
 * parses a reply line's leading signed code and continuation dash.
 */
#include "resultsend/SmtpProt/ReplyReader.h"

#include <climits>
#include <cstring>

namespace smtp {

void ReplyLineBuffer::commit(std::size_t n)
{
    // Bytes past the capacity are not counted, so the length stays at most kCapacity and the zero
    // byte fits in the extra slot.
    length_ += std::min(n, kCapacity - length_);
    bytes_[length_] = '\0';
}

std::optional<std::string> ReplyLineBuffer::takeLine()
{
    // A CR held as the last byte waits for its LF rather than ending a line.
    for (std::size_t i = 0; i + 1 < length_; ++i) {
        if (bytes_[i] == '\r' && bytes_[i + 1] == '\n') {
            std::string line(bytes_.data(), i);
            const std::size_t taken = i + 2;
            // The rest moves to the front together with the zero byte behind it.
            std::memmove(bytes_.data(), bytes_.data() + taken, length_ - taken + 1);
            length_ -= taken;
            return line;
        }
    }
    return std::nullopt;
}

void ReplyLineBuffer::clear()
{
    length_ = 0;
    bytes_[0] = '\0';
}

namespace {
bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
} // namespace

ReplyCode ReadReplyCode(std::string_view line)
{
    std::size_t p = 0;
    while (p < line.size() && isBlank(line[p]))
        ++p;
    bool negative = false;
    if (p < line.size() && (line[p] == '+' || line[p] == '-')) {
        negative = line[p] == '-';
        ++p;
    }
    long long code = 0;
    while (p < line.size() && line[p] >= '0' && line[p] <= '9') {
        // Growth stops once the value passes INT_MAX: "99999999999" stops at 9999999999, which
        // then saturates to INT_MAX.
        if (code <= INT_MAX)
            code = code * 10 + (line[p] - '0');
        ++p;
    }
    ReplyCode reply;
    reply.code = static_cast<int>(code > INT_MAX ? INT_MAX : code);
    if (negative)
        reply.code = -reply.code;
    reply.continues = p < line.size() && line[p] == '-';
    return reply;
}

} // namespace smtp
