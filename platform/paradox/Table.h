#pragma once
// Reading Paradox tables (.DB with its .MB for memos and blobs), versions 3.0 to 7.x, and
// creating an empty keyed table with its primary index.
//
// Every malformed file gives a ParadoxError whose English message names the file and what is
// wrong; the reader never reads outside a file's bytes.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::paradox {

class ParadoxError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// The field type byte of the table header.
enum class FieldType : std::uint8_t {
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoIncrement = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

struct FieldDef {
    std::string name;
    FieldType type;
    int size;   // bytes in the record; for Bcd the number of decimals, as the header stores it
};

struct Date {                                      // 1 = 0001-01-01
    std::int32_t day;
    bool operator==(const Date&) const = default;
};
struct Time {                                      // since midnight
    std::int32_t milliseconds;
    bool operator==(const Time&) const = default;
};
struct Timestamp {                                 // since day 0 (the day before 0001-01-01)
    double milliseconds;
    bool operator==(const Timestamp&) const = default;
};
struct Bcd {                                       // the decimal number as text, e.g. "-1.23"
    std::string text;
    bool operator==(const Bcd&) const = default;
};

// One field value. monostate is NULL. Text (alpha, memo) is Windows-1252, converted from the
// table's code page (CodePage.h: 437, 850 and HP Roman-8 are mapped, others kept as bytes);
// blobs, formatted memos, OLE, graphics (the image, without the .MB's 8-byte prefix) and bytes
// fields are their raw bytes in a std::string.
using Value = std::variant<std::monostate, std::string, bool, std::int32_t, double, Date, Time, Timestamp, Bcd>;

class TableField;

class Table {
public:
    // Opens the .DB file (and the .MB beside it when the table has memo or blob fields).
    // Throws ParadoxError for a missing, unreadable, encrypted or malformed file, and for
    // anything but a regular file ("<file>: not a regular file"). The header is checked first,
    // then every block header of the chain and the .MB's header block; a memo's pointer when the
    // memo is read. The files stay open: a record's block and a memo are read from them when
    // they are asked for, so memory does not grow with the table.
    static Table open(const std::filesystem::path& dbFile);
    // The same for a table held in memory: `dbBytes` the .DB file, `mbBytes` its .MB (nothing
    // when there is none). `name` stands for the file in messages and path(). The checks and
    // errors are those of open().
    static Table fromBytes(const std::filesystem::path& name, std::string dbBytes, std::optional<std::string> mbBytes);

    Table(Table&&) noexcept;
    Table& operator=(Table&&) noexcept;
    ~Table();

    const std::filesystem::path& path() const;
    int fileVersion() const;      // header byte 0x39: 3 = 3.0, 4 = 3.5, 5..9 = 4.x, 10/11 = 5.x, 12 = 7.x
    int codePage() const;         // as stored (437 for tables without one)
    const std::vector<FieldDef>& fields() const;
    int keyFieldCount() const;    // the key is the first keyFieldCount fields; 0 = unkeyed
    // The index of the field, names compared without regard to case.
    std::optional<int> fieldIndex(std::string_view name) const;

    // Records in table order: the block chain, which for a keyed table is primary-key order.
    std::size_t recordCount() const;

    // The accessors below throw std::out_of_range for a record or field index out of range.
    // A table is not for concurrent use: records and memos are read from the files on need. When
    // another program shortens a file while the table is open, a read that no longer finds its
    // block or memo throws ParadoxError.

    bool isNull(std::size_t record, int field) const;
    // An alpha or memo field as Windows-1252 text; NULL gives an empty text.
    // Throws ParadoxError for a field of another type or a memo that cannot be read.
    std::string text(std::size_t record, int field) const;
    // A logical field; NULL gives false. Throws ParadoxError for a field of another type.
    bool logical(std::size_t record, int field) const;
    // Any field.
    Value value(std::size_t record, int field) const;

    // The text that text() gives, cut to `width` bytes and written at `out`; returns how many
    // bytes it took. An alpha field goes from the record straight to `out`. Throws as text().
    std::size_t writeText(std::size_t record, int field, char* out, std::size_t width) const;

    // The field for a reader that takes it from many records (TableField). Throws
    // std::out_of_range for a field index out of range.
    TableField field(int field) const;

    // The record whose key fields equal `key` (one text per key field, alpha keys as
    // Windows-1252 text, compared exactly), or nothing.
    // Integer key fields (short, long, autoincrement) compare with their decimal text ("-12").
    // Throws ParadoxError for an unkeyed table or a key field of another type, and
    // std::invalid_argument when `key` does not hold one text per key field.
    std::optional<std::size_t> findKey(std::span<const std::string> key) const;

private:
    friend class TableField;
    struct Data;
    explicit Table(std::unique_ptr<Data> data);
    std::unique_ptr<Data> data_;
};

// One field of an open table, its place in the record and its type found once, when it is taken
// from the table: reading it from a record then does little more than look at the record's
// bytes. It reads from the table it came from, also after that table has been moved, and must
// not outlive it. Each accessor reads, throws and reports as the Table accessor of the same name
// does for this field; a record out of range throws std::out_of_range.
class TableField {
public:
    bool isNull(std::size_t record) const;
    std::string text(std::size_t record) const;
    bool logical(std::size_t record) const;
    Value value(std::size_t record) const;
    std::size_t writeText(std::size_t record, char* out, std::size_t width) const;

private:
    friend class Table;
    TableField(const Table::Data& table, int index);
    const unsigned char* bytes(std::size_t record) const;

    const Table::Data* table_;
    int index_;
    FieldType type_;
    int offset_;   // in the record
    int size_;     // bytes in the record
};

// Creates `dbFile` and its primary index (.PX beside it) as an empty keyed table with `fields`,
// whose first `keyFieldCount` fields are the key. Throws ParadoxError when a file cannot be
// written or the definition cannot be stored.
void createEmptyKeyedTable(const std::filesystem::path& dbFile, const std::vector<FieldDef>& fields, int keyFieldCount);

} // namespace platform::paradox
