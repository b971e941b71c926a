/*
 * Encodes one cell into the bytes of its field for the Paradox writer. Integers, dates and times
 * are stored big-endian with the sign bit flipped. Doubles have their sign bit set or all their
 * bits inverted, so comparing the bytes as unsigned values orders the numbers. Text is first
 * converted from Windows-1252 to the table's code page. Memo and blob data beyond the field's
 * leader goes to the MemoFileBuilder, and the offset it returns is written into the field.
 */
#include "tools/paradox_writer/FieldEncoding.h"

#include "platform/paradox/Bytes.h"
#include "tools/paradox_writer/MemoFileBuilder.h"

#include <bit>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace tools::paradox {

namespace bytes = platform::paradox::bytes;
using platform::paradox::Bcd;
using platform::paradox::Date;
using platform::paradox::Time;
using platform::paradox::Timestamp;

namespace {

// Throws when the cell holds another alternative, such as an integer in an Alpha column, and names
// the kind the column wants.
template <typename T>
const T& cellAs(const Cell& cell, const char* wanted)
{
    const T* value = std::get_if<T>(&cell);
    if (value == nullptr)
        throw std::invalid_argument(std::string("the cell is not ") + wanted);
    return *value;
}

// Flipping the top bit maps 0 to 80 00 00 00, 1 to 80 00 00 01 and -1 to 7F FF FF FF.
void encodeLong(std::int32_t value, unsigned char* out) { bytes::putBe32(out, static_cast<std::uint32_t>(value) ^ 0x80000000u); }

// A positive value gets its sign bit set and a negative one has all bits inverted: 1.0 (3FF0…)
// becomes BFF0…, while -1.0 (BFF0…) becomes 400F FFFF FFFF FFFF, which sorts below it.
void encodeDouble(double value, unsigned char* out)
{
    std::uint64_t raw = std::bit_cast<std::uint64_t>(value);
    raw = (raw & 0x8000000000000000ull) == 0 ? raw | 0x8000000000000000ull : ~raw;
    bytes::putBe64(out, raw);
}

// "-12.5" into the 17 bytes of a BCD field with `decimals` decimals.
void encodeBcd(const std::string& text, int decimals, unsigned char* out)
{
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative || (!text.empty() && text[0] == '+'))
        ++i;
    std::string integer;
    std::string fraction;
    bool inFraction = false;
    for (; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '.' && !inFraction) {
            inFraction = true;
        } else if (c >= '0' && c <= '9') {
            (inFraction ? fraction : integer).push_back(c);
        } else {
            throw std::invalid_argument("\"" + text + "\" is not a decimal number");
        }
    }
    if (integer.empty() && fraction.empty())
        throw std::invalid_argument("\"" + text + "\" is not a decimal number");
    // Trailing zeros beyond the allowed decimals are dropped first, so "1.500" fits 1 decimal
    // while "1.55" throws.
    while (fraction.size() > static_cast<std::size_t>(decimals) && fraction.back() == '0')
        fraction.pop_back();
    if (fraction.size() > static_cast<std::size_t>(decimals))
        throw std::invalid_argument("\"" + text + "\" has more than " + std::to_string(decimals) + " decimals");
    // Leading zeros do not count against the 32 - decimals integer digits, so "007" becomes "7".
    while (integer.size() > 1 && integer[0] == '0')
        integer.erase(0, 1);
    if (integer.size() > static_cast<std::size_t>(32 - decimals))
        throw std::invalid_argument("\"" + text + "\" has too many digits");
    fraction.resize(static_cast<std::size_t>(decimals), '0');
    const std::string digits = std::string(static_cast<std::size_t>(32 - decimals) - integer.size(), '0') + integer + fraction;
    // With 2 decimals, "-12.5" gives integer "12" padded to 30 digits and fraction "50". The first
    // byte is 0x42 (sign bit clear for negative, the 0x40 bit, 2 decimals), and every nibble is
    // inverted.
    out[0] = static_cast<unsigned char>((negative ? 0x00 : 0x80) | 0x40 | decimals);
    for (int n = 0; n < 32; ++n) {
        int nibble = digits[static_cast<std::size_t>(n)] - '0';
        if (negative)
            nibble ^= 0x0F;
        // Nibbles are ORed in, so the output bytes must be zero on entry.
        out[1 + n / 2] |= static_cast<unsigned char>(n % 2 == 0 ? nibble << 4 : nibble);
    }
}

// The last 10 bytes of the field hold, little-endian, a 4-byte .MB offset, a 4-byte length and a
// 2-byte flag. Data that fits the leader stays inline with offset and flag 0. For a memo of size
// 60 the leader is 50, so an 80-byte text puts its first 50 bytes inline and all 80 in the .MB,
// with flag 1 and length 80. Empty data leaves the field all zero, as a NULL does.
void encodeBlob(std::string data, FieldType type, int size, MemoFileBuilder& memos, unsigned char* out)
{
    if (data.empty())
        return;
    const std::size_t leader = static_cast<std::size_t>(size) - 10;
    std::uint32_t pointer = 0;
    unsigned modification = 0;
    std::size_t length = data.size();
    if (data.size() > leader) {
        std::memcpy(out, data.data(), leader);
        // The inline leader holds the image bytes without the prefix, while the .MB copy and the
        // stored length include its 8 bytes.
        if (type == FieldType::Graphic) {
            // In the .MB a graphic carries a prefix: a word of 1 and the image's size.
            std::string prefixed(8, '\0');
            bytes::putLe32(reinterpret_cast<unsigned char*>(prefixed.data()), 1);
            bytes::putLe32(reinterpret_cast<unsigned char*>(prefixed.data()) + 4, static_cast<std::uint32_t>(data.size()));
            data = prefixed + data;
            length = data.size();
        }
        pointer = memos.add(data);
        modification = 1;
    } else {
        std::memcpy(out, data.data(), data.size());
    }
    bytes::putLe32(out + leader, pointer);
    bytes::putLe32(out + leader + 4, static_cast<std::uint32_t>(length));
    bytes::putLe16(out + leader + 8, modification);
}

} // namespace

void encodeCell(const Cell& cell, FieldType type, int headerSize, int size, const platform::paradox::CodePage& codePage,
                MemoFileBuilder& memos, unsigned char* out)
{
    // A NULL cell writes nothing and leaves the zeroed bytes.
    if (std::holds_alternative<std::monostate>(cell))
        return;
    switch (type) {
    case FieldType::Alpha: {
        // The length is checked after conversion, so the limit counts bytes in the table's code
        // page.
        const std::string text = codePage.fromWindows1252(cellAs<std::string>(cell, "text"));
        if (text.size() > static_cast<std::size_t>(size))
            throw std::invalid_argument("the text of " + std::to_string(text.size()) + " characters is longer than the field");
        std::memcpy(out, text.data(), text.size());
        return;
    }
    case FieldType::Bytes: {
        const std::string& data = cellAs<std::string>(cell, "bytes");
        if (data.size() > static_cast<std::size_t>(size))
            throw std::invalid_argument("the " + std::to_string(data.size()) + " bytes do not fit the field");
        std::memcpy(out, data.data(), data.size());
        return;
    }
    case FieldType::Date:
        encodeLong(cellAs<Date>(cell, "a date").day, out);
        return;
    case FieldType::Time:
        encodeLong(cellAs<Time>(cell, "a time").milliseconds, out);
        return;
    case FieldType::Short: {
        const std::int32_t value = cellAs<std::int32_t>(cell, "an integer");
        if (value < std::numeric_limits<std::int16_t>::min() || value > std::numeric_limits<std::int16_t>::max())
            throw std::invalid_argument(std::to_string(value) + " does not fit a short field");
        // Keeps the low 16 bits and flips the top one, so -1 becomes 7F FF and 0 becomes 80 00.
        bytes::putBe16(out, (static_cast<unsigned>(value) & 0xFFFFu) ^ 0x8000u);
        return;
    }
    case FieldType::Long:
    case FieldType::AutoIncrement:
        encodeLong(cellAs<std::int32_t>(cell, "an integer"), out);
        return;
    case FieldType::Currency:
    case FieldType::Number:
        encodeDouble(cellAs<double>(cell, "a number"), out);
        return;
    case FieldType::Timestamp:
        encodeDouble(cellAs<Timestamp>(cell, "a timestamp").milliseconds, out);
        return;
    case FieldType::Logical:
        // 0x81 is true and 0x80 false, while a NULL stays 0.
        out[0] = cellAs<bool>(cell, "a logical value") ? 0x81 : 0x80;
        return;
    case FieldType::Bcd:
        // For a BCD column the header size is passed as the number of decimals.
        encodeBcd(cellAs<Bcd>(cell, "a BCD number").text, headerSize, out);
        return;
    case FieldType::Memo:
        encodeBlob(codePage.fromWindows1252(cellAs<std::string>(cell, "text")), type, size, memos, out);
        return;
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        encodeBlob(cellAs<std::string>(cell, "bytes"), type, size, memos, out);
        return;
    }
}

} // namespace tools::paradox
