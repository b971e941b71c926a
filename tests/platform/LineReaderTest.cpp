#include "platform/files/FileError.h"
#include "platform/files/LineReader.h"
#include "platform/text/StringList.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::LineReader;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::vector<std::string> readLines(const std::filesystem::path& file, std::size_t blockSize)
{
    LineReader reader(file, blockSize);
    std::vector<std::string> lines;
    while (const auto line = reader.next())
        lines.emplace_back(*line);
    return lines;
}

struct ReadCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;
    friend void PrintTo(const ReadCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class LineReaderSplit : public testing::TestWithParam<ReadCase> {};

} // namespace

// Every block size from one byte to past the whole text puts the first block boundary at every
// place in the text, a CR LF split across two blocks among them; the lines are those of
// splitLines each time.
TEST_P(LineReaderSplit, GivesTheLinesOfSplitLinesWhereverTheBlocksEnd)
{
    const ReadCase& c = GetParam();
    ASSERT_EQ(platform::splitLines(c.text), c.lines);
    TempDir dir;
    writeFile(dir / "in.txt", c.text);
    for (std::size_t blockSize = 1; blockSize <= c.text.size() + 1; ++blockSize)
        EXPECT_EQ(readLines(dir / "in.txt", blockSize), c.lines) << "blocks of " << blockSize;
    EXPECT_EQ(readLines(dir / "in.txt", LineReader::kBlockSize), c.lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReaderSplit, testing::Values(
    ReadCase{"Empty", "", {}},
    ReadCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
    ReadCase{"LastLineWithoutEnd", "ab\r\ncd", {"ab", "cd"}},
    ReadCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
    ReadCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
    ReadCase{"CrCrLf", "a\r\r\nb", {"a", "", "b"}},
    ReadCase{"EmptyLinesKept", "\r\n\r\nx\r\n", {"", "", "x"}},
    ReadCase{"OnlyLineEnd", "\r\n", {""}},
    ReadCase{"FinalLoneCr", "a\r", {"a"}},
    ReadCase{"TwoCrs", "\r\r", {"", ""}},
    ReadCase{"EightBitAndNul", std::string("\xe9t\0e\r\nz", 7), {std::string("\xe9t\0e", 4), "z"}},
    ReadCase{"AddressLines", "00121001Lid nummer 00001        Dorpsstraat 2\r\n00121002Lid nummer 00002\r\n",
             {"00121001Lid nummer 00001        Dorpsstraat 2", "00121002Lid nummer 00002"}}),
    [](const testing::TestParamInfo<ReadCase>& c) { return std::string(c.param.name); });

// A line longer than many blocks comes whole, and so do the lines after it.
TEST(LineReader, ALineLongerThanItsBlocksComesWhole)
{
    TempDir dir;
    const std::string longLine(200000, 'x');
    writeFile(dir / "in.txt", longLine + "\r\n" + "kort\r\n");
    EXPECT_EQ(readLines(dir / "in.txt", 7), (std::vector<std::string>{longLine, "kort"}));
    EXPECT_EQ(readLines(dir / "in.txt", LineReader::kBlockSize), (std::vector<std::string>{longLine, "kort"}));
}

// The open refuses what StringList refuses, with the same messages, before anything is read.
TEST(LineReader, RefusesAMissingFileAPipeAndAFolder)
{
    TempDir dir;
    try {
        LineReader reader(dir / "weg.txt");
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "Cannot open file \"" + (dir / "weg.txt").string() + "\": No such file or directory");
    }
    // A named pipe without a writer would hold a blocking open for ever.
    ASSERT_EQ(mkfifo((dir / "Adressen.txt").c_str(), 0600), 0);
    std::filesystem::create_directory(dir / "map");
    for (const char* name : {"Adressen.txt", "map"}) {
        try {
            LineReader reader(dir / name);
            FAIL() << "no error for " << name;
        } catch (const platform::FileError& error) {
            EXPECT_EQ(std::string(error.what()), (dir / name).string() + ": not a regular file");
        }
    }
}

// /proc/self/mem is a regular file whose first bytes (address 0) cannot be read.
TEST(LineReader, AReadErrorNamesTheFile)
{
    if (::access("/proc/self/mem", R_OK) != 0)
        GTEST_SKIP() << "/proc/self/mem cannot be read here";
    LineReader reader("/proc/self/mem");
    try {
        reader.next();
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read file \"/proc/self/mem\": Input/output error");
    }
}
