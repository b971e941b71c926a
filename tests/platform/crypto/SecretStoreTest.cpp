/*
 * Exercises a store that encrypts secrets into one printable "sodium1:" line using a per-user key
 * file, and the rules it keeps for that file and its folder. A store is built over a key-file
 * path. Protect creates the key file and its folder on first use; reveal only reads an existing
 * file and never creates one. Lines that are damaged, foreign or plain reveal nothing (nullopt).
 * Unsafe key files or folders throw SecretStoreError, and the message names the path. The default
 * key-file path follows XDG_CONFIG_HOME, then HOME, and the environment changes a test makes are
 * undone by a scoped helper.
 */
#include "platform/crypto/SecretStore.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <sys/stat.h>

using platform::crypto::SecretStore;
using platform::crypto::SecretStoreError;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// Keeps only the permission and special bits (mask 07777) and drops the file-type bits, so a
// folder compares equal to 0700 and a file to 0600. A failed stat is reported, and the zeroed
// struct then gives mode 0.
mode_t modeOf(const std::filesystem::path& path)
{
    struct stat status {};
    EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
    return status.st_mode & 07777;
}

// Sets an environment variable for one test and puts the old value back.
class ScopedEnvironment {
public:
    // Saves the current value before changing it. A null value unsets the variable, so a test can
    // check behaviour when it is missing.
    ScopedEnvironment(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name))
            old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    // Restores the saved value, or unsets the variable if it had none, so later tests see the
    // environment as it was.
    ~ScopedEnvironment()
    {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }

private:
    // Only the pointer is kept, so the name passed in must outlive this object; every caller
    // passes a string literal.
    const char* name_;
    // Empty when the variable was unset at construction. This keeps "unset" apart from "set to the
    // empty string" when restoring.
    std::optional<std::string> old_;
};

} // namespace

TEST(SecretStore, ProtectsIntoOnePrintableLineThatRevealsTheSecretAgain)
{
    TempDir dir;
    SecretStore store(dir / "Welmor" / "Pellora.key");
    // The secrets cover empty, a non-ASCII byte, quote, backslash, CR and LF, an embedded NUL, and
    // 300 bytes. The explicit length of 10 keeps the NUL and the x after it.
    for (const std::string& secret : {std::string("geheim"), std::string(), std::string("p\xE9 w=\"\\\r\n\0x", 10),
                                     std::string(300, 'x')}) {
        const std::string line = store.protect(secret);
        EXPECT_TRUE(SecretStore::isProtected(line));
        EXPECT_TRUE(line.starts_with("sodium1:"));
        // Every character must lie above space and below 127, so the line holds no whitespace or
        // control characters.
        for (char c : line)
            EXPECT_TRUE(c > ' ' && c < 127) << "not printable: " << int(c);
        if (!secret.empty()) {
            // Skipped for the empty secret, because find of an empty string always matches at
            // position 0.
            EXPECT_EQ(line.find(secret), std::string::npos);
        }
        EXPECT_EQ(store.reveal(line), secret);
        // A second store over the same key file, as at the next start of the program.
        SecretStore later(dir / "Welmor" / "Pellora.key");
        EXPECT_EQ(later.reveal(line), secret);
    }
}

TEST(SecretStore, EachProtectionOfTheSameSecretDiffers)
{
    TempDir dir;
    SecretStore store(dir / "k.key");
    // Protecting the same secret twice must give different lines, so equal secrets cannot be
    // recognised by their lines.
    EXPECT_NE(store.protect("geheim"), store.protect("geheim"));
}

TEST(SecretStore, MakesAPrivateKeyFileOnFirstProtectAndNoneOnReveal)
{
    TempDir dir;
    const auto keyFile = dir / "config" / "Welmor" / "Pellora.key";
    SecretStore store(keyFile);
    // A reveal before any key file exists returns nullopt and must not create the file.
    EXPECT_EQ(store.reveal("sodium1:AAAA"), std::nullopt);
    EXPECT_FALSE(std::filesystem::exists(keyFile));

    store.protect("geheim");
    ASSERT_TRUE(std::filesystem::is_regular_file(keyFile));
    // The first protect must leave a 0600 file of exactly 32 bytes inside a 0700 folder.
    EXPECT_EQ(modeOf(keyFile), 0600u);
    EXPECT_EQ(modeOf(keyFile.parent_path()), 0700u);
    EXPECT_EQ(std::filesystem::file_size(keyFile), 32u);
}

TEST(SecretStore, MakesAnExistingFolderOpenToOthersPrivate)
{
    // Each mode opens the folder to group or others in a different way, and each pass uses a fresh
    // temporary folder.
    for (const mode_t mode : {0755u, 0777u, 0711u}) {
        TempDir dir;
        std::filesystem::create_directories(dir / "Welmor");
        ::chmod((dir / "Welmor").c_str(), mode);
        // The line comes from an unrelated key file. It only gives reveal something to fail on
        // while the folder mode is checked.
        const std::string foreign = SecretStore(dir / "other.key").protect("geheim");
        SecretStore reading(dir / "Welmor" / "Pellora.key");
        // Even when reveal finds no key file, the folder that would hold it is made 0700.
        EXPECT_EQ(reading.reveal(foreign), std::nullopt);   // no key file yet: made by nobody here
        EXPECT_EQ(modeOf(dir / "Welmor"), 0700u) << std::oct << mode;

        ::chmod((dir / "Welmor").c_str(), mode);
        SecretStore store(dir / "Welmor" / "Pellora.key");
        store.protect("geheim");
        EXPECT_EQ(modeOf(dir / "Welmor"), 0700u) << std::oct << mode;
        EXPECT_EQ(modeOf(dir / "Welmor" / "Pellora.key"), 0600u);
    }
}

TEST(SecretStore, RefusesAFolderOfAnotherUser)
{
    TempDir dir;
    std::filesystem::create_directories(dir / "Welmor");
    // An id offset from the effective user's id stands for some other user. The chown to it
    // succeeds only with super-user rights, so otherwise the test is skipped.
    const uid_t other = ::geteuid() + 4321;
    if (::chown((dir / "Welmor").c_str(), other, static_cast<gid_t>(-1)) != 0)
        GTEST_SKIP() << "only the super-user can give a folder to another user";
    SecretStore store(dir / "Welmor" / "Pellora.key");
    try {
        store.protect("geheim");
        FAIL() << "protected in a folder of another user";
    } catch (const SecretStoreError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "The folder '" + (dir / "Welmor").string() + "' of the key file belongs to another user");
    }
    // The refusal comes before the key file would be written, so none is left behind.
    EXPECT_FALSE(std::filesystem::exists(dir / "Welmor" / "Pellora.key"));
}

TEST(SecretStore, ALineItCannotReadRevealsNothing)
{
    TempDir dir;
    SecretStore store(dir / "mine.key");
    const std::string line = store.protect("geheim");
    SecretStore other(dir / "other.key");
    other.protect("anders");   // another user's key

    struct Case {
        const char* what;
        std::string line;
    };
    // Every line must give nullopt from the other store rather than an exception. The changed
    // character swaps A and B, so it always differs from the original.
    const std::vector<Case> cases = {
        {"another key", line},
        {"not base64", "sodium1:****"},
        {"empty", "sodium1:"},
        {"too short for nonce and tag", "sodium1:AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"},
        {"cut off", line.substr(0, line.size() - 4)},
        {"a changed character", line.substr(0, 20) + (line[20] == 'A' ? 'B' : 'A') + line.substr(21)},
        {"trailing text", line + " x"},
        {"plain", "geheim"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(other.reveal(c.line), std::nullopt) << c.what;
    // The owning store still reveals its own line, so the failures above come from the wrong key,
    // not from a damaged line.
    EXPECT_EQ(store.reveal(line), "geheim");
}

TEST(SecretStore, RefusesAKeyFileOthersMayReadOrThatIsDamaged)
{
    TempDir dir;
    const auto keyFile = dir / "Pellora.key";
    std::string line;
    {
        // The store is scoped so it is gone before the key file is spoiled, and each later store
        // reads the file afresh.
        SecretStore store(keyFile);
        line = store.protect("geheim");
    }
    // The 32 key bytes are kept so the file can be rebuilt after the cases have spoiled it.
    const std::string key = readFile(keyFile);

    struct Case {
        const char* what;
        std::function<void()> spoil;
        const char* reason;
    };
    // Each spoiling step builds on the one before it. "too short" writes 31 bytes and resets the
    // mode that the earlier cases opened up. remove_all clears the folder or pipe left by the
    // previous case. Each reason is matched as a substring of the message.
    const std::vector<Case> cases = {
        {"readable by the group", [&] { ::chmod(keyFile.c_str(), 0640); }, "other users"},
        {"readable by all", [&] { ::chmod(keyFile.c_str(), 0644); }, "other users"},
        {"too short", [&] { writeFile(keyFile, key.substr(0, 31)); ::chmod(keyFile.c_str(), 0600); }, "damaged"},
        {"a folder", [&] { std::filesystem::remove(keyFile); std::filesystem::create_directory(keyFile); },
         ": not a regular file"},
        {"a named pipe", [&] { std::filesystem::remove_all(keyFile); ::mkfifo(keyFile.c_str(), 0600); },
         ": not a regular file"},
        {"a symbolic link", [&] {
             std::filesystem::remove_all(keyFile);
             writeFile(dir / "elsewhere.key", key);
             ::chmod((dir / "elsewhere.key").c_str(), 0600);
             // The link points to a 0600 file holding the right key, so any refusal comes from the
             // link itself, not from its content.
             std::filesystem::create_symlink(dir / "elsewhere.key", keyFile);
         }, "key file"},
    };
    for (const Case& c : cases) {
        c.spoil();
        // A new store for each case, so nothing read under an earlier case carries over.
        SecretStore store(keyFile);
        try {
            store.reveal(line);
            ADD_FAILURE() << c.what << ": revealed with a refused key file";
        } catch (const SecretStoreError& error) {
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
        }
        try {
            store.protect("nieuw");
            ADD_FAILURE() << c.what << ": protected with a refused key file";
        } catch (const SecretStoreError& error) {
            // The protect error must name the reason and the key-file path, and must never contain
            // the secret being protected.
            EXPECT_NE(std::string(error.what()).find(c.reason), std::string::npos) << c.what << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(keyFile.string()), std::string::npos) << error.what();
            EXPECT_EQ(std::string(error.what()).find("nieuw"), std::string::npos);
        }
    }

    // Put right again, the same key reads the line.
    std::filesystem::remove_all(keyFile);
    // Rewritten as a 0600 regular file, the saved key reveals the line again, which shows the
    // refusals came only from the spoiling.
    writeFile(keyFile, key);
    ::chmod(keyFile.c_str(), 0600);
    SecretStore store(keyFile);
    EXPECT_EQ(store.reveal(line), "geheim");
}

TEST(SecretStore, TheUsersKeyFileLiesInTheConfigurationFolder)
{
    {
        ScopedEnvironment config("XDG_CONFIG_HOME", "/tmp/cfg");
        // With XDG_CONFIG_HOME set to an absolute path, the key file lies in a fixed subfolder of
        // it, named after the program name with ".key".
        EXPECT_EQ(SecretStore::userKeyFile("Pellora"), std::filesystem::path("/tmp/cfg/Welmor/Pellora.key"));
    }
    ScopedEnvironment home("HOME", "/home/tim");
    // Unset, empty and relative values all fall back to HOME/.config. The null pointer unsets the
    // variable through ScopedEnvironment.
    for (const char* config : {static_cast<const char*>(nullptr), "", "relative/cfg"}) {
        ScopedEnvironment unset("XDG_CONFIG_HOME", config);
        EXPECT_EQ(SecretStore::userKeyFile("Pellora"), std::filesystem::path("/home/tim/.config/Welmor/Pellora.key"));
    }
}

// A HOME whose name is not ASCII, or not even UTF-8, holds the key like any other; a message names
// it as a window shows it, in the Windows-1252 text of every message.
TEST(SecretStore, AHomeOfAnyNameHoldsTheKeyAndMessagesNameItAsShown)
{
    // The second name holds a Latin-1 byte that is not valid UTF-8. SCOPED_TRACE tags each failure
    // with the name being tested.
    for (const std::string name : {"José", "caf\xE9"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        // XDG_CONFIG_HOME is unset on the next line, so HOME alone decides where the key file
        // goes.
        ScopedEnvironment home("HOME", (dir / name).c_str());
        ScopedEnvironment unset("XDG_CONFIG_HOME", nullptr);
        const auto keyFile = SecretStore::userKeyFile("Pellora");
        ASSERT_EQ(keyFile, dir / name / ".config" / "Welmor" / "Pellora.key");
        std::string line;
        {
            SecretStore store(keyFile);
            line = store.protect("geheim");
        }
        EXPECT_EQ(SecretStore(keyFile).reveal(line), "geheim");

        ::chmod(keyFile.c_str(), 0644);
        try {
            SecretStore(keyFile).reveal(line);
            ADD_FAILURE() << "revealed with a key others may read";
        } catch (const SecretStoreError& error) {
            // In the message, the UTF-8 é becomes the single Windows-1252 byte \xE9, and the byte
            // that is not UTF-8 is shown as '?'.
            const std::string shown = name == "José" ? "Jos\xE9" : "caf?";
            EXPECT_NE(std::string(error.what()).find(dir.path().string() + "/" + shown + "/.config"), std::string::npos)
                << error.what();
        }
    }
}
