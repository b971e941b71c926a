#pragma once
// HMAC of RFC 2104 over MD5: 64-byte blocks; a key longer than a block is first replaced by its
// digest, then padded with zero bytes.

#include "platform/crypto/Md5.h"

#include <string_view>

namespace platform::crypto {

TMD5Digest hmacMd5(std::string_view key, std::string_view message);

} // namespace platform::crypto
