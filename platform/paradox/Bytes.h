/*
 * Readers widen each byte to the result type before shifting, so no bit is lost. Wider helpers are
 * built from narrower ones: be64 from two be32 halves, putLe32 and putBe32 from two 16-bit halves,
 * and putBe64 from two 32-bit halves. Writers keep only the low bits that fit, so putLe16 of
 * 0x12345 stores 0x45, 0x23.
 */
#pragma once
// Integers as the table files store them: header and block fields little-endian, field values
// inside records big-endian. Callers check the bounds; these only assemble bytes.

#include <cstdint>

namespace platform::paradox::bytes {

// Bytes 0x34, 0x12 give 0x1234; the shift is done in int, which holds 16 bits without overflow.
inline std::uint16_t le16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

inline std::uint32_t le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8)
        | (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

inline std::uint16_t be16(const unsigned char* p) { return static_cast<std::uint16_t>((p[0] << 8) | p[1]); }

inline std::uint32_t be32(const unsigned char* p)
{
    return (static_cast<std::uint32_t>(p[0]) << 24) | (static_cast<std::uint32_t>(p[1]) << 16)
        | (static_cast<std::uint32_t>(p[2]) << 8) | static_cast<std::uint32_t>(p[3]);
}

inline std::uint64_t be64(const unsigned char* p)
{
    // The first four bytes become the high word.
    return (static_cast<std::uint64_t>(be32(p)) << 32) | be32(p + 4);
}

inline void putLe16(unsigned char* p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value);
    p[1] = static_cast<unsigned char>(value >> 8);
}

inline void putLe32(unsigned char* p, std::uint32_t value)
{
    putLe16(p, value & 0xFFFF);
    putLe16(p + 2, value >> 16);
}

inline void putBe16(unsigned char* p, unsigned value)
{
    p[0] = static_cast<unsigned char>(value >> 8);
    p[1] = static_cast<unsigned char>(value);
}

inline void putBe32(unsigned char* p, std::uint32_t value)
{
    putBe16(p, value >> 16);
    putBe16(p + 2, value & 0xFFFF);
}

inline void putBe64(unsigned char* p, std::uint64_t value)
{
    putBe32(p, static_cast<std::uint32_t>(value >> 32));
    putBe32(p + 4, static_cast<std::uint32_t>(value));
}

} // namespace platform::paradox::bytes
