// Random server bytes into the reply reader: the fixed line buffer, fed in reads of random
// sizes as the client feeds it, and the code of every line taken out.
#include "resultsend/SmtpProt/ReplyReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    smtp::ReplyLineBuffer buffer;
    std::size_t at = 0;
    while (at < size) {
        // The first byte of each read says how much of the input it carries.
        const std::size_t wanted = 1 + data[at] % 97 * 53;
        ++at;
        auto space = buffer.freeSpace();
        const std::size_t n = std::min({wanted, size - at, space.size()});
        std::memcpy(space.data(), data + at, n);
        buffer.commit(n);
        at += n;
        while (auto line = buffer.takeLine()) {
            const smtp::ReplyCode reply = smtp::ReadReplyCode(*line);
            if (line->empty() && reply.code != 0)
                std::abort();
        }
        if (buffer.data()[buffer.length()] != '\0')
            std::abort();
        if (buffer.full())
            buffer.clear();   // what the client does: the request fails and the buffer empties
    }
    return 0;
}
