/*
 * Tests the free functions readStringList and saveStringList: the load splits like StringList's
 * own load and refuses anything but a regular file, and a failed save leaves the old file
 * unchanged with no leftover beside it. A save through a symlink rewrites the target and keeps its
 * permissions. FileSizeLimit and FileAccessAsNobody from the test support provoke the write and
 * permission failures. Errors come as FileError, with messages naming the file.
 */
#include "platform/files/FileError.h"
#include "platform/files/TextFiles.h"
#include "platform/text/StringList.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using platform::StringList;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

struct SplitCase {
    const char* name;
    std::string text;
    std::vector<std::string> lines;    friend void PrintTo(const SplitCase& c, std::ostream* os) { *os << '"' << c.name << '"'; }
};

class TextFilesLoad : public testing::TestWithParam<SplitCase> {};

TEST_P(TextFilesLoad, SplitsAtEveryKindOfLineEnd)
{
    TempDir dir;
    writeFile(dir / "in.txt", GetParam().text);
    StringList list;
    list.add("old");
    // Assigning the result over a list that held "old" shows the load gives only the file's lines.
    list = platform::readStringList(dir / "in.txt");
    EXPECT_EQ(list.lines(), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, TextFilesLoad, testing::Values(
    SplitCase{"Empty", "", {}},
    SplitCase{"CrLf", "a\r\nb\r\n", {"a", "b"}},
    SplitCase{"LastLineWithoutEnd", "a\r\nb", {"a", "b"}},
    SplitCase{"LoneCrAndLoneLf", "a\rb\nc", {"a", "b", "c"}},
    SplitCase{"LfCrIsTwoEnds", "a\n\rb", {"a", "", "b"}},
    SplitCase{"EmptyLinesKept", "\r\n\r\nx\r\n", {"", "", "x"}},
    SplitCase{"OnlyLineEnd", "\r\n", {""}},
    SplitCase{"EightBitAndNul", std::string("\xe9t\0e\r\n", 5), {std::string("\xe9t\0e", 4)}}),
    [](const testing::TestParamInfo<SplitCase>& c) { return std::string(c.param.name); });

TEST(TextFiles, SaveWritesEveryLineWithCrLfAndEmptyListGivesEmptyFile)
{
    TempDir dir;
    StringList list;
    platform::saveStringList(list, dir / "empty.txt");
    EXPECT_EQ(readFile(dir / "empty.txt"), "");

    list.add("een");
    list.add("");
    list.add("tw\xe9\xe9");
    platform::saveStringList(list, dir / "out.txt");
    EXPECT_EQ(readFile(dir / "out.txt"), "een\r\n\r\ntw\xe9\xe9\r\n");

    // An existing, longer file is truncated.
    list.clear();
    list.add("x");
    platform::saveStringList(list, dir / "out.txt");
    EXPECT_EQ(readFile(dir / "out.txt"), "x\r\n");
}

TEST(TextFiles, FileErrorsNameTheFile)
{
    TempDir dir;
    StringList list;
    try {
        list = platform::readStringList(dir / "missing.txt");
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_NE(std::string(error.what()).find("missing.txt"), std::string::npos) << error.what();
    }
    EXPECT_THROW(platform::saveStringList(list, dir / "no" / "such" / "dir.txt"), platform::FileError);
}

// A save that fails, at its first write or a later one, leaves the old file byte for byte and no
// temporary beside it.
TEST(TextFiles, AFailedSaveKeepsTheOldFile)
{
    // A limit of 0 makes the first write fail; 4000 lets some bytes through, since the list is 100
    // lines of 92 bytes, 9200 in all, so the failure comes at a later write.
    for (const rlim_t limit : {rlim_t{0}, rlim_t{4000}}) {
        SCOPED_TRACE(limit);
        TempDir dir;
        const std::string old = "oud\r\nbestand\r\n";
        writeFile(dir / "Adressen.txt", old);
        StringList list;
        for (int i = 0; i < 100; ++i)
            list.add(std::string(90, 'a' + i % 26));
        try {
            testing_support::FileSizeLimit full(limit);
            platform::saveStringList(list, dir / "Adressen.txt");
            FAIL() << "no error";
        } catch (const platform::FileError& error) {
            EXPECT_EQ(std::string(error.what()),
                      "Cannot write file \"" + (dir / "Adressen.txt").string() + "\": File too large");
        }
        EXPECT_EQ(readFile(dir / "Adressen.txt"), old);
        // One entry left in the folder: the old file, and no temporary.
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
    }
}

TEST(TextFiles, SaveKeepsTheFilesPermissionsAndItsLink)
{
    TempDir dir;
    writeFile(dir / "real.cfg", "old\r\n");
    chmod((dir / "real.cfg").c_str(), 0640);
    // The link is relative and names real.cfg in the same folder.
    std::filesystem::create_symlink("real.cfg", dir / "link.cfg");
    StringList list;
    list.add("new");
    platform::saveStringList(list, dir / "link.cfg");
    EXPECT_TRUE(std::filesystem::is_symlink(dir / "link.cfg"));
    EXPECT_EQ(readFile(dir / "real.cfg"), "new\r\n");
    // 0640 is owner read and write plus group read, checked on the target after the save.
    EXPECT_EQ(std::filesystem::status(dir / "real.cfg").permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write
                  | std::filesystem::perms::group_read);
}

// A named pipe without a writer would block an open for ever; it is refused at once, as is a
// folder.
TEST(TextFiles, LoadsOnlyARegularFile)
{
    TempDir dir;
    ASSERT_EQ(mkfifo((dir / "Tessik.cfg").c_str(), 0600), 0);
    // A folder named like a text file shows that the refusal goes by the kind of file, not its
    // name.
    std::filesystem::create_directory(dir / "Label.txt");
    for (const char* name : {"Tessik.cfg", "Label.txt"}) {
        StringList list;
        try {
            list = platform::readStringList(dir / name);
            FAIL() << "no error";
        } catch (const platform::FileError& error) {
            EXPECT_EQ(std::string(error.what()), (dir / name).string() + ": not a regular file");
        }
    }
}

// The folder would take the temporary; the file's permissions keep it as it is all the same.
TEST(TextFiles, AFileTheUserMayNotWriteIsNotReplaced)
{
    TempDir dir;
    // The folder is opened to everyone so a temporary could be created there; only the file's own
    // mode of 0444 stands in the way.
    chmod(dir.path().c_str(), 0777);
    writeFile(dir / "Tessik.cfg", "old\r\n");
    chmod((dir / "Tessik.cfg").c_str(), 0444);
    StringList list;
    list.add("new");
    std::string message = "no error";
    {
        // The save runs inside this scope and its message is kept, so the checks below run after
        // asNobody has ended.
        testing_support::FileAccessAsNobody asNobody;
        try {
            platform::saveStringList(list, dir / "Tessik.cfg");
        } catch (const platform::FileError& error) {
            message = error.what();
        }
    }
    // The error is reported as a failure to create the file, and the old text and a lone folder
    // entry show that nothing was replaced or left behind.
    EXPECT_EQ(message, "Cannot create file \"" + (dir / "Tessik.cfg").string() + "\": Permission denied");
    EXPECT_EQ(readFile(dir / "Tessik.cfg"), "old\r\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}
