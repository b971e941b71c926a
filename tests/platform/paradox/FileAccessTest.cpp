// What the reader does with what stands where a table should be, and with a table read a block
// at a time: only regular files are opened, a file that is no table costs its first bytes, and a
// file shortened while the table is open gives an error instead of wrong values.

#include "platform/paradox/Table.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <functional>

using namespace platform::paradox;

namespace {

// AREACODE.DB: 4.x, 2 KiB blocks 1→2→3→4 from 0x800, 135 records; memo.db: one memo in its .MB.
const char* const areaCodes = "paradox/paradoxdriver/db/AREACODE.DB";
const char* const memos = "paradox/paradoxdriver/fields/memo.db";

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const ParadoxError& error) {
        return error.what();
    }
    return "no error";
}

void makeFifo(const std::filesystem::path& file) { ASSERT_EQ(mkfifo(file.c_str(), 0600), 0) << std::strerror(errno); }

void makeSocket(const std::filesystem::path& file)
{
    const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_GE(socket, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(file.string().size(), sizeof address.sun_path);
    std::strcpy(address.sun_path, file.c_str());
    ASSERT_EQ(bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0) << std::strerror(errno);
    close(socket);
}

void makeDevice(const std::filesystem::path& file) { std::filesystem::create_symlink("/dev/zero", file); }

struct NotAFile {
    const char* title;
    void (*make)(const std::filesystem::path&);
};

void PrintTo(const NotAFile& thing, std::ostream* out) { *out << thing.title; }

const NotAFile notFiles[] = {
    {"NamedPipe", makeFifo},
    {"Socket", makeSocket},
    {"Device", makeDevice},
};

class NotARegularFile : public testing::TestWithParam<NotAFile> {};

// A named pipe would keep the open waiting for a writer, a device would read without end: the
// test finishing at all is half of what it checks.
TEST_P(NotARegularFile, AsTheTableIsRefusedByName)
{
    testing_support::TempDir dir;
    const std::filesystem::path table = dir / "Leden.DB";
    GetParam().make(table);
    EXPECT_EQ(errorOf([&] { Table::open(table); }), table.string() + ": not a regular file");
}

TEST_P(NotARegularFile, AsTheMemoFileIsRefusedByName)
{
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "memo.db", testing_support::readFile(testing_support::fixture(memos)));
    GetParam().make(dir / "memo.mb");
    EXPECT_EQ(errorOf([&] { Table::open(dir / "memo.db"); }), (dir / "memo.mb").string() + ": not a regular file");
}

INSTANTIATE_TEST_SUITE_P(Paradox, NotARegularFile, testing::ValuesIn(notFiles),
                         [](const testing::TestParamInfo<NotAFile>& param) { return std::string(param.param.title); });

// Two memo files that both differ from the table's only in case: the table says so as its own
// error, in the words the file names' lookup uses.
TEST(FileAccess, AnAmbiguousMemoFileNameIsTheTablesError)
{
    testing_support::TempDir dir;
    testing_support::writeFile(dir / "memo.db", testing_support::readFile(testing_support::fixture(memos)));
    const std::string memoBytes = testing_support::readFile(testing_support::fixture("paradox/paradoxdriver/fields/memo.mb"));
    testing_support::writeFile(dir / "memo.MB", memoBytes);
    testing_support::writeFile(dir / "MEMO.MB", memoBytes);
    EXPECT_EQ(errorOf([&] { Table::open(dir / "memo.db"); }),
              "Several files match \"" + (dir / "memo.mb").string() + "\" without regard to case, and none exactly: \""
                  + (dir / "MEMO.MB").string() + "\", \"" + (dir / "memo.MB").string() + "\"");
}

TEST(FileAccess, ADirectoryKeepsItsOwnMessage)
{
    testing_support::TempDir dir;
    std::filesystem::create_directory(dir / "Leden.DB");
    EXPECT_EQ(errorOf([&] { Table::open(dir / "Leden.DB"); }), (dir / "Leden.DB").string() + ": is a directory, not a file");
}

// Sparse files: 2 GB that cost nothing to make. Only the header is read, so the answer comes
// at once and without memory; a header that claims the most blocks and records the numbers
// hold leads to no allocation of that size either.
TEST(FileAccess, ALargeFileIsJudgedByItsHeader)
{
    testing_support::TempDir dir;
    const std::filesystem::path zeros = dir / "Leden.DB";
    testing_support::writeFile(zeros, "");
    std::filesystem::resize_file(zeros, std::uintmax_t{2} << 30);
    EXPECT_EQ(errorOf([&] { Table::open(zeros); }), zeros.string() + ": unknown Paradox file version 0");

    std::string header = testing_support::readFile(testing_support::fixture(areaCodes)).substr(0, 0x800);
    const auto put16 = [&](std::size_t at, unsigned value) {
        header[at] = static_cast<char>(value & 0xFF);
        header[at + 1] = static_cast<char>(value >> 8);
    };
    put16(0x06, 0xFFFF);   // records: 0xFFFFFFFF
    put16(0x08, 0xFFFF);
    put16(0x0C, 0xFFFF);   // file blocks
    put16(0x10, 0xFFFF);   // last block
    const std::filesystem::path claims = dir / "Claims.DB";
    testing_support::writeFile(claims, header);
    std::filesystem::resize_file(claims, std::uintmax_t{2} << 30);
    // The first block is all zeros: it ends the chain at once.
    EXPECT_EQ(errorOf([&] { Table::open(claims); }),
              claims.string() + ": the block chain ends at block 1, but the header names block 65535 as the last");
}

// Records read in any order come from their own blocks, whichever block was read last.
TEST(FileAccess, RecordsReadInAnyOrderAreThoseReadInOrder)
{
    const Table table = Table::open(testing_support::fixture(areaCodes));
    ASSERT_EQ(table.recordCount(), 135u);
    std::vector<std::string> inOrder;
    for (std::size_t record = 0; record < table.recordCount(); ++record)
        inOrder.push_back(table.text(record, 0) + "|" + table.text(record, 1));
    for (std::size_t step : {134u, 37u, 1u}) {
        for (std::size_t i = 0, record = table.recordCount() - 1; i < table.recordCount(); ++i) {
            EXPECT_EQ(table.text(record, 0) + "|" + table.text(record, 1), inOrder[record]) << "record " << record;
            record = (record + table.recordCount() - step) % table.recordCount();
        }
    }
}

// Another program may shorten a file the table holds open: the blocks and memos no longer there
// give an error naming the file, never values from outside it.
TEST(FileAccess, AFileShortenedWhileOpenGivesAnError)
{
    testing_support::TempDir dir;
    const std::filesystem::path areas = dir / "AREACODE.DB";
    testing_support::writeFile(areas, testing_support::readFile(testing_support::fixture(areaCodes)));
    const Table table = Table::open(areas);
    std::filesystem::resize_file(areas, 0x800 + 2 * 0x800);
    EXPECT_NO_THROW(table.text(0, 0));
    EXPECT_EQ(errorOf([&] { table.text(table.recordCount() - 1, 0); }),
              areas.string() + ": data block 4 can no longer be read whole: the file was shortened after it was opened");

    testing_support::writeFile(dir / "memo.db", testing_support::readFile(testing_support::fixture(memos)));
    std::filesystem::path memoSource = testing_support::fixture(memos);
    memoSource.replace_extension(".mb");
    testing_support::writeFile(dir / "memo.mb", testing_support::readFile(memoSource));
    const Table memo = Table::open(dir / "memo.db");
    std::filesystem::resize_file(dir / "memo.mb", 4096);
    EXPECT_EQ(errorOf([&] { memo.text(0, 1); }),
              (dir / "memo.mb").string() + ": record 1, field \"MEMO\": the memo file was shortened after it was opened");
}

} // namespace
