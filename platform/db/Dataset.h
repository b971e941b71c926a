#pragma once
// A table component over a Paradox table: a database name (the directory) and a table name,
// opened and closed, walked from its first row to its end in primary-key order, searched by key,
// and read through field objects bound by name. It only reads rows; creating a table makes it
// empty with its primary index.

#include "platform/paradox/Table.h"

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::db {

// An operation on a closed table, a missing field and the like. Errors of the table file itself
// arrive as paradox::ParadoxError.
class DatabaseError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Dataset;

// A field of the dataset's current row, found by name when the dataset opens, with its place in
// the row and the way its value is read: a read then costs little more than a look at its bytes.
// Every read throws DatabaseError when the dataset has no current row (closed, or at its end),
// and paradox::ParadoxError for a field of another type or a stored value that cannot be read.
class Field {
public:
    Field(Dataset& dataset, std::string name);

    const std::string& fieldName() const { return name_; }
    bool isNull() const;
    // Text of an alpha or memo field; NULL reads as empty.
    std::string asString() const;
    // A logical field; NULL reads as false.
    bool asBoolean() const;
    // asString's text cut to `width` bytes, written at `out`; returns how many bytes it took.
    // An alpha field's text goes from the row straight to `out`. Throws as asString.
    std::size_t writeText(char* out, std::size_t width) const;

private:
    friend class Dataset;
    Dataset& dataset_;
    std::string name_;
    std::optional<paradox::TableField> bound_;   // while the dataset is open
};

class Dataset {
public:
    Dataset(std::string componentName, std::string tableName);
    Dataset(const Dataset&) = delete;
    Dataset& operator=(const Dataset&) = delete;

    // The directory of the table; empty means the current directory.
    void setDatabaseName(std::string name) { databaseName_ = std::move(name); }
    const std::string& databaseName() const { return databaseName_; }
    const std::string& tableName() const { return tableName_; }
    // The table file the names stand for.
    std::filesystem::path filePath() const;

    // Opens the table on its first row and binds the fields. Throws paradox::ParadoxError for
    // the file, DatabaseError for a field that the table lacks.
    void open();
    void close();
    bool active() const { return table_.has_value(); }

    // All of these throw DatabaseError on a closed dataset.
    void first();
    void next();
    bool eof() const;
    std::size_t recordCount() const;
    // Moves to the row whose key fields hold `key`; returns false (and stays) when there is none.
    bool findKey(const std::vector<std::string>& key);

    // Creates the table file empty, with a primary index on its first `keyFields` fields.
    void createTable(const std::vector<paradox::FieldDef>& fields, int keyFields);

private:
    friend class Field;
    const paradox::Table& table() const;
    std::size_t currentRecord(const Field& field) const;
    [[noreturn]] void noCurrentRecord(const Field& field) const;

    std::string componentName_;
    std::string tableName_;
    std::string databaseName_;
    std::optional<paradox::Table> table_;
    std::size_t recordCount_ = 0;   // of the open table; 0 while closed
    std::size_t record_ = 0;
    std::vector<Field*> fields_;
};

// Field reads run for every field of every row: their checks stay here, small enough to inline.

inline std::size_t Dataset::currentRecord(const Field& field) const
{
    // One comparison for every field read: a closed dataset has no records either.
    if (record_ >= recordCount_) [[unlikely]]
        noCurrentRecord(field);
    return record_;
}

// A field is bound whenever its dataset has a current row, which currentRecord() checks first.

inline bool Field::isNull() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return bound_->isNull(record);
}

inline std::string Field::asString() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return bound_->text(record);
}

inline bool Field::asBoolean() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return bound_->logical(record);
}

inline std::size_t Field::writeText(char* out, std::size_t width) const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return bound_->writeText(record, out, width);
}

} // namespace platform::db
