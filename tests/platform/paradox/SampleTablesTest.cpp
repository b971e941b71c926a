// Every sample table read by our reader and compared, cell by cell, with the dump of an
// independent reader (tests/fixtures/paradox/expected/).

#include "platform/paradox/Table.h"
#include "tests/platform/paradox/ExpectedDump.h"
#include "tests/support/Files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <map>

using namespace platform::paradox;
using paradox_test::ExpectedCell;

namespace {

// Each name is both the dump file under paradox/expected/ (with ".txt") and, sanitised, the test's
// name. The table file itself comes from the dump.
const char* const dumps[] = {
    "paradoxReader/CUSTOMER", "paradoxReader/HERCULES", "paradoxReader/PCLDATA/BOLDNESS", "paradoxReader/PCLDATA/PCL",
    "paradoxReader/PCLDATA/SYMBOLS", "paradoxdriver/areas/STATES", "paradoxdriver/db/AREACODE", "paradoxdriver/db/CONTACTS",
    "paradoxdriver/db/CUSTOMER", "paradoxdriver/db/DECIMAL", "paradoxdriver/db/GENERAL", "paradoxdriver/db/HERCULES",
    "paradoxdriver/db/ORDERS", "paradoxdriver/db/ROMAN8", "paradoxdriver/db/SERVER", "paradoxdriver/encrypt/encrypted",
    "paradoxdriver/encrypt/encrypted35", "paradoxdriver/fields/bcd", "paradoxdriver/fields/bytes", "paradoxdriver/fields/date35",
    "paradoxdriver/fields/date4", "paradoxdriver/fields/date5", "paradoxdriver/fields/date7", "paradoxdriver/fields/fmemo",
    "paradoxdriver/fields/graphic240", "paradoxdriver/fields/logical", "paradoxdriver/fields/long", "paradoxdriver/fields/memo",
    "paradoxdriver/fields/time", "paradoxdriver/fields/timestamp", "paradoxdriver/geog/tblsttes", "paradoxdriver/joins/A",
    "paradoxdriver/joins/fk1", "paradoxdriver/joins/paradox-ascii", "paradoxdriver/joins/primary", "paradoxdriver/joins/two",
    "paradoxdriver/mtdemo/EMPLOYEE", "paradoxdriver/mtdemo/STORE",
};

// Cells where the dump holds a fault of the reader that made it; these are the true values.
struct TrueValue {
    // Dump name exactly as listed in dumps; a correction applies only when it matches the running
    // parameter.
    const char* dump;
    // Zero-based row, matched against the dump's row index.
    std::size_t row;
    const char* field;
    // Replaces the dump's cell entirely, including its kind.
    ExpectedCell cell;
};

// A token is compared after formatting our value as the dump prints that field type.
ExpectedCell token(const char* text) { return ExpectedCell{ExpectedCell::Kind::Token, text, 0, {}}; }
// A bytes cell is checked only by length and MD5, not by content.
ExpectedCell bytes(std::size_t size, const char* md5) { return ExpectedCell{ExpectedCell::Kind::Bytes, {}, size, md5}; }

const TrueValue trueValues[] = {
    // That reader rounds currency to 2 decimals; the stored doubles are these.
    {"paradoxdriver/db/ORDERS", 13, "Total Invoice", token("134.85000000000002")},
    {"paradoxdriver/db/ORDERS", 78, "Total Invoice", token("8036.650000000001")},
    {"paradoxdriver/db/ORDERS", 108, "Total Invoice", token("2514.6499999999996")},
    {"paradoxdriver/db/ORDERS", 166, "Total Invoice", token("1305.1000000000001")},
    {"paradoxdriver/db/ORDERS", 181, "Total Invoice", token("8305.949999999999")},
    // It returns the graphic's 8-byte prefix with the image; the image is 8 bytes shorter.
    {"paradoxdriver/fields/graphic240", 0, "Graph", bytes(20078, "b7dd169bc89650d829667f6b00f43ea8")},
    // Formatted memos are binary; it turns them into text. These are the stored bytes
    // (slots 63 and 62 of the .MB's block 1, cut out by hand).
    {"paradoxdriver/fields/fmemo", 0, "FMEMO", bytes(169, "42bc9ab2d6d4114d4556e688a8f9429b")},
    {"paradoxdriver/fields/fmemo", 1, "FMEMO", bytes(726, "fdb41825b15b3e1454e26ef0c113a1d7")},
};

// Pads to at least two digits without cutting: 5 gives "05", 123 stays "123".
std::string twoDigits(long value)
{
    char buffer[8];
    std::snprintf(buffer, sizeof buffer, "%02ld", value);
    return buffer;
}

// Worked case: day 719163 becomes days{0}, the system-clock epoch, and prints "1970-01-01".
std::string dateText(std::int64_t day)
{
    // Day 1 is 0001-01-01; that is 719162 days before 1970-01-01.
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day - 1 - 719162}}};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(date.year()), static_cast<unsigned>(date.month()),
                  static_cast<unsigned>(date.day()));
    return buffer;
}

std::string timeText(std::int64_t milliseconds)
{
    // Milliseconds are truncated to whole seconds; 3723999 gives 3723 s and "01:02:03". Hours are
    // not wrapped at 24.
    const std::int64_t seconds = milliseconds / 1000;
    return twoDigits(seconds / 3600) + ":" + twoDigits(seconds / 60 % 60) + ":" + twoDigits(seconds % 60);
}

// The way the other reader prints a timestamp: the fraction of a second with at least one digit.
std::string timestampText(double milliseconds)
{
    // The value is truncated to whole milliseconds before being split into a day number and the
    // time within that day.
    const auto whole = static_cast<std::int64_t>(milliseconds);
    const std::int64_t day = whole / 86400000;
    // Adding 1000 keeps three digits after the leading one: 250 ms gives "1250", then "250",
    // trimmed to "25"; 0 ms gives "000", trimmed to "0".
    std::string fraction = std::to_string(whole % 1000 + 1000).substr(1);
    while (fraction.size() > 1 && fraction.back() == '0')
        fraction.pop_back();
    // Example: 719163 × 86400000 + 45296250 ms prints "1970-01-01 12:34:56.25".
    return dateText(day) + " " + timeText(whole % 86400000) + "." + fraction;
}

// Text that is not a number yields 0, as strtod returns when it converts nothing.
double number(const std::string& text) { return std::strtod(text.c_str(), nullptr); }

// Maps each field type to the one-letter code the dump uses; '?' is returned only for a value
// outside the listed enumerators.
char typeLetter(FieldType type)
{
    switch (type) {
    case FieldType::Alpha: return 'A';
    case FieldType::Date: return 'D';
    case FieldType::Short: return 'S';
    case FieldType::Long: return 'I';
    case FieldType::Currency: return '$';
    case FieldType::Number: return 'N';
    case FieldType::Logical: return 'L';
    case FieldType::Memo: return 'M';
    case FieldType::Blob: return 'B';
    case FieldType::FormattedMemo: return 'F';
    case FieldType::Ole: return 'O';
    case FieldType::Graphic: return 'G';
    case FieldType::Time: return 'T';
    case FieldType::Timestamp: return '@';
    case FieldType::AutoIncrement: return '+';
    case FieldType::Bcd: return '#';
    case FieldType::Bytes: return 'Y';
    }
    return '?';
}

// A Null cell checks every NULL view of the accessors. Text and Bytes cells are compared as they
// are. Any other kind is a token, compared after formatting our value for the field's type.
void expectCell(const Table& table, std::size_t row, int field, const ExpectedCell& expected)
{
    const FieldType type = table.fields()[static_cast<std::size_t>(field)].type;
    // value() is fetched up front, so a failing accessor shows up for every kind, NULL included.
    const Value value = table.value(row, field);
    if (expected.kind == ExpectedCell::Kind::Null) {
        EXPECT_TRUE(table.isNull(row, field));
        EXPECT_TRUE(std::holds_alternative<std::monostate>(value));
        // NULL alpha and memo read as empty text, and a NULL logical as false, rather than
        // throwing.
        if (type == FieldType::Alpha || type == FieldType::Memo) {
            EXPECT_EQ(table.text(row, field), "");
        }
        if (type == FieldType::Logical) {
            EXPECT_FALSE(table.logical(row, field));
        }
        return;
    }
    EXPECT_FALSE(table.isNull(row, field));
    switch (expected.kind) {
    case ExpectedCell::Kind::Text:
        EXPECT_EQ(table.text(row, field), expected.text);
        EXPECT_EQ(std::get<std::string>(value), expected.text);
        return;
    case ExpectedCell::Kind::Bytes:
        EXPECT_EQ(std::get<std::string>(value).size(), expected.size);
        EXPECT_EQ(paradox_test::md5Hex(std::get<std::string>(value)), expected.md5);
        return;
    default:
        break;
    }
    const std::string& token = expected.text;
    switch (type) {
    case FieldType::Short:
    case FieldType::Long:
    case FieldType::AutoIncrement:
        EXPECT_EQ(std::to_string(std::get<std::int32_t>(value)), token);
        break;
    case FieldType::Currency:
    case FieldType::Number:
        // The comparison is exact double equality with the token parsed by strtod, so the token
        // must round to the very same double.
        EXPECT_EQ(std::get<double>(value), number(token));
        break;
    case FieldType::Bcd:
        // That reader goes through a double; the stored decimal must round to the same one.
        EXPECT_EQ(number(std::get<Bcd>(value).text), number(token)) << std::get<Bcd>(value).text;
        break;
    case FieldType::Date:
        EXPECT_EQ(dateText(std::get<Date>(value).day), token);
        break;
    case FieldType::Time:
        EXPECT_EQ(timeText(std::get<Time>(value).milliseconds), token);
        break;
    case FieldType::Timestamp:
        EXPECT_EQ(timestampText(std::get<Timestamp>(value).milliseconds), token);
        break;
    case FieldType::Logical:
        // The dump writes logicals as "true" or "false"; both the variant and logical() must agree
        // with it.
        EXPECT_EQ(std::get<bool>(value) ? "true" : "false", token);
        EXPECT_EQ(table.logical(row, field), token == "true");
        break;
    default:
        // Reached for types with no token format, such as memos or blobs given as a token.
        ADD_FAILURE() << "no comparison for the token " << token;
    }
}

class SampleTable : public testing::TestWithParam<const char*> {};

TEST_P(SampleTable, ReadsAsTheIndependentDumpSays)
{
    const std::string dumpName = GetParam();
    const paradox_test::ExpectedDump dump =
        paradox_test::readExpectedDump(testing_support::fixture("paradox/expected/" + dumpName + ".txt"));
    // The dump names the table path relative to the paradox fixtures, not the dump's own
    // directory.
    const std::filesystem::path file = testing_support::fixture("paradox/" + dump.table.string());

    // An encrypted table must refuse to open with exactly this message, and nothing else is
    // checked for it.
    if (dump.encrypted) {
        try {
            Table::open(file);
            FAIL() << "an encrypted table opened";
        } catch (const ParadoxError& error) {
            EXPECT_EQ(std::string(error.what()), file.string() + ": the table is encrypted (password protected); encrypted tables cannot be read");
        }
        return;
    }

    const Table table = Table::open(file);
    EXPECT_EQ(table.fileVersion(), dump.fileVersion);
    EXPECT_EQ(table.codePage(), dump.codePage);
    // This is an ASSERT because the loop below indexes both field lists by the same position.
    ASSERT_EQ(table.fields().size(), dump.fields.size());
    int keys = 0;
    for (std::size_t i = 0; i < dump.fields.size(); ++i) {
        const FieldDef& field = table.fields()[i];
        EXPECT_EQ(field.name, dump.fields[i].name);
        EXPECT_EQ(typeLetter(field.type), dump.fields[i].letter) << field.name;
        EXPECT_EQ(field.size, dump.fields[i].size) << field.name;
        // Looking a field up by its own name must give back its position.
        EXPECT_EQ(table.fieldIndex(field.name), static_cast<int>(i));
        // The expected key count is the number of fields the dump marks as key.
        keys += dump.fields[i].key ? 1 : 0;
    }
    EXPECT_EQ(table.keyFieldCount(), keys);
    ASSERT_EQ(table.recordCount(), dump.records);
    // This checks the dump itself, so the row loop cannot run past either side.
    ASSERT_EQ(dump.rows.size(), dump.records);

    // Keyed by row and field name, and built only from corrections for this dump, so other tables
    // are unaffected.
    std::map<std::pair<std::size_t, std::string>, ExpectedCell> corrections;
    for (const TrueValue& correction : trueValues) {
        if (dumpName == correction.dump)
            corrections.emplace(std::make_pair(correction.row, std::string(correction.field)), correction.cell);
    }
    for (std::size_t row = 0; row < dump.rows.size(); ++row) {
        ASSERT_EQ(dump.rows[row].size(), dump.fields.size()) << "row " << row;
        for (std::size_t field = 0; field < dump.fields.size(); ++field) {
            SCOPED_TRACE("row " + std::to_string(row) + ", field " + dump.fields[field].name);
            const auto correction = corrections.find({row, dump.fields[field].name});
            // A correction, when present, takes the place of the dump's cell for that row and
            // field.
            expectCell(table, row, static_cast<int>(field), correction != corrections.end() ? correction->second : dump.rows[row][field]);
        }
    }
}

// Parameter names may contain only letters, digits and underscores, so
// "paradoxdriver/joins/paradox-ascii" becomes "paradoxdriver_joins_paradox_ascii".
INSTANTIATE_TEST_SUITE_P(Paradox, SampleTable, testing::ValuesIn(dumps), [](const testing::TestParamInfo<const char*>& param) {
    std::string name = param.param;
    for (char& c : name) {
        if (!std::isalnum(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
});

} // namespace
