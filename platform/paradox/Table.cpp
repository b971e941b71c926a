/*
 * Joins the table header, the record blocks and the optional memo file behind the Table and
 * TableField interfaces. Opening reads and checks the header, walks the block chain and converts
 * the field names. When any field is of a blob type, it also opens the memo file beside the table.
 * Table's record accessors build a TableField, which takes offset, size and type from the layout
 * once. For each record it fetches the bytes from RecordBlocks and decodes them by type, going to
 * the memo file only for blobs longer than their leader. findKey builds a hash index over all
 * records on its first call and keeps it.
 */
#include "platform/paradox/Table.h"

#include "platform/paradox/AsciiCase.h"
#include "platform/paradox/BlockChain.h"
#include "platform/paradox/Bytes.h"
#include "platform/paradox/CodePage.h"
#include "platform/paradox/Errors.h"
#include "platform/paradox/FieldDecoding.h"
#include "platform/paradox/MemoFile.h"
#include "platform/paradox/ReadOnlyFile.h"
#include "platform/paradox/RecordBlocks.h"
#include "platform/paradox/TableFiles.h"
#include "platform/paradox/TableHeader.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

namespace platform::paradox {

namespace {

// True as soon as one field has a blob type; a table without one never opens a memo file.
bool hasBlobFields(const TableHeader& header)
{
    for (const FieldStorage& field : header.layout) {
        if (isBlobType(field.type))
            return true;
    }
    return false;
}

} // namespace

// Holds all the state of an open table behind Table's pointer, so moving a Table keeps the address
// a TableField points to.
struct Table::Data {
    // The header is read and checked before anything else, so that a file that is no table costs
    // no more than its first bytes; then the chain's block headers; records when they are read.
    Data(std::filesystem::path file, ReadOnlyFile db)
        : path(std::move(file)), name(path.string()), header(readTableHeader(db)),
          codePage(CodePage::forTable(header.codePage, header.hasCodePage, header.sortOrderName)),
          records(walkRecords(std::move(db), header))
    {
        // The header keeps the names as stored, while fields carries the converted copies.
        fields = header.fields;
        for (FieldDef& field : fields)
            codePage.toWindows1252(field.name);
    }

    static RecordBlocks walkRecords(ReadOnlyFile db, const TableHeader& header)
    {
        std::vector<DataBlock> blocks = walkBlockChain(db, header);
        return RecordBlocks(std::move(db), std::move(blocks), header.recordSize, header.blockSize);
    }

    // Members are initialized in declaration order, so header reads from db before records takes
    // db over.
    std::filesystem::path path;
    std::string name;
    TableHeader header;
    CodePage codePage;
    std::vector<FieldDef> fields;   // names in Windows-1252
    RecordBlocks records;

    std::filesystem::path memoPath;
    std::optional<MemoFile> memo;
    // Filled by findKey on first use and then kept; it maps each record's joined key text to its
    // record index.
    mutable std::optional<std::unordered_map<std::string, std::size_t>> keyIndex;

    void checkField(int field) const
    {
        // A negative index is rejected here, before any cast to size_t.
        if (field < 0 || static_cast<std::size_t>(field) >= header.layout.size()) [[unlikely]]
            noSuch("field", static_cast<long long>(field), header.layout.size());
    }

    // This runs for every field read: the message is built apart, so that the check itself stays
    // small enough to inline.
    const unsigned char* recordBytes(std::size_t record) const
    {
        // The pointer returned stays valid only until another block is read, so callers use it
        // before the next call.
        if (record >= records.count()) [[unlikely]]
            noSuch("record", static_cast<long long>(record), records.count());
        return records.record(record);
    }

    [[noreturn]] void noSuch(const char* what, long long index, std::size_t count) const
    {
        throw std::out_of_range(name + ": no " + what + " " + std::to_string(index) + " (the table has "
                                + std::to_string(count) + ")");
    }

    [[noreturn]] void impossibleLogical(std::size_t record, int field, unsigned char byte) const
    {
        fail(name, "record " + std::to_string(record + 1) + ", field \"" + fields[static_cast<std::size_t>(field)].name
                + "\": impossible logical value " + std::to_string(byte));
    }

    [[noreturn]] void wrongType(int field, const char* wanted) const
    {
        const FieldDef& def = fields[static_cast<std::size_t>(field)];
        fail(name, "field \"" + def.name + "\" is of type " + fieldTypeName(def.type) + ", not " + wanted);
    }

    // The stored bytes of a memo or blob field, from its leader or the .MB.
    std::string blobBytes(std::size_t record, int field, const unsigned char* bytes) const
    {
        const FieldStorage& layout = header.layout[static_cast<std::size_t>(field)];
        // The last 10 bytes are the blob pointer, with the length 4 bytes into it. With a 15-byte
        // field, for example, the leader is 5 bytes: a 5-byte memo comes from the leader and a
        // 6-byte one from the memo file.
        const std::size_t leaderSize = static_cast<std::size_t>(layout.size) - 10;
        const std::size_t length = bytes::le32(bytes + leaderSize + 4);
        if (length <= leaderSize)
            return std::string(reinterpret_cast<const char*>(bytes), length);
        // memo is set here because open and fromBytes emplace it whenever any field has a blob
        // type.
        return memo->read(bytes, layout.size, layout.type, record, fields[static_cast<std::size_t>(field)].name);
    }

    // An alpha field's text ends at its first NUL.
    static std::size_t alphaLength(const unsigned char* bytes, int size)
    {
        // A field filled to its full size has no NUL and keeps all its bytes.
        const void* end = std::memchr(bytes, '\0', static_cast<std::size_t>(size));
        return end == nullptr ? static_cast<std::size_t>(size)
                              : static_cast<std::size_t>(static_cast<const unsigned char*>(end) - bytes);
    }

    std::string alphaText(const unsigned char* bytes, int size) const
    {
        std::string text(reinterpret_cast<const char*>(bytes), alphaLength(bytes, size));
        codePage.toWindows1252(text);
        return text;
    }

    std::string keyText(std::size_t record, int field) const
    {
        const FieldStorage& layout = header.layout[static_cast<std::size_t>(field)];
        const unsigned char* bytes = recordBytes(record) + layout.offset;
        switch (layout.type) {
        case FieldType::Alpha:
            return alphaText(bytes, layout.size);
        case FieldType::Short:
            // An all-zero integer keys as empty text, the same as an empty alpha field.
            return isAllZero(bytes, 2) ? std::string() : std::to_string(decodeShort(bytes));
        case FieldType::Long:
        case FieldType::AutoIncrement:
            return isAllZero(bytes, 4) ? std::string() : std::to_string(decodeLong(bytes));
        default:
            return std::string();   // findKey admits only the types above
        }
    }
};

Table::Table(std::unique_ptr<Data> data) : data_(std::move(data)) {}
Table::Table(Table&&) noexcept = default;
Table& Table::operator=(Table&&) noexcept = default;
Table::~Table() = default;

Table Table::open(const std::filesystem::path& dbFile)
{
    // The header is checked inside Data's constructor, so a file that is not a table fails before
    // the memo file is looked for.
    auto data = std::make_unique<Data>(dbFile, ReadOnlyFile::open(dbFile));
    if (hasBlobFields(data->header)) {
        // The .MB's header block is checked here; a blob is read when it is asked for.
        data->memoPath = companionFile(dbFile, "MB");
        // The error_code overload keeps exists from throwing; a failed check counts as missing.
        std::error_code error;
        if (!std::filesystem::exists(data->memoPath, error))
            fail(data->name, "the memo file " + data->memoPath.string() + " is missing");
        data->memo.emplace(ReadOnlyFile::open(data->memoPath));
    }
    return Table(std::move(data));
}

Table Table::fromBytes(const std::filesystem::path& name, std::string dbBytes, std::optional<std::string> mbBytes)
{
    auto data = std::make_unique<Data>(name, ReadOnlyFile::inMemory(name.string(), std::move(dbBytes)));
    if (hasBlobFields(data->header)) {
        data->memoPath = companionFile(name, "MB");
        // A missing mbBytes is treated the same way as a missing .MB file on disk.
        if (!mbBytes)
            fail(data->name, "the memo file " + data->memoPath.string() + " is missing");
        data->memo.emplace(ReadOnlyFile::inMemory(data->memoPath.string(), std::move(*mbBytes)));
    }
    return Table(std::move(data));
}

const std::filesystem::path& Table::path() const { return data_->path; }
int Table::fileVersion() const { return data_->header.fileVersion; }
int Table::codePage() const { return data_->header.codePage; }
const std::vector<FieldDef>& Table::fields() const { return data_->fields; }
int Table::keyFieldCount() const { return data_->header.keyFieldCount; }
std::size_t Table::recordCount() const { return data_->records.count(); }

std::optional<int> Table::fieldIndex(std::string_view name) const
{
    for (std::size_t i = 0; i < data_->fields.size(); ++i) {
        if (equalsIgnoringAsciiCase(data_->fields[i].name, name))
            return static_cast<int>(i);
    }
    return std::nullopt;
}

// Each of these builds a TableField, so field checks and errors are the same as when a TableField
// is used directly.
bool Table::isNull(std::size_t record, int field) const { return Table::field(field).isNull(record); }
std::string Table::text(std::size_t record, int field) const { return Table::field(field).text(record); }
bool Table::logical(std::size_t record, int field) const { return Table::field(field).logical(record); }
Value Table::value(std::size_t record, int field) const { return Table::field(field).value(record); }

std::size_t Table::writeText(std::size_t record, int field, char* out, std::size_t width) const
{
    return Table::field(field).writeText(record, out, width);
}

TableField Table::field(int field) const
{
    data_->checkField(field);
    return TableField(*data_, field);
}

TableField::TableField(const Table::Data& table, int index) : table_(&table), index_(index)
{
    const FieldStorage& layout = table.header.layout[static_cast<std::size_t>(index)];
    type_ = layout.type;
    offset_ = layout.offset;
    size_ = layout.size;
}

inline const unsigned char* TableField::bytes(std::size_t record) const
{
    return table_->recordBytes(record) + offset_;
}

bool TableField::isNull(std::size_t record) const
{
    return isNullField(type_, bytes(record), size_);
}

std::string TableField::text(std::size_t record) const
{
    const Table::Data& d = *table_;
    const unsigned char* stored = bytes(record);
    if (type_ == FieldType::Alpha)
        return d.alphaText(stored, size_);
    // Memo text is converted like alpha text; other blob types are refused here and are returned
    // only by value().
    if (type_ != FieldType::Memo)
        d.wrongType(index_, "text");
    std::string text = d.blobBytes(record, index_, stored);
    d.codePage.toWindows1252(text);
    return text;
}

std::size_t TableField::writeText(std::size_t record, char* out, std::size_t width) const
{
    const unsigned char* stored = bytes(record);
    // Any non-alpha field goes through text(), which throws for types other than memo; a memo is
    // built whole before it is cut to width.
    if (type_ != FieldType::Alpha) {
        const std::string memo = text(record);
        const std::size_t length = memo.size() < width ? memo.size() : width;
        std::memcpy(out, memo.data(), length);
        return length;
    }
    // Alpha bytes are copied straight into out and converted there, with no intermediate string.
    const std::size_t length = std::min(Table::Data::alphaLength(stored, size_), width);
    std::memcpy(out, stored, length);
    table_->codePage.toWindows1252(out, length);
    return length;
}

bool TableField::logical(std::size_t record) const
{
    if (type_ != FieldType::Logical)
        table_->wrongType(index_, "logical");
    const unsigned char byte = *bytes(record);
    // 0x81 reads true and 0x80 false, and a 0 byte also reads false; any other byte is reported
    // with its record and field.
    if (byte == 0x81)
        return true;
    if (byte == 0x80 || byte == 0)
        return false;
    table_->impossibleLogical(record, index_, byte);
}

Value TableField::value(std::size_t record) const
{
    const Table::Data& d = *table_;
    const unsigned char* stored = bytes(record);
    // NULL is settled first, so the decoders below see only stored values.
    if (isNullField(type_, stored, size_))
        return std::monostate{};
    switch (type_) {
    case FieldType::Alpha:
        return d.alphaText(stored, size_);
    case FieldType::Date:
        return Date{decodeLong(stored)};
    case FieldType::Short:
        return decodeShort(stored);
    case FieldType::Long:
    case FieldType::AutoIncrement:
        return decodeLong(stored);
    case FieldType::Currency:
    case FieldType::Number:
        return decodeDouble(stored);
    case FieldType::Timestamp:
        return Timestamp{decodeDouble(stored)};
    case FieldType::Time:
        return Time{decodeLong(stored)};
    case FieldType::Logical:
        return logical(record);
    case FieldType::Memo:
        return text(record);
    case FieldType::Blob:
    case FieldType::FormattedMemo:
    case FieldType::Ole:
    case FieldType::Graphic:
        return d.blobBytes(record, index_, stored);
    case FieldType::Bcd:
        return Bcd{decodeBcd(stored)};
    case FieldType::Bytes:
        return std::string(reinterpret_cast<const char*>(stored), static_cast<std::size_t>(size_));
    }
    // Reached only when the type byte is none of the enumerators.
    return std::monostate{};
}

std::optional<std::size_t> Table::findKey(std::span<const std::string> key) const
{
    const Data& d = *data_;
    const int keyFields = d.header.keyFieldCount;
    if (keyFields == 0)
        fail(d.name, "the table has no primary key to look up");
    if (key.size() != static_cast<std::size_t>(keyFields))
        throw std::invalid_argument(d.name + ": a key of " + std::to_string(key.size()) + " values for "
                                    + std::to_string(keyFields) + " key fields");
    for (int i = 0; i < keyFields; ++i) {
        // The key is the first keyFieldCount fields of the layout, so only those are checked.
        const FieldType type = d.header.layout[static_cast<std::size_t>(i)].type;
        if (type != FieldType::Alpha && type != FieldType::Short && type != FieldType::Long && type != FieldType::AutoIncrement)
            fail(d.name, "key field \"" + d.fields[static_cast<std::size_t>(i)].name + "\" is of type " + fieldTypeName(type)
                    + "; only alpha and integer keys can be looked up");
    }
    // Keys are joined with NUL, which no stored key text holds.
    const auto joined = [keyFields](auto&& part) {
        // Parts "A" and "12", for example, join to A, a NUL byte, then 12.
        std::string result;
        for (int i = 0; i < keyFields; ++i) {
            if (i > 0)
                result.push_back('\0');
            result += part(i);
        }
        return result;
    };
    if (!d.keyIndex) {
        std::unordered_map<std::string, std::size_t> index;
        index.reserve(d.records.count());
        for (std::size_t record = 0; record < d.records.count(); ++record)
            index.emplace(joined([&](int i) { return d.keyText(record, i); }), record);
        d.keyIndex = std::move(index);
    }
    for (const std::string& part : key) {
        // A part containing NUL could join into the same text as a different split of parts, so it
        // matches nothing.
        if (part.find('\0') != std::string::npos)
            return std::nullopt;
    }
    const auto found = d.keyIndex->find(joined([&](int i) { return key[static_cast<std::size_t>(i)]; }));
    if (found == d.keyIndex->end())
        return std::nullopt;
    return found->second;
}

} // namespace platform::paradox
