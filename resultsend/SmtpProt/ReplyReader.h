#pragma once
// Reading the server's replies, apart from judging them: received bytes are held in a fixed
// buffer and cut into CR LF lines; a line gives its reply code and whether the reply goes on.

#include <array>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace smtp {

// Received bytes not yet taken as lines: 4096 of them, always followed by a zero byte.
class ReplyLineBuffer {
public:
    static constexpr std::size_t kCapacity = 4096;

    ReplyLineBuffer() { bytes_[0] = '\0'; }

    // Where the next received bytes go: the free part of the buffer (empty when it is full).
    std::span<char> freeSpace() { return {bytes_.data() + length_, kCapacity - length_}; }
    // Counts `n` bytes written into freeSpace() as held.
    void commit(std::size_t n);
    // Takes out the first line ended by CR LF, without the CR LF; nothing when no line is
    // complete. A CR or LF alone ends no line.
    std::optional<std::string> takeLine();

    void clear();
    std::size_t length() const { return length_; }
    bool empty() const { return length_ == 0; }
    // Held bytes fill the buffer and hold no complete line: no further byte can be received.
    bool full() const { return length_ == kCapacity; }
    const char* data() const { return bytes_.data(); }

private:
    std::array<char, kCapacity + 1> bytes_;
    std::size_t length_ = 0;
};

struct ReplyCode {
    int code = 0;            // 0 for a line that does not begin with digits
    bool continues = false;  // a "-" behind the code: more lines of the same reply follow
};

// The code at the start of a reply line, after blanks, tabs, CR and LF, with an optional sign.
// A code of more digits than an int holds saturates instead of overflowing.
ReplyCode ReadReplyCode(std::string_view line);

// True for the three-digit codes (1 to 999) that a reply can carry; a line whose code is 0,
// negative or larger is not a reply that a command can be judged by.
constexpr bool isReplyCode(int code) { return code >= 1 && code <= 999; }

} // namespace smtp
