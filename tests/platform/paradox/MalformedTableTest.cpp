// Damaged tables: each case a small corruption of a sample file, and the error it must give.

#include "platform/paradox/Bytes.h"
#include "platform/paradox/Table.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <functional>

using namespace platform::paradox;

namespace {

using Edit = std::function<void(std::string&)>;

// Returns an Edit that writes value little-endian at offset. It writes through file.data(), so the
// offset must lie inside the bytes as they are when the edit runs.
Edit putLe16(std::size_t offset, unsigned value)
{
    return [=](std::string& file) { bytes::putLe16(reinterpret_cast<unsigned char*>(file.data()) + offset, value); };
}
// The four-byte form, used for the header record count at 0x06 and for memo pointers.
Edit putLe32(std::size_t offset, std::uint32_t value)
{
    return [=](std::string& file) { bytes::putLe32(reinterpret_cast<unsigned char*>(file.data()) + offset, value); };
}
// Overwrites a single byte, such as a field type in the header or a block type in the .MB.
Edit putByte(std::size_t offset, unsigned char value)
{
    return [=](std::string& file) { file[offset] = static_cast<char>(value); };
}
// Shortens the bytes to size; std::string::resize would pad with zero bytes if size were larger.
Edit truncateTo(std::size_t size)
{
    return [=](std::string& file) { file.resize(size); };
}

// In the test body, Copy writes the fixture's memo file beside the table, edited by editMemo when
// one is set; any other value writes no memo file.
enum class Memo { None, Copy, Missing };
// With Opening, the case fails if Table::open returns. With Reading, open may succeed, and the
// error is expected while values are read.
enum class When { Opening, Reading };

// One damage case: the fixture to copy, optional edits to its table and memo bytes, and the
// message expected after the file's path.
struct Corruption {
    const char* title;
    const char* table;   // under tests/fixtures/paradox/
    Memo memo;
    Edit editTable;
    Edit editMemo;
    // The expected message names the memo file only when inMemoFile is set.
    bool inMemoFile;     // the message names the .MB rather than the .DB
    When when;
    std::string problem;
};

void PrintTo(const Corruption& corruption, std::ostream* out) { *out << corruption.title; }

// AREACODE.DB: 4.x, 56-byte records, 2 KiB blocks 1→2→3→4 at 0x800, 0x1000, 0x1800, 0x2000.
const char* const areaCodes = "paradoxdriver/db/AREACODE.DB";
// memo.db: record 1 holds a 555-byte memo in slot 63 of the .MB's block at 0x1000; its pointer
// lies at 0x8FA, the slot at 0x1147 of the .MB.
const char* const memos = "paradoxdriver/fields/memo.db";
// This is record 1's memo pointer; the cases below edit the stored length at +4 and the
// modification number at +8.
const std::size_t memoPointer = 0x8FA;
// logical.db: 1-byte records of one logical field, the first at 0x806.
const char* const logicals = "paradoxdriver/fields/logical.db";

// Each message follows from the fixture layout. Cutting AREACODE.DB to 1500 bytes leaves less than
// its 2048-byte header. Cutting it to 9000 ends inside block 4, which spans 0x2000 to 0x2800 (8192
// to 10240). Setting block 1's count word to 40*56 makes the reader report 41 records, so the word
// counts the bytes after the first record.
const Corruption corruptions[] = {
    {"TooShortForAHeader", areaCodes, Memo::None, truncateTo(60), {}, false, When::Opening,
     "the file is too short for a table header (60 bytes)"},
    {"HeaderLargerThanTheFile", areaCodes, Memo::None, truncateTo(1500), {}, false, When::Opening,
     "impossible header size 2048 for a file of 1500 bytes"},
    {"TruncatedInTheLastBlock", areaCodes, Memo::None, truncateTo(9000), {}, false, When::Opening,
     "data block 4 runs past the end of the file"},
    {"BlockPointerOutOfRange", areaCodes, Memo::None, putLe16(0x800, 9), {}, false, When::Opening,
     "data block 9 (after block 1) is out of range: the file has 4 blocks"},
    {"FirstBlockOutOfRange", areaCodes, Memo::None, putLe16(0x0E, 5), {}, false, When::Opening,
     "data block 5 (the first block) is out of range: the file has 4 blocks"},
    {"ChainLoop", areaCodes, Memo::None, putLe16(0x1000, 1), {}, false, When::Opening,
     "the block chain loops: block 1 follows block 2 a second time"},
    {"BrokenBackLink", areaCodes, Memo::None, putLe16(0x1002, 3), {}, false, When::Opening,
     "data block 2 links back to block 3 instead of 1"},
    {"RecordSizeNotTheSumOfTheFields", areaCodes, Memo::None, putLe16(0x00, 57), {}, false, When::Opening,
     "the record size 57 differs from the sum of the field sizes 56"},
    {"PartOfARecord", areaCodes, Memo::None, putLe16(0x804, 35 * 56 + 10), {}, false, When::Opening,
     "data block 1 holds 2026 bytes of records, not a whole number of 56-byte records"},
    {"MoreRecordsThanABlockHolds", areaCodes, Memo::None, putLe16(0x804, 40 * 56), {}, false, When::Opening,
     "data block 1 claims 41 records, more than a block of 2048 bytes holds"},
    {"NegativeRecordCount", areaCodes, Memo::None, putLe16(0x804, 0xFFF0), {}, false, When::Opening,
     "data block 1 has an impossible record count (-16)"},
    {"HeaderCountsOtherRecords", areaCodes, Memo::None, putLe32(0x06, 136), {}, false, When::Opening,
     "the header counts 136 records, but the data blocks hold 135"},
    {"ChainEndsElsewhere", areaCodes, Memo::None, putLe16(0x10, 3), {}, false, When::Opening,
     "the block chain ends at block 4, but the header names block 3 as the last"},
    {"BlockSizeZero", areaCodes, Memo::None, putByte(0x05, 0), {}, false, When::Opening, "impossible block size 0 KiB"},
    {"UnknownFieldType", areaCodes, Memo::None, putByte(0x78, 0x07), {}, false, When::Opening,
     "field 1 has an unknown type 0x07"},
    {"ImpossibleFieldSize", areaCodes, Memo::None, putByte(0x79, 0), {}, false, When::Opening,
     "field 1 (alpha) has an impossible size 0"},
    {"UnknownVersion", areaCodes, Memo::None, putByte(0x39, 13), {}, false, When::Opening, "unknown Paradox file version 13"},
    {"Encrypted", areaCodes, Memo::None, putLe32(0x5C, 0x1234), {}, false, When::Opening,
     "the table is encrypted (password protected); encrypted tables cannot be read"},
    {"EncryptedVersion3", "paradoxdriver/areas/STATES.DB", Memo::None, putLe32(0x25, 0x1234), {}, false, When::Opening,
     "the table is encrypted (password protected); encrypted tables cannot be read"},
    {"NamesRunOutOfTheHeader", "paradoxdriver/areas/STATES.DB", Memo::None, putByte(220, 'x'), {}, false, When::Opening,
     "the header ends inside the name of field 4"},
    {"AnIndexIsNoTable", "paradoxdriver/db/AREACODE.PX", Memo::None, {}, {}, false, When::Opening,
     "this is an index file, not a table (file type 1)"},
    {"ImpossibleLogicalValue", logicals, Memo::None, putByte(0x806 + 2, 5), {}, false, When::Reading,
     "record 3, field \"BOOL\": impossible logical value 5"},
    {"MemoFileShort", memos, Memo::Copy, {}, truncateTo(100), true, When::Opening,
     "the memo file is too short (100 bytes; its header block alone takes 4096)"},
    {"MemoFileWithoutHeader", memos, Memo::Copy, {}, putByte(0, 3), true, When::Opening,
     "the memo file does not start with a header block"},
    {"MemoPointerBeyondTheFile", memos, Memo::Copy, {}, truncateTo(4096), true, When::Reading,
     "record 1, field \"MEMO\": the blob pointer 4159 lies beyond the end of the memo file"},
    {"MemoPointerInsideABlock", memos, Memo::Copy, putLe32(memoPointer, 0x113F), {}, true, When::Reading,
     "record 1, field \"MEMO\": the blob pointer 4415 is not at the start of a block"},
    {"MemoPointerMissing", memos, Memo::Copy, putLe32(memoPointer, 0), {}, true, When::Reading,
     "record 1, field \"MEMO\": the blob of 555 bytes is longer than its leader, but has no place in the memo file"},
    {"MemoSlotFree", memos, Memo::Copy, {}, putByte(0x1147, 0), true, When::Reading,
     "record 1, field \"MEMO\": the blob pointer names free slot 63"},
    {"MemoSlotBeyondTheBlock", memos, Memo::Copy, {}, putByte(0x1147, 0xFF), true, When::Reading,
     "record 1, field \"MEMO\": slot 63 lies outside the data area of its block"},
    {"MemoLengthDiffers", memos, Memo::Copy, putLe32(memoPointer + 4, 556), {}, true, When::Reading,
     "record 1, field \"MEMO\": the memo file stores 555 bytes where the record says 556"},
    {"MemoBlockOfAnotherType", memos, Memo::Copy, {}, putByte(0x1000, 4), true, When::Reading,
     "record 1, field \"MEMO\": the blob pointer leads to a block of type 4, not to a blob"},
    {"MemoOfAnotherModification", memos, Memo::Copy, putLe16(memoPointer + 8, 2), {}, true, When::Reading,
     "record 1, field \"MEMO\": the memo file holds another version of the blob (modification 1, the record expects 2)"},
    {"MemoDiffersFromItsLeader", memos, Memo::Copy, putByte(0x806 + 4, '#'), {}, true, When::Reading,
     "record 1, field \"MEMO\": the memo file's blob does not match its beginning in the record"},
    {"LargeBlobLongerThanTheFile", "paradoxdriver/fields/graphic240.db", Memo::Copy, {}, truncateTo(12288), true,
     When::Reading, "record 1, field \"Graph\": the blob length 20086 exceeds the size of the memo file"},
    {"LargeBlobPastItsBlocks", "paradoxdriver/fields/graphic240.db", Memo::Copy, {}, putLe16(0x1001, 4), true,
     When::Reading, "record 1, field \"Graph\": the blob of 20086 bytes does not fit the 4 blocks its block header claims"},
};

class MalformedTable : public testing::TestWithParam<Corruption> {};

// Copies the fixture, and its memo file if wanted, into a fresh directory and applies the edits.
// It then opens the table and reads every value, expecting a ParadoxError whose message is exactly
// the damaged file's path plus the problem.
TEST_P(MalformedTable, GivesAnErrorNamingTheFileAndTheProblem)
{
    const Corruption& corruption = GetParam();
    testing_support::TempDir dir;
    // Case paths are relative to the paradox/ fixture directory, so the prefix is added here.
    const std::filesystem::path source = testing_support::fixture(std::string("paradox/") + corruption.table);
    const std::filesystem::path table = dir / source.filename().string();
    std::string bytes = testing_support::readFile(source);
    if (corruption.editTable)
        corruption.editTable(bytes);
    testing_support::writeFile(table, bytes);
    std::filesystem::path memo = source;
    // The memo name follows the case of the table's extension: .db gives .mb, and any other
    // extension, such as .DB or .PX, gives .MB.
    memo.replace_extension(source.extension() == ".db" ? ".mb" : ".MB");
    // memoCopy is computed even when no memo is written, because messages with inMemoFile set name
    // it.
    const std::filesystem::path memoCopy = dir / memo.filename().string();
    if (corruption.memo == Memo::Copy) {
        std::string memoBytes = testing_support::readFile(memo);
        if (corruption.editMemo)
            corruption.editMemo(memoBytes);
        testing_support::writeFile(memoCopy, memoBytes);
    }

    // For example, "<dir>/memo.mb: the memo file is too short (100 bytes; its header block alone
    // takes 4096)".
    const std::string expected = (corruption.inMemoFile ? memoCopy : table).string() + ": " + corruption.problem;
    const auto readEverything = [&] {
        const Table opened = Table::open(table);
        // ADD_FAILURE records the failure without leaving the lambda, so reading continues and any
        // later error message is still checked.
        if (corruption.when == When::Opening)
            ADD_FAILURE() << "the table opened";
        // Reading every field of every record brings out the errors that appear only when a value
        // is read; the values themselves are discarded.
        for (std::size_t record = 0; record < opened.recordCount(); ++record) {
            for (int field = 0; field < static_cast<int>(opened.fields().size()); ++field)
                opened.value(record, field);
        }
    };
    try {
        readEverything();
        // This line is reached only if nothing threw. Exceptions other than ParadoxError are not
        // caught here, and gtest reports them as failures.
        FAIL() << "no error";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), expected);
    }
}

INSTANTIATE_TEST_SUITE_P(Paradox, MalformedTable, testing::ValuesIn(corruptions),
                         [](const testing::TestParamInfo<Corruption>& param) { return std::string(param.param.title); });

// With no .MB beside memo.db, opening fails and the message names the table first, then the
// lower-case memo path it looked for.
TEST(MalformedTable, AMissingMemoFileIsReportedWhenTheTableOpens)
{
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "memo.db", testing_support::readFile(testing_support::fixture(std::string("paradox/") + memos)));
    try {
        Table::open(dir / "memo.db");
        FAIL() << "opened";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "memo.db").string() + ": the memo file " + (dir / "memo.mb").string() + " is missing");
    }
}

// A path where nothing exists is reported with the table's own path.
TEST(MalformedTable, AMissingTableIsReportedByName)
{
    testing_support::TempDir dir;
    try {
        Table::open(dir / "Leden.DB");
        FAIL() << "opened";
    } catch (const ParadoxError& error) {
        EXPECT_EQ(std::string(error.what()), (dir / "Leden.DB").string() + ": the file does not exist");
    }
}

// fromBytes parses bytes held in memory, with no memo passed. The name given as its first argument
// prefixes the message, and the same ChainLoop edit gives the same words as opening the file.
TEST(MalformedTable, FromBytesChecksAsOpenDoes)
{
    std::string bytes = testing_support::readFile(testing_support::fixture(std::string("paradox/") + areaCodes));
    putLe16(0x1000, 1)(bytes);
    // The inner catch checks the message and then rethrows, so EXPECT_THROW also confirms that the
    // exception is a ParadoxError.
    EXPECT_THROW(
        {
            try {
                Table::fromBytes("AREACODE.DB", bytes, std::nullopt);
            } catch (const ParadoxError& error) {
                EXPECT_STREQ(error.what(), "AREACODE.DB: the block chain loops: block 1 follows block 2 a second time");
                throw;
            }
        },
        ParadoxError);
}

} // namespace
