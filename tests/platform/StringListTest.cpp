/*
 * Tests StringList's own file methods: loadFromFile replaces any earlier lines and splits at CR
 * LF, a lone CR or a lone LF, keeping empty lines and any byte, NUL included; saveToFile ends each
 * line with CR LF, truncates a longer file and writes an empty file for an empty list. Both throw
 * FileError, and the load error names the file.
 */
#include "platform/text/FileError.h"
#include "platform/text/StringList.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using platform::StringList;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class StringListLoad : public testing::TestWithParam<SplitCase> {};

TEST_P(StringListLoad, SplitsAtEveryKindOfLineEnd)
{
    TempDir dir;
    writeFile(dir / "in.txt", GetParam().text);
    StringList list;
    // The line added first must be gone after loading, showing the load replaces the lines rather
    // than appending.
    list.add("old");
    list.loadFromFile(dir / "in.txt");
    EXPECT_EQ(list.lines(), GetParam().lines);
}

// LF followed by CR counts as two ends with an empty line between, while CR LF is a single end.
INSTANTIATE_TEST_SUITE_P(Cases, StringListLoad, testing::Values(
    SplitCase{"Empty", "", {}},
    SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
    SplitCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
    SplitCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
    SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
    SplitCase{"EmptyLinesKept", "\r\n\r\nx\r\n", {"", "", "x"}},
    SplitCase{"OnlyLineEnd", "\r\n", {""}},
    SplitCase{"EightBitAndNul", std::string("\xe9t\0e\r\n", 5), {std::string("\xe9t\0e", 4)}}),
    [](const testing::TestParamInfo<SplitCase>& c) { return std::string(c.param.name); });

TEST(StringList, SaveWritesEveryLineWithCrLfAndEmptyListGivesEmptyFile)
{
    TempDir dir;
    StringList list;
    list.saveToFile(dir / "empty.txt");
    EXPECT_EQ(readFile(dir / "empty.txt"), "");

    list.add("een");
    list.add("");
    list.add("tw\xe9\xe9");
    list.saveToFile(dir / "out.txt");
    EXPECT_EQ(readFile(dir / "out.txt"), "een\r\n\r\ntw\xe9\xe9\r\n");

    // An existing, longer file is truncated.
    list.clear();
    list.add("x");
    list.saveToFile(dir / "out.txt");
    EXPECT_EQ(readFile(dir / "out.txt"), "x\r\n");
}

TEST(StringList, FileErrorsNameTheFile)
{
    TempDir dir;
    StringList list;
    try {
        list.loadFromFile(dir / "missing.txt");
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
    }
    // The save fails because the folders in its path do not exist.
    EXPECT_THROW(list.saveToFile(dir / "no" / "such" / "dir.txt"), platform::FileError);
}
