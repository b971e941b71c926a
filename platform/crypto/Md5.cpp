/*
 * Implements MD5 as a streaming context: MD5UpdateBuffer gathers bytes into 64-byte blocks and
 * feeds each full block to transform, which mixes it into the four state words. MD5Final appends
 * the padding and the bit count through the same update path, then reads the state out as the
 * digest. md5, md5Hex and toLowerHex wrap that sequence for one-shot use.
 */
#include "platform/crypto/Md5.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::crypto {

namespace {

// n is always a table shift between 4 and 23, so neither shift reaches 32 bits.
constexpr std::uint32_t rotateLeft(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

constexpr std::uint32_t F(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & y) | (~x & z); }
constexpr std::uint32_t G(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return (x & z) | (y & ~z); }
constexpr std::uint32_t H(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return x ^ y ^ z; }
constexpr std::uint32_t I(std::uint32_t x, std::uint32_t y, std::uint32_t z) { return y ^ (x | ~z); }

// Per-step shift amounts and the sine table T[i] = floor(abs(sin(i + 1)) * 2^32).
constexpr int kShift[64] = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
constexpr std::uint32_t kSine[64] = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};

void transform(std::uint32_t state[4], const std::uint8_t block[64])
{
    std::uint32_t x[16];
    // Block bytes are read as 16 little-endian words, with byte 0 lowest.
    for (int i = 0; i < 16; ++i)
        x[i] = std::uint32_t(block[i * 4]) | std::uint32_t(block[i * 4 + 1]) << 8
             | std::uint32_t(block[i * 4 + 2]) << 16 | std::uint32_t(block[i * 4 + 3]) << 24;
    std::uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        std::uint32_t f;
        int k;
        // Each group of 16 steps has its own function and word order. Step 17 takes word
        // (5*17+1)%16 = 6, and step 33 takes word (3*33+5)%16 = 8.
        switch (i / 16) {
        case 0: f = F(b, c, d); k = i; break;
        case 1: f = G(b, c, d); k = (5 * i + 1) % 16; break;
        case 2: f = H(b, c, d); k = (3 * i + 5) % 16; break;
        default: f = I(b, c, d); k = (7 * i) % 16; break;
        }
        const std::uint32_t rotated = b + rotateLeft(a + f + kSine[i] + x[k], kShift[i]);
        // Only b gets a new value; the other three words shift along one place each step.
        a = d;
        d = c;
        c = b;
        b = rotated;
    }
    // Adding the block's result to the state, rather than replacing it, chains every block into
    // the digest.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

} // namespace

void MD5Init(TMD5Context& context)
{
    context.state[0] = 0x67452301;
    context.state[1] = 0xefcdab89;
    context.state[2] = 0x98badcfe;
    context.state[3] = 0x10325476;
    context.bitCount = 0;
    std::memset(context.buffer, 0, sizeof context.buffer);
}

void MD5UpdateBuffer(TMD5Context& context, const void* buffer, std::size_t length)
{
    const auto* input = static_cast<const std::uint8_t*>(buffer);
    // held is taken from the count before it grows. With 60 bytes held and 10 added, 4 complete
    // the buffer, which is transformed, and the last 6 start a new buffer.
    std::size_t held = (context.bitCount / 8) % 64;
    context.bitCount += std::uint64_t(length) * 8;
    std::size_t offset = 0;
    if (held > 0) {
        const std::size_t take = std::min(length, 64 - held);
        std::memcpy(context.buffer + held, input, take);
        offset = take;
        held += take;
        // The count was already raised, so returning early here keeps it in step with the buffered
        // bytes.
        if (held < 64)
            return;
        transform(context.state, context.buffer);
    }
    for (; offset + 64 <= length; offset += 64)
        transform(context.state, input + offset);
    if (offset < length)
        std::memcpy(context.buffer, input + offset, length - offset);
}

void MD5Update(TMD5Context& context, std::string_view data)
{
    MD5UpdateBuffer(context, data.data(), data.size());
}

void MD5Final(TMD5Context& context, TMD5Digest& digest)
{
    // The bit count is read first, because the padding update below adds to it.
    const std::uint64_t bits = context.bitCount;
    const std::size_t held = (bits / 8) % 64;
    // Padding runs to 56 bytes past a block boundary, so the 8 count bytes end a block. 20 held
    // gives 36 padding, and 20+36+8 = 64; 60 held gives 60, and 60+60+8 = 128; 56 held needs 64,
    // hence the 72-byte tail.
    const std::size_t padding = held < 56 ? 56 - held : 120 - held;
    std::uint8_t tail[72] = {0x80};
    for (int i = 0; i < 8; ++i)
        tail[padding + i] = std::uint8_t(bits >> (8 * i));
    MD5UpdateBuffer(context, tail, padding + 8);
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            digest[i * 4 + j] = std::uint8_t(context.state[i] >> (8 * j));
    std::memset(&context, 0, sizeof context);
}

TMD5Digest md5(std::string_view data)
{
    TMD5Context context;
    MD5Init(context);
    MD5Update(context, data);
    TMD5Digest digest;
    MD5Final(context, digest);
    return digest;
}

std::string toLowerHex(const TMD5Digest& digest)
{
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text;
    text.reserve(32);
    for (std::uint8_t byte : digest) {
        text += kDigits[byte >> 4];
        text += kDigits[byte & 15];
    }
    return text;
}

std::string md5Hex(std::string_view data) { return toLowerHex(md5(data)); }

} // namespace platform::crypto
