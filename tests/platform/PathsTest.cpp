#include "platform/files/Paths.h"
#include "platform/files/StartDirectory.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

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
