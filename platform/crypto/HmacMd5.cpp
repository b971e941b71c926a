/*
 * Computes HMAC-MD5 as the MD5 of the outer pad followed by the inner digest, where the inner
 * digest is the MD5 of the inner pad followed by the message.
 */
#include "platform/crypto/HmacMd5.h"

#include <cstring>

namespace platform::crypto {

TMD5Digest hmacMd5(std::string_view key, std::string_view message)
{
    constexpr std::size_t kBlock = 64;
    std::uint8_t paddedKey[kBlock] = {};
    // A key of exactly 64 bytes is used as is; only a longer key is replaced by its 16-byte
    // digest, which is then zero-padded.
    if (key.size() > kBlock) {
        const TMD5Digest keyDigest = md5(key);
        std::memcpy(paddedKey, keyDigest.data(), keyDigest.size());
    } else {
        std::memcpy(paddedKey, key.data(), key.size());
    }
    std::uint8_t innerPad[kBlock];
    std::uint8_t outerPad[kBlock];
    for (std::size_t i = 0; i < kBlock; ++i) {
        innerPad[i] = paddedKey[i] ^ 0x36;
        outerPad[i] = paddedKey[i] ^ 0x5C;
    }

    TMD5Context context;
    TMD5Digest inner;
    MD5Init(context);
    MD5UpdateBuffer(context, innerPad, kBlock);
    MD5UpdateBuffer(context, message.data(), message.size());
    MD5Final(context, inner);

    TMD5Digest result;
    MD5Init(context);
    MD5UpdateBuffer(context, outerPad, kBlock);
    MD5UpdateBuffer(context, inner.data(), inner.size());
    MD5Final(context, result);
    return result;
}

} // namespace platform::crypto
