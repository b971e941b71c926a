/*
 * Checks that RegistryKey stores named integers under a backslash path inside a temporary config
 * folder, which the fixture puts in XDG_CONFIG_HOME for each test. A key such as
 * Software\Welmor\Tessik maps to Welmor/Tessik.conf below that folder, whose [General] lines read
 * like PrinterIndex=-1. Reading a missing or malformed value gives nullopt and creates no file.
 * Only a text that fits in 32 bits reads as a number, a failed write throws SettingsError, and a
 * path without an organisation and an application is refused.
 */
#include "platform/settings/RegistryKey.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

using platform::RegistryKey;
using platform::SettingsError;
using testing_support::TempDir;
using testing_support::writeFile;

// Points the user's config folder at a temporary directory for the test.
class RegistryKeyTest : public testing::Test {
protected:
    // Members are built before the constructor body runs, so config.path() already exists here,
    // and every key made in a test resolves below it.
    RegistryKeyTest() { setenv("XDG_CONFIG_HOME", config.path().c_str(), 1); }
    ~RegistryKeyTest() override { unsetenv("XDG_CONFIG_HOME"); }

    TempDir config;
};

TEST_F(RegistryKeyTest, AnIntegerIsWrittenAndReadBack)
{
    RegistryKey tessik("Software\\Welmor\\Tessik");
    tessik.writeInteger("PrinterIndex", 3);
    EXPECT_EQ(tessik.readInteger("PrinterIndex"), 3);
    tessik.writeInteger("PrinterIndex", -1);
    // A fresh object reads -1 back, so the value reached the file and was not only held by the
    // first object.
    EXPECT_EQ(RegistryKey("Software\\Welmor\\Tessik").readInteger("PrinterIndex"), -1);
    EXPECT_NE(testing_support::readFile(config / "Welmor/Tessik.conf").find("PrinterIndex=-1"), std::string::npos);
}

TEST_F(RegistryKeyTest, EachProgramHasItsOwnKey)
{
    RegistryKey("Software\\Welmor\\Kadrix").writeInteger("PrinterIndex", 2);
    EXPECT_EQ(RegistryKey("Software\\Welmor\\Tessik").readInteger("PrinterIndex"), std::nullopt);
    EXPECT_EQ(RegistryKey("Software\\Welmor\\Kadrix").readInteger("PrinterIndex"), 2);
}

TEST_F(RegistryKeyTest, AMissingKeyOrValueReadsAsNothingAndCreatesNothing)
{
    RegistryKey tessik("Software\\Welmor\\Tessik");
    EXPECT_EQ(tessik.readInteger("PrinterIndex"), std::nullopt);
    // Reading a missing key leaves the config folder empty.
    EXPECT_TRUE(std::filesystem::is_empty(config.path()));
    tessik.writeInteger("Other", 1);
    // Another name in the same key does not answer for PrinterIndex.
    EXPECT_EQ(tessik.readInteger("PrinterIndex"), std::nullopt);
}

struct StoredCase {
    const char* name;
    std::string line;
    std::optional<std::int32_t> read;
};

void PrintTo(const StoredCase& c, std::ostream* out) { *out << c.name; }

class RegistryKeyStored : public RegistryKeyTest, public testing::WithParamInterface<StoredCase> {};

TEST_P(RegistryKeyStored, OnlyA32BitIntegerReadsAsOne)
{
    writeFile(config / "Welmor/Tessik.conf", "[General]\n" + GetParam().line + "\n");
    EXPECT_EQ(RegistryKey("Software\\Welmor\\Tessik").readInteger("PrinterIndex"), GetParam().read);
}

INSTANTIATE_TEST_SUITE_P(Cases, RegistryKeyStored, testing::Values(
    StoredCase{"Integer", "PrinterIndex=7", 7},
    StoredCase{"Text", "PrinterIndex=Laser", std::nullopt},
    StoredCase{"Empty", "PrinterIndex=", std::nullopt},
    StoredCase{"Largest", "PrinterIndex=2147483647", 2147483647},
    StoredCase{"BeyondThirtyTwoBits", "PrinterIndex=2147483648", std::nullopt},
    StoredCase{"List", "PrinterIndex=1, 2", std::nullopt}),
    [](const testing::TestParamInfo<StoredCase>& c) { return std::string(c.param.name); });

TEST_F(RegistryKeyTest, AValueThatCannotBeStoredRaisesTheWriteError)
{
    // The config folder is a file, so no key can be made below it.
    writeFile(config / "not-a-folder", "");
    // The fixture's destructor still clears this overridden variable after the test.
    setenv("XDG_CONFIG_HOME", (config / "not-a-folder").c_str(), 1);
    try {
        RegistryKey("Software\\Welmor\\Kadrix").writeInteger("PrinterIndex", 1);
        FAIL() << "the write counted as done";
    } catch (const SettingsError& error) {
        EXPECT_STREQ(error.what(), "Failed to set data for 'PrinterIndex'");
    }
}

TEST(RegistryKey, AKeyMustNameAnOrganisationAndAnApplication)
{
    EXPECT_THROW(RegistryKey("Software\\Welmor"), std::invalid_argument);
    // The path must start with Software and name a non-empty organisation and application; deeper
    // parts are allowed.
    EXPECT_THROW(RegistryKey("Welmor\\Tessik\\x"), std::invalid_argument);
    EXPECT_THROW(RegistryKey("Software\\\\Tessik"), std::invalid_argument);
    EXPECT_NO_THROW(RegistryKey("Software\\Welmor\\Tessik\\Printers"));
}
