// Random text into the base64 decoder, and the encoder's output back through it.
#include "resultsend/SmtpProt/Base64.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::string decoded = smtp::DecodeBase64Text(text);
    if (decoded.size() > (size + 3) / 4 * 3)
        std::abort();
    if (smtp::DecodeBase64Text(smtp::EncodeBase64Text(text)) != text)
        std::abort();
    return 0;
}
