/*
 * Tests path lookup: fileExists and filePath take backslash or slash as separator and match each
 * folder and the file name against what is on disk without regard to case. An exact match wins,
 * and when several names differ only in case and none is exact, a FileError names every candidate.
 * Each test moves into a fresh temporary folder through CurrentDirectory, so relative names
 * resolve there. StartDirectory is checked to return to the folder that was current when it was
 * made.
 */
#include "platform/files/FileError.h"
#include "platform/files/Paths.h"
#include "platform/files/StartDirectory.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cctype>

using testing_support::CurrentDirectory;
using testing_support::TempDir;

TEST(Paths, BackslashSeparatesDirectories)
{
    TempDir dir;
    CurrentDirectory here(dir.path());
    testing_support::writeFile(dir / "Data" / "Tessik.cfg", "x");
    EXPECT_TRUE(platform::fileExists("Data\\Tessik.cfg"));
    EXPECT_TRUE(platform::fileExists("Data/Tessik.cfg"));
    EXPECT_FALSE(platform::fileExists("Data\\Other.cfg"));
    EXPECT_FALSE(platform::fileExists("Data"));   // a directory is not a file
}

struct CaseRow {
    const char* what;
    std::vector<std::string> onDisk;   // files, relative to the folder
    const char* asked;
    const char* found;                 // what filePath gives
};

class PathsCase : public testing::TestWithParam<CaseRow> {};

TEST_P(PathsCase, FindsTheFileWhateverItsCase)
{
    const CaseRow& row = GetParam();
    TempDir dir;
    CurrentDirectory here(dir.path());
    for (const std::string& file : row.onDisk)
        testing_support::writeFile(dir / file, file);
    // filePath gives each part as spelled on disk where a match exists and keeps the asked
    // spelling, with slashes, where none does; the new-file row keeps "New.cfg" but takes the
    // found folder "data".
    EXPECT_EQ(platform::filePath(row.asked).string(), row.found);
}

INSTANTIATE_TEST_SUITE_P(Rows, PathsCase, testing::Values(
    CaseRow{"exact", {"Leden.DB", "LEDEN.DB"}, "Leden.DB", "Leden.DB"},
    CaseRow{"upper on disk", {"LEDEN.DB"}, "Leden.DB", "LEDEN.DB"},
    CaseRow{"tilde name", {"~VEREN.DB"}, "~Veren.db", "~VEREN.DB"},
    CaseRow{"each folder", {"data/TESSIK.CFG"}, "Data\\Tessik.cfg", "data/TESSIK.CFG"},
    CaseRow{"new file in a found folder", {"data/TESSIK.CFG"}, "Data\\New.cfg", "data/New.cfg"},
    CaseRow{"missing folder keeps the rest", {"x"}, "Data\\Tessik.cfg", "Data/Tessik.cfg"},
    CaseRow{"accented letter", {"RENÉ.TXT"}, "René.txt", "RENÉ.TXT"},
    CaseRow{"ÿ and Ÿ", {"ŸŠŒŽ.txt"}, "ÿšœž.txt", "ŸŠŒŽ.txt"},
    CaseRow{"ß has no upper case", {"STRASSE.TXT"}, "straße.txt", "straße.txt"},
    CaseRow{"a byte that is not UTF-8 matches itself", {"CAF\xE9.TXT"}, "caf\xE9.txt", "CAF\xE9.TXT"},
    CaseRow{"a byte that is not UTF-8 is no letter", {"CAF\xC9.TXT"}, "caf\xE9.txt", "caf\xE9.txt"}),
    [](const testing::TestParamInfo<CaseRow>& row) {
        // Test names may hold only letters, digits and underscores, so every other character of
        // the description, spaces and non-ASCII bytes included, becomes an underscore.
        std::string name = row.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST(Paths, SeveralMatchesAndNoneExactAreNamedInTheError)
{
    TempDir dir;
    CurrentDirectory here(dir.path());
    testing_support::writeFile(dir / "LEDEN.DB", "1");
    testing_support::writeFile(dir / "leden.db", "2");
    try {
        platform::fileExists("Leden.DB");
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_STREQ(error.what(),
                     "Several files match \"Leden.DB\" without regard to case, and none exactly: "
                     "\"LEDEN.DB\", \"leden.db\"");
    }
}

TEST(Paths, ATableInAFolderIsLookedUpInThatFolder)
{
    TempDir dir;
    testing_support::writeFile(dir / "club" / "LEDEN.DB", "x");
    // The folder is asked in upper case while on disk it is lower case, so the folder is matched
    // without regard to case too; a trailing slash changes nothing, and an empty folder gives the
    // bare name.
    const std::string folder = dir.path().string() + "/CLUB";
    EXPECT_EQ(platform::filePath(folder, "Leden.DB"), dir.path() / "club" / "LEDEN.DB");
    EXPECT_EQ(platform::filePath(folder + "/", "Leden.DB"), dir.path() / "club" / "LEDEN.DB");
    EXPECT_EQ(platform::filePath("", "Leden.DB"), std::filesystem::path("Leden.DB"));
}

TEST(StartDirectory, RestoreReturnsToWhereItWasRecorded)
{
    TempDir start;
    TempDir elsewhere;
    CurrentDirectory here(start.path());
    platform::StartDirectory recorded;
    std::filesystem::current_path(elsewhere.path());
    recorded.restore();
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(start.path()));
}
