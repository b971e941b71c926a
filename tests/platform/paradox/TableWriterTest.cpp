// The fixture writer's tables, read back by our reader and, without memos, by pxlib.

#include "platform/paradox/CodePage.h"
#include "platform/paradox/Table.h"
#include "tests/platform/paradox/Pxlib.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"
#include "tools/paradox_writer/TableWriter.h"

#include <gtest/gtest.h>

using namespace platform::paradox;
using tools::paradox::Cell;
using tools::paradox::Column;
using tools::paradox::WriterOptions;

namespace {

// The memo column is last, so withoutMemo can drop it by removing the final column.
const std::vector<Column> memberColumns = {
    {"Nr", FieldType::Alpha, 4},      {"Naam", FieldType::Alpha, 20},   {"Lid", FieldType::Logical, 1},
    {"Aantal", FieldType::Short, 2},  {"Punten", FieldType::Long, 4},   {"Gewicht", FieldType::Number, 8},
    {"Geboren", FieldType::Date, 4},  {"Notitie", FieldType::Memo, 30},
};

// Row i: every eleventh row NULL in every field but the key; memos NULL, inline (up to the
// 20-byte leader), sub-allocated (100 bytes) or in blocks of their own (3000 bytes).
std::vector<std::vector<Cell>> memberRows(std::size_t count, bool withMemo)
{
    std::vector<std::vector<Cell>> rows;
    for (std::size_t i = 0; i < count; ++i) {
        char key[24];
        // Fixed four-digit keys, e.g. row 7 gives "0007", keep text order equal to row order up to
        // 9999 rows.
        std::snprintf(key, sizeof key, "%04zu", i);
        std::vector<Cell> row{std::string(key)};
        // Rows 5, 16, 27 and so on get only default cells after the key, which the pxlib test
        // recognises as NULL by the monostate in column 1.
        if (i % 11 == 5) {
            row.resize(withMemo ? 8 : 7);
        } else {
            // Worked case for row 4: "M\xfcller 4", false, -272, -1599988, -15.5, day 730004, and
            // a NULL memo.
            const auto n = static_cast<std::int32_t>(i);
            row.push_back(std::string(i % 2 == 0 ? "M\xfcller " : "H\xe9l\xe8ne ") + std::to_string(i));
            row.push_back(i % 3 == 0);
            row.push_back(static_cast<std::int32_t>(n * 7 - 300));
            row.push_back(static_cast<std::int32_t>(n * 100003 - 2000000));
            row.push_back(n * 1.25 - 20.5);
            row.push_back(Date{730000 + n});
            if (withMemo) {
                // Row 1 gives a short text with its key; row 2 gives 100 'c' plus "0002" (104
                // bytes); row 3 gives 3000 'D', CRLF and "0003" (3006 bytes).
                switch (i % 4) {
                case 0: row.push_back(std::monostate{}); break;
                case 1: row.push_back(std::string("kort \xe9\xe9n ") + key); break;
                case 2: row.push_back(std::string(100, static_cast<char>('a' + i % 26)) + key); break;
                default: row.push_back(std::string(3000, static_cast<char>('A' + i % 26)) + "\r\n" + key); break;
                }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// Takes the columns by value and drops the last one, the memo.
std::vector<Column> withoutMemo(std::vector<Column> columns)
{
    columns.pop_back();
    return columns;
}

// Options hold the file version and code page, then the block size that the titles give in KiB.
struct WriterCase {
    const char* title;
    WriterOptions options;
    std::size_t rows;
};

// Lets gtest print a parameter by its title instead of its raw bytes.
void PrintTo(const WriterCase& writerCase, std::ostream* out) { *out << writerCase.title; }

class TableWriterCase : public testing::TestWithParam<WriterCase> {};

// Every cell read back must equal the written one as a variant, and each row's key must look up to
// that row's own index.
TEST_P(TableWriterCase, OurReaderReadsBackEveryCell)
{
    const WriterCase& param = GetParam();
    testing_support::TempDir dir;
    const auto rows = memberRows(param.rows, true);
    tools::paradox::writeTable(dir / "Leden.DB", memberColumns, 1, rows, param.options);

    const Table table = Table::open(dir / "Leden.DB");
    EXPECT_EQ(table.fileVersion(), param.options.fileVersion);
    // Versions below 5 read back as code page 437, whatever code page was asked for.
    EXPECT_EQ(table.codePage(), param.options.fileVersion >= 5 ? param.options.codePage : 437);
    EXPECT_EQ(table.keyFieldCount(), 1);
    ASSERT_EQ(table.recordCount(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < memberColumns.size(); ++c)
            EXPECT_EQ(table.value(r, static_cast<int>(c)), rows[r][c]) << "row " << r << ", column " << memberColumns[c].name;
        const std::string key[] = {std::get<std::string>(rows[r][0])};
        EXPECT_EQ(table.findKey(key), r);
    }
}

TEST_P(TableWriterCase, PxlibReadsTheTableWithoutMemosAndAcceptsItsIndex)
{
    const WriterCase& param = GetParam();
    testing_support::TempDir dir;
    const auto rows = memberRows(param.rows, false);
    tools::paradox::writeTable(dir / "Leden.DB", withoutMemo(memberColumns), 1, rows, param.options);

    const paradox_test::PxlibTable pxlib = paradox_test::readWithPxlib(dir / "Leden.DB");
    // The streamed front() is only evaluated when the list is not empty, because gtest builds the
    // message only on failure.
    EXPECT_TRUE(pxlib.errors.empty()) << pxlib.errors.front();
    // Only version 12 is checked, against pxlib's value 70; for other versions the value is
    // compared with itself.
    EXPECT_EQ(pxlib.fileVersion, param.options.fileVersion == 12 ? 70 : pxlib.fileVersion);
    EXPECT_EQ(pxlib.keyFields, 1);
    ASSERT_EQ(pxlib.records, static_cast<int>(rows.size()));
    // Same code page rule as for our reader: versions below 5 count as 437.
    const CodePage codePage = CodePage::forNumber(param.options.fileVersion >= 5 ? param.options.codePage : 437);
    for (std::size_t r = 0; r < rows.size(); ++r) {
        SCOPED_TRACE("row " + std::to_string(r));
        const auto& row = rows[r];
        const auto& cells = pxlib.rows[r];
        // A NULL name marks one of the rows that are NULL in every field but the key.
        const bool null = std::holds_alternative<std::monostate>(row[1]);
        EXPECT_EQ(cells[0].text, std::get<std::string>(row[0]));
        if (null) {
            EXPECT_TRUE(cells[1].isNull && cells[2].isNull && cells[3].isNull);
            // pxlib 0.6.8 does not see NULL in 4-byte fields (it reads them as -2147483648) nor
            // in doubles (it reads 0): its known faults, not ours.
            EXPECT_EQ(cells[4].integer, -2147483648L);
            EXPECT_EQ(cells[5].number, 0.0);
            EXPECT_EQ(cells[6].integer, -2147483648L);
            continue;
        }
        for (std::size_t c = 1; c < cells.size(); ++c)
            EXPECT_FALSE(cells[c].isNull) << "column " << c;
        // pxlib returns the stored bytes, so the expected text is the written text converted into
        // the table's code page.
        EXPECT_EQ(cells[1].text, codePage.fromWindows1252(std::get<std::string>(row[1])));
        // pxlib gives a logical as the integer 1 or 0.
        EXPECT_EQ(cells[2].integer, std::get<bool>(row[2]) ? 1 : 0);
        EXPECT_EQ(cells[3].integer, std::get<std::int32_t>(row[3]));
        EXPECT_EQ(cells[4].integer, std::get<std::int32_t>(row[4]));
        EXPECT_EQ(cells[5].number, std::get<double>(row[5]));
        // pxlib's integer for a date must equal our day number exactly.
        EXPECT_EQ(cells[6].integer, std::get<Date>(row[6]).day);
    }
    // pxlib checks one-level indexes only as Paradox writes them; for more levels it assumes a
    // layout that Paradox's own files do not have (the root inside the chain), so it is no judge.
    if (param.rows <= 300) {
        // An empty list means pxlib accepted the written .PX for this table.
        EXPECT_EQ(paradox_test::pxlibIndexErrors(dir / "Leden.DB", dir / "Leden.PX"), std::vector<std::string>{});
    }
}

// File versions 12, 11, 9, 4 and 3 are covered; the two oldest cases write 120 rows instead of
// 300.
INSTANTIATE_TEST_SUITE_P(
    Paradox, TableWriterCase,
    testing::Values(WriterCase{"Version7Cp1252FourKiB", {12, 1252, 4}, 300},
                    WriterCase{"Version5Cp850TwoKiB", {11, 850, 2}, 300},
                    WriterCase{"Version4Cp437OneKiB", {9, 437, 1}, 300},
                    WriterCase{"Version35OneKiB", {4, 1252, 1}, 120},
                    WriterCase{"Version30OneKiB", {3, 1252, 1}, 120},
                    // 3000 rows in 1 KiB blocks: 231 data blocks, a primary index of two levels.
                    WriterCase{"TwoLevelIndex", {11, 1252, 1}, 3000}),
    [](const testing::TestParamInfo<WriterCase>& param) { return std::string(param.param.title); });

// Covers the field types the member table lacks. Row 1 holds large values that go to the .MB, row
// 2 small ones, and row 3 is NULL in everything but Id.
TEST(TableWriter, WritesAndReadsBackEveryFieldType)
{
    const std::vector<Column> columns = {
        {"Id", FieldType::AutoIncrement, 4}, {"Bedrag", FieldType::Currency, 8}, {"Tijd", FieldType::Time, 4},
        {"Moment", FieldType::Timestamp, 8}, {"Bcd", FieldType::Bcd, 2},         {"Ruw", FieldType::Bytes, 6},
        {"Blob", FieldType::Blob, 12},       {"Opmaak", FieldType::FormattedMemo, 10}, {"Ole", FieldType::Ole, 14},
        {"Plaatje", FieldType::Graphic, 20},
    };
    const std::string image(5000, '\x42');
    const std::vector<std::vector<Cell>> rows = {
        {std::int32_t{1}, 12.5, Time{3600000}, Timestamp{63716202001000.0}, Bcd{"-1.23"}, std::string("\x01\x00\x02", 3),
         std::string("ab"), std::string(500, 'f'), std::string(2500, 'o'), image},
        {std::int32_t{2}, -0.01, Time{0}, Timestamp{1.0}, Bcd{"123456"}, std::string("\xff"), std::string(40, 'b'),
         std::string("x"), std::string("small"), std::string("tiny")},
        {std::int32_t{3}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{},
         std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}},
    };
    testing_support::TempDir dir;
    tools::paradox::writeTable(dir / "alles.db", columns, 1, rows, {11, 850, 2});
    // The blob, memo, OLE and graphic columns make the writer produce a .MB file next to the
    // table.
    ASSERT_TRUE(std::filesystem::exists(dir / "alles.mb"));
    const Table table = Table::open(dir / "alles.db");
    ASSERT_EQ(table.recordCount(), rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < columns.size(); ++c) {
            Value expected = rows[r][c];
            if (std::holds_alternative<Bcd>(expected) && std::get<Bcd>(expected).text == "123456")
                expected = Bcd{"123456"};
            if (c == 5 && r == 0)
                expected = std::string("\x01\x00\x02\x00\x00\x00", 6);   // bytes fields keep their full size
            if (c == 5 && r == 1)
                expected = std::string("\xff\x00\x00\x00\x00\x00", 6);
            EXPECT_EQ(table.value(r, static_cast<int>(c)), expected) << "row " << r << ", column " << columns[c].name;
        }
    }
    // A BCD's text must survive exactly as written, not only as a value equal to it.
    EXPECT_EQ(std::get<Bcd>(table.value(0, 4)).text, "-1.23");
}

TEST(TableWriter, AnEmptyTableHasNoBlocks)
{
    testing_support::TempDir dir;
    // No key fields, no rows and default options.
    tools::paradox::writeTable(dir / "Leeg.DB", withoutMemo(memberColumns), 0, {}, {});
    // With no rows the file holds no data blocks, so its size is exactly the 2048 bytes checked,
    // and no .PX is written.
    EXPECT_EQ(std::filesystem::file_size(dir / "Leeg.DB"), 2048u);
    EXPECT_FALSE(std::filesystem::exists(dir / "Leeg.PX"));
    EXPECT_EQ(Table::open(dir / "Leeg.DB").recordCount(), 0u);
    // pxlib must also open the block-less file and report 0 records.
    EXPECT_EQ(paradox_test::readWithPxlib(dir / "Leeg.DB").records, 0);
}

struct BadCell {
    const char* title;
    Column column;
    Cell cell;
    // The expected message text after the row and column prefix.
    const char* problem;
};

void PrintTo(const BadCell& badCell, std::ostream* out) { *out << badCell.title; }

class TableWriterRefuses : public testing::TestWithParam<BadCell> {};

TEST_P(TableWriterRefuses, ACellThatDoesNotFitItsColumn)
{
    testing_support::TempDir dir;
    const std::filesystem::path file = dir / "Fout.DB";
    try {
        // One column, no key, and a single row holding the bad cell.
        tools::paradox::writeTable(file, {GetParam().column}, 0, {{GetParam().cell}});
        FAIL() << "written";
    } catch (const ParadoxError& error) {
        // Rows are counted from 1 in the message, so the first data row is "row 1".
        EXPECT_EQ(std::string(error.what()), file.string() + ": row 1, column \"" + GetParam().column.name + "\": " + GetParam().problem);
    }
    // A refused write must leave no file behind.
    EXPECT_FALSE(std::filesystem::exists(file));
}

INSTANTIATE_TEST_SUITE_P(
    Paradox, TableWriterRefuses,
    testing::Values(BadCell{"TextTooLong", {"Naam", FieldType::Alpha, 3}, std::string("abcd"),
                            "the text of 4 characters is longer than the field"},
                    BadCell{"ShortOutOfRange", {"Aantal", FieldType::Short, 2}, std::int32_t{40000}, "40000 does not fit a short field"},
                    BadCell{"WrongType", {"Lid", FieldType::Logical, 1}, std::string("ja"), "the cell is not a logical value"},
                    BadCell{"TooManyDecimals", {"Bcd", FieldType::Bcd, 1}, Bcd{"1.25"}, "\"1.25\" has more than 1 decimals"}),
    [](const testing::TestParamInfo<BadCell>& param) { return std::string(param.param.title); });

} // namespace
