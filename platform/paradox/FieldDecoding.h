#pragma once
// The storage of each field type inside a record, and the decoding of its bytes.
//
// Numbers, dates and times are big-endian with the sign bit flipped, so that the bytes sort as
// the values do; a field of zero bytes only is NULL.

#include "platform/paradox/Table.h"

#include <cstdint>
#include <optional>
#include <string>

namespace platform::paradox {

// Bytes of a field in the record, or nothing when `headerSize` is impossible for the type (or
// the type is unknown). For Bcd the header holds the decimals; the field always takes 17 bytes.
std::optional<int> fieldStorageSize(std::uint8_t typeByte, int headerSize);

// Memo, blob, formatted memo, OLE and graphic fields: a leader in the record, the rest in the .MB.
bool isBlobType(FieldType type);

// The name of a field type for messages ("alpha", "long", ...).
const char* fieldTypeName(FieldType type);

bool isAllZero(const unsigned char* bytes, int size);
// Whether the stored field is NULL.
bool isNullField(FieldType type, const unsigned char* bytes, int size);

std::int32_t decodeShort(const unsigned char* bytes);
std::int32_t decodeLong(const unsigned char* bytes);
double decodeDouble(const unsigned char* bytes);
// The decimal text of a 17-byte BCD field: sign, integer digits without leading zeros, and the
// decimals without trailing zeros. The stored digits end at the first nibble above 9: the engine
// fills only the significant digits and leaves the rest undefined. Throws nothing.
std::string decodeBcd(const unsigned char* bytes);

} // namespace platform::paradox
