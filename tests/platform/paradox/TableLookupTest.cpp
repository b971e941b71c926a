// Looking rows up by key, and the accessors' refusals.

#include "platform/paradox/Table.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tools/paradox_writer/TableWriter.h"

#include <gtest/gtest.h>

using namespace platform::paradox;

namespace {

// Opens a table from the shared fixture directory; name is the path under paradox/.
Table sample(const std::string& name) { return Table::open(testing_support::fixture("paradox/" + name)); }

// Copies the brace list into a vector, so tests can write the key values inline.
std::optional<std::size_t> find(const Table& table, std::vector<std::string> key) { return table.findKey(key); }

TEST(TableLookup, FindsARowByItsAlphaKeyComparedExactly)
{
    testing_support::TempDir dir;
    // One key field, three rows, and options {11, 850, 2}. The third row holds a two-character key
    // in a four-character field and NULLs in two columns.
    tools::paradox::writeTable(dir / "~Veren.db",
                               {{"Verenigingsnummer", FieldType::Alpha, 4}, {"Verenigingsnaam", FieldType::Alpha, 24},
                                {"Verenigingsplaats", FieldType::Alpha, 19}, {"Organisatie", FieldType::Alpha, 20}},
                               1,
                               {{std::string("0101"), std::string("De Snelle Duif"), std::string("Ede"), std::string("NPO")},
                                {std::string("0107"), std::string("Caf\xe9 Zuid"), std::string("Ba\xdf"), std::monostate{}},
                                {std::string("12"), std::string("Twaalf"), std::monostate{}, std::monostate{}}},
                               {11, 850, 2});
    const Table table = Table::open(dir / "~Veren.db");
    EXPECT_EQ(find(table, {"0107"}), 1u);
    // The non-ASCII byte reads back exactly as it was written, through the table's code page 850.
    EXPECT_EQ(table.text(1, 1), "Caf\xe9 Zuid");
    // A NULL alpha field reads as empty text, not as an error.
    EXPECT_EQ(table.text(1, 3), "");
    EXPECT_EQ(find(table, {"12"}), 2u);
    // Matching is exact: a trailing space, leading zeros, a dropped leading zero or an embedded
    // zero byte all miss the stored "12" and "0107".
    EXPECT_EQ(find(table, {"12 "}), std::nullopt);
    EXPECT_EQ(find(table, {"0012"}), std::nullopt);
    EXPECT_EQ(find(table, {"107"}), std::nullopt);
    EXPECT_EQ(find(table, {std::string("12\0", 3)}), std::nullopt);
    // Field names match without regard to case, but only as a whole name, never as a part of one.
    EXPECT_EQ(table.fieldIndex("verenigingsNAAM"), 1);
    EXPECT_EQ(table.fieldIndex("Naam"), std::nullopt);
}

TEST(TableLookup, FindsARowByAKeyOfSeveralFields)
{
    const Table employees = sample("paradoxdriver/mtdemo/EMPLOYEE.DB");   // A2 + S2
    // Each key value is given as text, also for the short field, in the key's field order.
    const std::optional<std::size_t> found = find(employees, {"A", "2"});
    ASSERT_TRUE(found);
    EXPECT_EQ(employees.text(*found, 2), "Joseph Fenton");
    // The short key value "02" does not match 2, and swapping the values does not match either.
    EXPECT_EQ(find(employees, {"A", "02"}), std::nullopt);
    EXPECT_EQ(find(employees, {"2", "A"}), std::nullopt);

    const Table server = sample("paradoxdriver/db/SERVER.DB");   // A1 + A80
    EXPECT_EQ(find(server, {"P", "/NEWCUST"}), 2u);
    // Fewer values than the key has fields is a caller error, not a miss.
    EXPECT_THROW(find(server, {"P"}), std::invalid_argument);
}

TEST(TableLookup, RefusesWhatItCannotLookUp)
{
    try {
        // A table without a primary key refuses any lookup with a ParadoxError that names the
        // file.
        find(sample("paradoxdriver/db/CONTACTS.DB"), {"x"});
        FAIL() << "looked up";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()),
                  testing_support::fixture("paradox/paradoxdriver/db/CONTACTS.DB").string() + ": the table has no primary key to look up");
    }
    try {
        // Lookup refuses a number key field even when the table has a key; only alpha and integer
        // keys are accepted.
        find(sample("paradoxdriver/db/ORDERS.DB"), {"1001"});
        FAIL() << "looked up";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), testing_support::fixture("paradox/paradoxdriver/db/ORDERS.DB").string()
                                                 + ": key field \"Order No\" is of type number; only alpha and integer keys can be looked up");
    }
}

TEST(TableLookup, AccessorsRefuseOtherTypesAndIndexesOutOfRange)
{
    const Table orders = sample("paradoxdriver/db/ORDERS.DB");
    const std::string file = testing_support::fixture("paradox/paradoxdriver/db/ORDERS.DB").string();
    try {
        // Typed accessors check the field's type and throw a ParadoxError naming the field,
        // instead of converting.
        orders.text(0, 0);
        FAIL() << "read";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), file + ": field \"Order No\" is of type number, not text");
    }
    try {
        orders.logical(0, 4);
        FAIL() << "read";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), file + ": field \"Ship VIA\" is of type alpha, not logical");
    }
    // Row 224, field 11 and field -1 all fall outside ORDERS, and each throws std::out_of_range
    // instead of reading.
    EXPECT_THROW(orders.text(224, 4), std::out_of_range);
    EXPECT_THROW(orders.text(0, 11), std::out_of_range);
    EXPECT_THROW(orders.isNull(0, -1), std::out_of_range);
}

} // namespace
