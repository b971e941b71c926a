/*
 * Binds named field objects to the columns of a Paradox table and moves a current row index over
 * it. Each Field adds itself to its dataset's list when constructed; open() resolves every listed
 * name to a column and hands each field its binding, and close() takes them back. recordCount_
 * caches the row count so that the inline currentRecord() check costs one comparison per field
 * read, and it is 0 while closed, so reads on a closed dataset fail there too.
 */
#include "platform/db/Dataset.h"

#include "platform/files/Paths.h"

namespace platform::db {

Field::Field(Dataset& dataset, std::string name)
    : dataset_(dataset)
    , name_(std::move(name))
{
    dataset_.fields_.push_back(this);
}

Dataset::Dataset(std::string componentName, std::string tableName)
    : componentName_(std::move(componentName))
    , tableName_(std::move(tableName))
{
}

std::filesystem::path Dataset::filePath() const
{
    return platform::filePath(databaseName_, tableName_);
}

void Dataset::open()
{
    if (active())
        return;
    // Opened into a local, so a missing field throws with table_ still empty and the dataset still
    // closed.
    paradox::Table table = paradox::Table::open(filePath());
    std::vector<paradox::TableField> bound;
    bound.reserve(fields_.size());
    for (const Field* field : fields_) {
        const auto index = table.fieldIndex(field->fieldName());
        if (!index)
            throw DatabaseError(componentName_ + ": Field '" + field->fieldName() + "' not found");
        bound.push_back(table.field(*index));
    }
    // The bound fields read from the table they came from, which moves here whole.
    table_.emplace(std::move(table));
    for (std::size_t i = 0; i < fields_.size(); ++i)
        fields_[i]->bound_ = bound[i];
    // Read once here for currentRecord(), which compares against this copy rather than asking the
    // table.
    recordCount_ = table_->recordCount();
    record_ = 0;
}

void Dataset::close()
{
    for (Field* field : fields_)
        field->bound_.reset();
    table_.reset();
    recordCount_ = 0;
    record_ = 0;
}

const paradox::Table& Dataset::table() const
{
    if (!table_)
        throw DatabaseError(componentName_ + ": Cannot perform this operation on a closed dataset");
    return *table_;
}

void Dataset::noCurrentRecord(const Field& field) const
{
    // Called first so a closed dataset reports that, and only an open one reports reading past the
    // end.
    table();
    throw DatabaseError(componentName_ + ": field '" + field.fieldName() + "' read past the end of the table");
}

void Dataset::first()
{
    table();
    record_ = 0;
}

void Dataset::next()
{
    const paradox::Table& t = table();
    // Stops at the row count: with 3 rows record_ goes 0, 1, 2, 3 and stays at 3, where eof() is
    // true.
    if (record_ < t.recordCount())
        ++record_;
}

bool Dataset::eof() const
{
    return record_ >= table().recordCount();
}

std::size_t Dataset::recordCount() const
{
    return table().recordCount();
}

bool Dataset::findKey(const std::vector<std::string>& key)
{
    const auto found = table().findKey(key);
    if (!found)
        return false;
    record_ = *found;
    return true;
}

void Dataset::createTable(const std::vector<paradox::FieldDef>& fields, int keyFields)
{
    // Leaves the dataset closed afterwards; open() has to be called to read the new table.
    close();
    paradox::createEmptyKeyedTable(filePath(), fields, keyFields);
}

} // namespace platform::db
