#pragma once
// The MD5 message digest of RFC 1321, in the four steps the mail client's login uses:
// MD5Init, then any number of MD5Update / MD5UpdateBuffer, then MD5Final.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace platform::crypto {

using TMD5Digest = std::array<std::uint8_t, 16>;

struct TMD5Context {
    std::uint32_t state[4];
    std::uint64_t bitCount;      // of all bytes added so far
    std::uint8_t buffer[64];     // the bytes of the block not yet complete
};

void MD5Init(TMD5Context& context);
// Adds the bytes of `data`.
void MD5Update(TMD5Context& context, std::string_view data);
// Adds `length` bytes from `buffer`.
void MD5UpdateBuffer(TMD5Context& context, const void* buffer, std::size_t length);
// Finishes the digest; the context must be initialised again before further use.
void MD5Final(TMD5Context& context, TMD5Digest& digest);

// The digest of `data` in one call.
TMD5Digest md5(std::string_view data);
// The digest as 32 lower-case hexadecimal digits.
std::string md5Hex(std::string_view data);
std::string toLowerHex(const TMD5Digest& digest);

} // namespace platform::crypto
