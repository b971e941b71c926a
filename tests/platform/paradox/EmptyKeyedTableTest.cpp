// The empty association table the member-list program creates, with its primary index.

#include "platform/paradox/Table.h"
#include "tests/platform/paradox/Pxlib.h"
#include "tests/support/Files.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iterator>
#include <set>

using namespace platform::paradox;

namespace {

// Four alpha fields, of which the calls below make only the first a key (key-field count 1).
const std::vector<FieldDef> associationFields = {
    {"Verenigingsnummer", FieldType::Alpha, 4},
    {"Verenigingsnaam", FieldType::Alpha, 24},
    {"Verenigingsplaats", FieldType::Alpha, 19},
    {"Organisatie", FieldType::Alpha, 20},
};

TEST(EmptyKeyedTable, AssociationTableReadsBackWithOurReaderAndPxlib)
{
    testing_support::TempDir dir;
    // Creating the .db file also writes the primary index beside it with the .px extension.
    createEmptyKeyedTable(dir / "~Veren.db", associationFields, 1);
    EXPECT_TRUE(std::filesystem::exists(dir / "~Veren.px"));

    const Table table = Table::open(dir / "~Veren.db");
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.keyFieldCount(), 1);
    EXPECT_EQ(table.fileVersion(), 11);
    ASSERT_EQ(table.fields().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(table.fields()[i].name, associationFields[i].name);
        EXPECT_EQ(table.fields()[i].type, FieldType::Alpha);
        EXPECT_EQ(table.fields()[i].size, associationFields[i].size);
    }
    // A key lookup in the empty table finds nothing, which shows the index can be read.
    const std::string key[] = {"0101"};
    EXPECT_EQ(table.findKey(key), std::nullopt);

    // pxlib reads the files independently. gtest streams errors.front() only when the check fails,
    // and the list is then non-empty.
    const paradox_test::PxlibTable pxlib = paradox_test::readWithPxlib(dir / "~Veren.db");
    EXPECT_EQ(pxlib.records, 0);
    EXPECT_EQ(pxlib.fieldNames.size(), 4u);
    EXPECT_EQ(pxlib.keyFields, 1);
    EXPECT_EQ(pxlib.fieldNames[0], "Verenigingsnummer");
    EXPECT_TRUE(pxlib.errors.empty()) << pxlib.errors.front();

    // The index, read as a table, has one field, matching the single key field.
    const paradox_test::PxlibTable index = paradox_test::readWithPxlib(dir / "~Veren.px");
    EXPECT_EQ(index.records, 0);
    EXPECT_EQ(index.fieldNames.size(), 1u);
}

// The bytes Paradox itself wrote for an empty keyed table (fk1.db/.px: "ID" +4 key, "FK" I4),
// but for run-time pointers, change counters and the update time.
TEST(EmptyKeyedTable, HasTheLayoutParadoxWroteForTheSameDefinition)
{
    testing_support::TempDir dir;
    createEmptyKeyedTable(dir / "resttemp.DB", {{"ID", FieldType::AutoIncrement, 4}, {"FK", FieldType::Long, 4}}, 1);

    // Compares byte by byte, skipping the offsets in free, and reports each mismatch at its hex
    // offset. The ASSERT on size returns only from the lambda.
    const auto compare = [](const std::string& ours, const std::string& paradox, const std::set<int>& free) {
        ASSERT_EQ(ours.size(), paradox.size());
        for (int i = 0; i < static_cast<int>(ours.size()); ++i) {
            if (free.count(i) == 0) {
                EXPECT_EQ(static_cast<unsigned char>(ours[static_cast<std::size_t>(i)]),
                          static_cast<unsigned char>(paradox[static_cast<std::size_t>(i)]))
                    << "at offset 0x" << std::hex << i;
            }
        }
    };
    // Each start offset stands for 4 bytes; three single bytes are added after the loop.
    std::set<int> tableFree;
    for (int i : {0x16, 0x1A, 0x30, 0x34, 0x60, 0x7C, 0x80, 0x84})
        for (int j = 0; j < 4; ++j)
            tableFree.insert(i + j);
    tableFree.insert({0x2D, 0x2E, 0x6C});
    compare(testing_support::readFile(dir / "resttemp.DB"),
            testing_support::readFile(testing_support::fixture("paradox/paradoxdriver/joins/fk1.db")), tableFree);

    // The index file has its own set of offsets, two single bytes plus three 4-byte runs.
    std::set<int> indexFree = {0x2C, 0x49};
    for (int i : {0x30, 0x34, 0x5A})
        for (int j = 0; j < 4; ++j)
            indexFree.insert(i + j);
    // The index extension follows the case of the table's: ".DB" gives ".PX" here, while ".db"
    // gave ".px" above.
    compare(testing_support::readFile(dir / "resttemp.PX"),
            testing_support::readFile(testing_support::fixture("paradox/paradoxdriver/joins/fk1.px")), indexFree);
}

TEST(EmptyKeyedTable, AMemoFieldGetsAnEmptyMemoFile)
{
    testing_support::TempDir dir;
    createEmptyKeyedTable(dir / "Notes.DB", {{"Nr", FieldType::Alpha, 4}, {"Text", FieldType::Memo, 30}}, 1);
    // A memo field creates a 4096-byte .MB file even though the table has no records.
    EXPECT_EQ(std::filesystem::file_size(dir / "Notes.MB"), 4096u);
    const Table table = Table::open(dir / "Notes.DB");
    EXPECT_EQ(table.recordCount(), 0u);
    EXPECT_EQ(table.fields()[1].type, FieldType::Memo);
}

struct BadDefinition {
    const char* title;
    std::vector<FieldDef> fields;
    int keyFields;
    const char* problem;
};

// Lets gtest print a case by its title instead of its raw bytes.
void PrintTo(const BadDefinition& definition, std::ostream* out) { *out << definition.title; }

class EmptyKeyedTableRefuses : public testing::TestWithParam<BadDefinition> {};

TEST_P(EmptyKeyedTableRefuses, ADefinitionItCannotStore)
{
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "Bad.DB";
    try {
        // A refused definition must throw before anything is written, so neither the .DB nor the
        // .PX file may exist afterwards.
        createEmptyKeyedTable(file, GetParam().fields, GetParam().keyFields);
        FAIL() << "created";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), file.string() + ": " + GetParam().problem);
    }
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_FALSE(std::filesystem::exists(dir / "Bad.PX"));
}

// Field numbers in the messages count from 1, and names that differ only in case count as the same
// name. Nine 255-byte fields make 9 × 255 = 2295 bytes, above the 2048 of a 2 KiB block. Each
// instance is named after its title.
INSTANTIATE_TEST_SUITE_P(
    Paradox, EmptyKeyedTableRefuses,
    testing::Values(
        BadDefinition{"NoKey", {{"A", FieldType::Alpha, 4}}, 0, "a keyed table needs at least one key field"},
        BadDefinition{"MoreKeysThanFields", {{"A", FieldType::Alpha, 4}}, 2, "impossible number of key fields 2"},
        BadDefinition{"SameNameTwice", {{"Naam", FieldType::Alpha, 4}, {"NAAM", FieldType::Alpha, 4}}, 1,
                      "field 2 \"NAAM\": the name is used twice"},
        BadDefinition{"MemoKey", {{"M", FieldType::Memo, 20}}, 1, "field 1 \"M\": a field of type memo cannot be a key field"},
        BadDefinition{"AlphaTooLong", {{"A", FieldType::Alpha, 0}}, 1, "field 1 \"A\": impossible size 0 for a field of type alpha"},
        BadDefinition{"LongOfEightBytes", {{"L", FieldType::Long, 8}}, 1, "field 1 \"L\": impossible size 8 for a field of type long"},
        BadDefinition{"EmptyName", {{"", FieldType::Alpha, 4}}, 1, "field 1 \"\": a field name has 1 to 25 characters"},
        BadDefinition{"RecordLargerThanABlock",
                      {{"A", FieldType::Alpha, 255}, {"B", FieldType::Alpha, 255}, {"C", FieldType::Alpha, 255},
                       {"D", FieldType::Alpha, 255}, {"E", FieldType::Alpha, 255}, {"F", FieldType::Alpha, 255},
                       {"G", FieldType::Alpha, 255}, {"H", FieldType::Alpha, 255}, {"I", FieldType::Alpha, 255}},
                      1, "a record of 2295 bytes does not fit a block of 2 KiB"}),
    [](const testing::TestParamInfo<BadDefinition>& param) { return std::string(param.param.title); });

TEST(EmptyKeyedTable, AnUnwritableDirectoryGivesAnErrorNamingTheFile)
{
    // The path lies under /proc, where the file cannot be created.
    const std::filesystem::path file = "/proc/no-such-directory/~Veren.db";
    try {
        createEmptyKeyedTable(file, associationFields, 1);
        FAIL() << "created";
    } catch (const ParadoxError& error) {
        // rfind at position 0 checks that the message starts with the path and prefix; the
        // system's reason that follows is not fixed.
        EXPECT_EQ(std::string(error.what()).rfind(file.string() + ": cannot create the file: ", 0), 0u) << error.what();
    }
}

// Links standing at the names that temporaries once had are not written through, and the table
// and its index are files of the club folder, not what a link points to.
TEST(EmptyKeyedTable, LinksBesideTheTableAreNotWrittenThrough)
{
    testing_support::TempDir dir;
    testing_support::TempDir elsewhere;
    // Links at the .tmp names point into another folder, and creating the table must not write
    // through them.
    for (const char* name : {"~Veren.db.tmp", "~Veren.px.tmp"}) {
        testing_support::writeFile(elsewhere / name, "not the club's");
        std::filesystem::create_symlink(elsewhere / name, dir / name);
    }
    createEmptyKeyedTable(dir / "~Veren.db", associationFields, 1);
    for (const char* name : {"~Veren.db.tmp", "~Veren.px.tmp"}) {
        EXPECT_EQ(testing_support::readFile(elsewhere / name), "not the club's");
        EXPECT_TRUE(std::filesystem::is_symlink(dir / name));
    }
    for (const char* name : {"~Veren.db", "~Veren.px"})
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(dir / name))) << name;
    EXPECT_EQ(Table::open(dir / "~Veren.db").recordCount(), 0u);
    // Four entries: the two links and the two new files, so no temporary is left behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 4);
}

// An index left over from an earlier table that cannot be replaced (a file mounted over it): the
// new table is removed again, so that no table stands beside an index that is not its own.
TEST(EmptyKeyedTable, WhenTheIndexCannotBeReplacedNoTableIsLeft)
{
    testing_support::TempDir dir;
    const std::filesystem::path index = dir / "~Veren.px";
    testing_support::writeFile(index, "old index");
    testing_support::writeFile(dir / "mounted", "mounted");
    // The mount and the create run in a child whose report string comes back with its exit code.
    // Code 77 means the mount could not be made, so the test is skipped.
    const testing_support::ChildResult child = testing_support::runInChild([&](std::string& report) {
        if (const std::string why = testing_support::mountFileOver(dir / "mounted", index); !why.empty()) {
            report = why;
            return 77;
        }
        try {
            createEmptyKeyedTable(dir / "~Veren.db", associationFields, 1);
            report = "created";
        } catch (const ParadoxError& error) {
            report = error.what();
        }
        return 0;
    });
    if (child.exitCode == 77)
        GTEST_SKIP() << child.report;
    ASSERT_EQ(child.exitCode, 0) << child.report;
    // Replacing a file that has another mounted over it fails with EBUSY, whose text is "Device or
    // resource busy".
    EXPECT_EQ(child.report, index.string() + ": cannot create the file: Device or resource busy");
    EXPECT_FALSE(std::filesystem::exists(dir / "~Veren.db"));
    EXPECT_EQ(testing_support::readFile(index), "old index");
    // Only the old index and the mounted file remain, so the new table was removed after the index
    // failed.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

} // namespace
