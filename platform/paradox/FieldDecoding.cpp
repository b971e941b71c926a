/*
 * Gives each field type its byte size in a record and turns stored field bytes into values.
 * fieldStorageSize checks a header size against the type: it stays variable for Alpha, Bytes and
 * the blob types, is fixed for the others, and is 17 for Bcd. The decoders undo the sort-friendly
 * encoding: integers flip the sign bit, doubles either clear it or invert every bit, and BCD reads
 * up to 32 packed digits.
 */
#include "platform/paradox/FieldDecoding.h"

#include "platform/paradox/Bytes.h"

#include <bit>
#include <cstring>

namespace platform::paradox {

// An unknown type byte matches no case and reaches the final nullopt, so it is reported the same
// way as an impossible size.
std::optional<int> fieldStorageSize(std::uint8_t typeByte, int headerSize)
{
    auto exactly = [headerSize](int size) -> std::optional<int> {
        if (headerSize == size)
            return size;
        return std::nullopt;
    };
    switch (static_cast<FieldType>(typeByte)) {
    case FieldType::Alpha:
    case FieldType::Bytes:
        if (headerSize >= 1)
            return headerSize;
        return std::nullopt;
    case FieldType::Date:
    case FieldType::Long:
    case FieldType::Time:
    case FieldType::AutoIncrement:
        return exactly(4);
    case FieldType::Short:
        return exactly(2);
    case FieldType::Currency:
    case FieldType::Number:
    case FieldType::Timestamp:
        return exactly(8);
    case FieldType::Logical:
        return exactly(1);
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        // A leader of headerSize - 10 bytes, then the 10-byte pointer into the .MB.
        if (headerSize >= 10)
            return headerSize;
        return std::nullopt;
    case FieldType::Bcd:
        // Here headerSize is the number of decimals; up to 32 fit the 32 digits. Storage stays 17
        // bytes: one sign-and-decimals byte plus 16 bytes of two digits each.
        if (headerSize <= 32)
            return 17;
        return std::nullopt;
    }
    return std::nullopt;
}

bool isBlobType(FieldType type)
{
    switch (type) {
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return true;
    default:
        return false;
    }
}

const char* fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Alpha: return "alpha";
    case FieldType::Date: return "date";
    case FieldType::Short: return "short";
    case FieldType::Long: return "long";
    case FieldType::Currency: return "currency";
    case FieldType::Number: return "number";
    case FieldType::Logical: return "logical";
    case FieldType::Memo: return "memo";
    case FieldType::Blob: return "blob";
    case FieldType::FormattedMemo: return "formatted memo";
    case FieldType::Ole: return "OLE";
    case FieldType::Graphic: return "graphic";
    case FieldType::Time: return "time";
    case FieldType::Timestamp: return "timestamp";
    case FieldType::AutoIncrement: return "autoincrement";
    case FieldType::Bcd: return "BCD";
    case FieldType::Bytes: return "bytes";
    }
    return "unknown";
}

bool isAllZero(const unsigned char* bytes, int size)
{
    for (int i = 0; i < size; ++i) {
        if (bytes[i] != 0)
            return false;
    }
    return true;
}

bool isNullField(FieldType type, const unsigned char* bytes, int size)
{
    switch (type) {
    case FieldType::Logical:
    case FieldType::Bcd:
        // Only the first byte decides here: a 0 there is NULL even if later bytes are not.
        return bytes[0] == 0;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        // The length in the pointer; 0 is NULL whatever the leader holds.
        return bytes::le32(bytes + size - 6) == 0;
    default:
        return isAllZero(bytes, size);
    }
}

std::int32_t decodeShort(const unsigned char* bytes)
{
    // XOR clears the flipped sign bit: stored 0x8005 gives 0x0005 = 5, and stored 0x7FFF gives
    // 0xFFFF = -1.
    return static_cast<std::int16_t>(bytes::be16(bytes) ^ 0x8000u);
}

std::int32_t decodeLong(const unsigned char* bytes)
{
    return static_cast<std::int32_t>(bytes::be32(bytes) ^ 0x80000000u);
}

double decodeDouble(const unsigned char* bytes)
{
    std::uint64_t raw = bytes::be64(bytes);
    // Positive numbers have the sign bit set; negative ones are stored with every bit inverted.
    if ((raw & 0x8000000000000000ull) != 0)
        raw &= ~0x8000000000000000ull;
    else
        raw = ~raw;
    // Example: 1.0 is stored as 0xBFF0000000000000, and clearing the top bit gives
    // 0x3FF0000000000000. A stored 0x400FFFFFFFFFFFFF has that bit clear, so inverting it gives
    // 0xBFF0000000000000 = -1.0.
    return std::bit_cast<double>(raw);
}

std::string decodeBcd(const unsigned char* bytes)
{
    // A set top bit means positive, as with the other numbers. Negatives also store every digit
    // nibble inverted, which the loop below undoes.
    const bool negative = (bytes[0] & 0x80) == 0;
    const int decimals = bytes[0] & 0x3F;
    char digits[32];
    int count = 0;
    for (int i = 0; i < 32; ++i) {
        // Digit i comes from byte 1 + i/2, high nibble first, so digits 0 and 1 share byte 1.
        int nibble = (i % 2 == 0) ? (bytes[1 + i / 2] >> 4) : (bytes[1 + i / 2] & 0x0F);
        if (negative)
            nibble ^= 0x0F;
        if (nibble > 9)
            break;
        digits[count++] = static_cast<char>('0' + nibble);
    }
    // Digits after the end count as zeros.
    while (count < 32)
        digits[count++] = '0';

    // The last `decimals` digits form the fraction; capping at 32 keeps integerDigits from going
    // negative. Example: decimals 2 with digits ...0001250 gives integerDigits 30, integer part
    // "12" and fraction "5", so the text is "12.5".
    const int integerDigits = 32 - (decimals > 32 ? 32 : decimals);
    int first = 0;
    while (first < integerDigits && digits[first] == '0')
        ++first;
    int last = 32;
    while (last > integerDigits && digits[last - 1] == '0')
        --last;

    std::string text;
    // Checking for zero keeps a negative zero from printing as "-0".
    const bool zero = first == integerDigits && last == integerDigits;
    if (negative && !zero)
        text.push_back('-');
    // An integer part of only zeros prints as a single 0, giving "0.5" rather than ".5".
    if (first == integerDigits)
        text.push_back('0');
    else
        text.append(digits + first, digits + integerDigits);
    if (last > integerDigits) {
        text.push_back('.');
        text.append(digits + integerDigits, digits + last);
    }
    return text;
}

} // namespace platform::paradox
