// Opens arbitrary bytes as a table and reads every field of every record: whatever the bytes,
// the reader may only answer with values or a ParadoxError.
//
// Input: one byte of flags; with bit 0 set, a 32-bit little-endian length of the .DB part
// follows and the rest after the .DB is its .MB; otherwise everything after the flags is the .DB.

#include "platform/paradox/Table.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

using platform::paradox::FieldType;
using platform::paradox::ParadoxError;
using platform::paradox::Table;

namespace {

void readEverything(const Table& table)
{
    const auto& fields = table.fields();
    for (std::size_t record = 0; record < table.recordCount(); ++record) {
        for (int field = 0; field < static_cast<int>(fields.size()); ++field) {
            try {
                table.isNull(record, field);
                table.value(record, field);
                if (fields[static_cast<std::size_t>(field)].type == FieldType::Alpha
                    || fields[static_cast<std::size_t>(field)].type == FieldType::Memo) {
                    const std::string text = table.text(record, field);
                    char cut[16];
                    const std::size_t length = table.writeText(record, field, cut, sizeof cut);
                    if (length != (text.size() < sizeof cut ? text.size() : sizeof cut) || std::memcmp(cut, text.data(), length) != 0)
                        __builtin_trap();   // the two ways to read a text must agree
                }
                if (fields[static_cast<std::size_t>(field)].type == FieldType::Logical)
                    table.logical(record, field);
            } catch (const ParadoxError&) {
                // a bad memo pointer or logical byte: reported, and the rest stays readable
            }
        }
    }
    if (table.keyFieldCount() > 0 && table.recordCount() > 0) {
        std::vector<std::string> key;
        for (int field = 0; field < table.keyFieldCount(); ++field) {
            try {
                key.push_back(table.fields()[static_cast<std::size_t>(field)].type == FieldType::Alpha ? table.text(0, field)
                                                                                                      : std::string("1"));
            } catch (const ParadoxError&) {
                key.emplace_back();
            }
        }
        try {
            table.findKey(key);
        } catch (const ParadoxError&) {
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    const char* bytes = reinterpret_cast<const char*>(data);
    std::string db;
    std::optional<std::string> mb;
    if ((data[0] & 1) != 0 && size >= 5) {
        const std::size_t length = static_cast<std::size_t>(data[1]) | (static_cast<std::size_t>(data[2]) << 8)
            | (static_cast<std::size_t>(data[3]) << 16) | (static_cast<std::size_t>(data[4]) << 24);
        const std::size_t dbLength = length < size - 5 ? length : size - 5;
        db.assign(bytes + 5, dbLength);
        mb.emplace(bytes + 5 + dbLength, size - 5 - dbLength);
    } else {
        db.assign(bytes + 1, size - 1);
    }
    try {
        const Table table = Table::fromBytes((data[0] & 2) != 0 ? "fuzz.db" : "FUZZ.DB", std::move(db), std::move(mb));
        readEverything(table);
    } catch (const ParadoxError&) {
    }
    return 0;
}
