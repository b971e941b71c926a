// The table component: fields found by name in whichever table the dataset opens, and the
// errors of reading them without a current row.

#include "platform/db/Dataset.h"
#include "tests/support/TempDir.h"
#include "tools/paradox_writer/TableWriter.h"

#include <gtest/gtest.h>

#include <functional>

using platform::db::DatabaseError;
using platform::db::Dataset;
using platform::db::Field;
using platform::paradox::FieldType;
using tools::paradox::Cell;
using tools::paradox::Column;

namespace {

// Runs the read and requires an exception whose what() equals the message exactly. Returning
// normally counts as a failure.
void expectError(const std::function<void()>& read, const std::string& message)
{
    try {
        read();
        ADD_FAILURE() << "no error, expected: " << message;
    } catch (const std::exception& error) {
        EXPECT_EQ(std::string(error.what()), message);
    }
}

TEST(Dataset, FieldsAreFoundAgainInEachTableItOpens)
{
    testing_support::TempDir first;
    testing_support::TempDir second;
    tools::paradox::writeTable(first / "Leden.DB", {{"Naam", FieldType::Alpha, 20}, {"Lid", FieldType::Logical, 1}}, 1,
                               {{std::string("Jansen"), true}});
    // The same fields at other places and sizes, and one more before them.
    tools::paradox::writeTable(second / "Leden.DB",
                               {{"Nr", FieldType::Alpha, 4}, {"LID", FieldType::Logical, 1}, {"naam", FieldType::Alpha, 6}}, 1,
                               {{std::string("0001"), std::monostate{}, std::string("Pieter")},
                                {std::string("0002"), false, std::string("Klaas")}});
    // The first argument is the dataset name used in its messages, the second the table file. The
    // folder is set later through setDatabaseName.
    Dataset dataset("tbLeden", "Leden.DB");
    // Fields are bound by name before any open and looked up again at each open, so they follow
    // the columns of whichever table is opened.
    const Field naam(dataset, "Naam");
    const Field lid(dataset, "Lid");

    dataset.setDatabaseName(first.path().string());
    dataset.open();
    EXPECT_EQ(naam.asString(), "Jansen");
    EXPECT_TRUE(lid.asBoolean());
    dataset.close();

    // The second table has its fields in another order, with names in another case and an extra
    // field first. The lookup still finds "LID" and "naam".
    dataset.setDatabaseName(second.path().string());
    dataset.open();
    EXPECT_EQ(naam.asString(), "Pieter");
    EXPECT_FALSE(lid.asBoolean());
    // A null logical field reads as false and reports isNull.
    EXPECT_TRUE(lid.isNull());
    char cut[4];
    // writeText fills at most the 4-byte buffer and returns the count written, so "Pieter" is cut
    // to "Piet" with no terminator.
    EXPECT_EQ(std::string(cut, naam.writeText(cut, sizeof cut)), "Piet");
    dataset.next();
    EXPECT_EQ(naam.asString(), "Klaas");
    EXPECT_FALSE(lid.isNull());
}

TEST(Dataset, ReadingWithoutACurrentRowOrFromAMissingField)
{
    testing_support::TempDir dir;
    tools::paradox::writeTable(dir / "Leden.DB", {{"Naam", FieldType::Alpha, 20}, {"Lid", FieldType::Logical, 1}}, 1,
                               {{std::string("Jansen"), true}});
    Dataset dataset("tbLeden", "Leden.DB");
    const Field naam(dataset, "Naam");
    dataset.setDatabaseName(dir.path().string());

    // Before open, the error names the dataset rather than the table file.
    expectError([&] { naam.asString(); }, "tbLeden: Cannot perform this operation on a closed dataset");
    dataset.open();
    // A type mismatch names the table file path, the field and both types.
    expectError([&] { naam.asBoolean(); }, (dir / "Leden.DB").string() + ": field \"Naam\" is of type alpha, not logical");
    dataset.next();
    // After next moves past the only row, a read reports the end of the table.
    expectError([&] { naam.asString(); }, "tbLeden: field 'Naam' read past the end of the table");
    dataset.close();
    expectError([&] { naam.isNull(); }, "tbLeden: Cannot perform this operation on a closed dataset");

    // A field the table lacks leaves the dataset closed, its other fields with it.
    const Field missing(dataset, "Email");
    // A field created after the others makes the whole open fail when the table lacks its column.
    expectError([&] { dataset.open(); }, "tbLeden: Field 'Email' not found");
    EXPECT_FALSE(dataset.active());
    expectError([&] { naam.asString(); }, "tbLeden: Cannot perform this operation on a closed dataset");
}

} // namespace
