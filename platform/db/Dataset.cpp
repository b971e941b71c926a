#include "platform/db/Dataset.h"

#include "platform/files/Paths.h"

namespace platform::db {

Field::Field(Dataset& dataset, std::string name)
    : dataset_(dataset)
    , name_(std::move(name))
{
    dataset_.fields_.push_back(this);
}

bool Field::isNull() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return dataset_.table_->isNull(record, index_);
}

std::string Field::asString() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return dataset_.table_->text(record, index_);
}

bool Field::asBoolean() const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return dataset_.table_->logical(record, index_);
}

std::size_t Field::writeText(char* out, std::size_t width) const
{
    const std::size_t record = dataset_.currentRecord(*this);
    return dataset_.table_->writeText(record, index_, out, width);
}

const paradox::FieldStorage& Field::storage() const
{
    return dataset_.table().storage(index_);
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
    paradox::Table table = paradox::Table::open(filePath());
    for (Field* field : fields_) {
        const auto index = table.fieldIndex(field->fieldName());
        if (!index)
            throw DatabaseError(componentName_ + ": Field '" + field->fieldName() + "' not found");
        field->index_ = *index;
    }
    recordCount_ = table.recordCount();
    table_.emplace(std::move(table));
    record_ = 0;
}

void Dataset::close()
{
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

std::size_t Dataset::currentRecord(const Field& field) const
{
    // One comparison for every field read: a closed dataset has no records either.
    if (record_ >= recordCount_) [[unlikely]] {
        table();
        throw DatabaseError(componentName_ + ": field '" + field.fieldName() + "' read past the end of the table");
    }
    return record_;
}

void Dataset::first()
{
    table();
    record_ = 0;
}

void Dataset::next()
{
    const paradox::Table& t = table();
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

const unsigned char* Dataset::rowBytes() const
{
    if (record_ >= recordCount_)
        return nullptr;
    return table_->recordBytes(record_);
}

void Dataset::createTable(const std::vector<paradox::FieldDef>& fields, int keyFields)
{
    close();
    paradox::createEmptyKeyedTable(filePath(), fields, keyFields);
}

} // namespace platform::db
