/*
 * Tests runAndWait: it starts a program from the current directory with one argument passed
 * unchanged, backslash included, waits for it to end and returns its exit code, and returns
 * started false with an error text when the program is missing or not executable.
 */
#include "platform/process/RunProgram.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

using testing_support::CurrentDirectory;
using testing_support::readFile;
using testing_support::TempDir;

TEST(RunProgram, StartsInTheCurrentDirectoryWithOneArgumentAndWaits)
{
    TempDir dir;
    CurrentDirectory here(dir.path());
    // The script sleeps first so the test shows runAndWait waits; seen.txt holds the argument
    // count, the argument and the working directory.
    testing_support::writeFile(dir / "Tool",
        "#!/bin/sh\nsleep 0.2\nprintf '%s|%s|%s' \"$#\" \"$1\" \"$(pwd)\" > seen.txt\nexit 3\n");
    chmod((dir / "Tool").c_str(), 0755);

    const auto result = platform::runAndWait("Tool", "Data\\Tessik.cfg");
    ASSERT_TRUE(result.started) << result.error;
    EXPECT_EQ(result.exitCode, 3);
    // Written before the program ended, so present as soon as runAndWait returns.
    EXPECT_EQ(readFile(dir / "seen.txt"),
              "1|Data\\Tessik.cfg|" + std::filesystem::canonical(dir.path()).string());
}

TEST(RunProgram, ReportsAProgramThatCannotStart)
{
    TempDir dir;
    CurrentDirectory here(dir.path());
    EXPECT_FALSE(platform::runAndWait("Missing", "x").started);
    testing_support::writeFile(dir / "NotExecutable", "data");
    const auto result = platform::runAndWait("NotExecutable", "x");
    EXPECT_FALSE(result.started);
    EXPECT_FALSE(result.error.empty());
}
