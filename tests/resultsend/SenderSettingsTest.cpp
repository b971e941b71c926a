/*
 * Checks the round trip between SenderSettings and the seven stored lines. settingsFromLines reads
 * server, account, sender name, sender address, port, the login flag and the password, in that
 * order, and settingsLines writes them back with the password line protected by a SecretStore.
 * Most tests build a Store, whose key file lies in its own temporary folder, so two stores never
 * share a key unless they are the same object. Reading returns the settings together with
 * unreadablePassword, and writing can take that value back to keep a line this store cannot
 * reveal.
 */
#include "resultsend/SenderSettings.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

using namespace resultsend;
using platform::StringList;
using platform::crypto::SecretStore;
using testing_support::TempDir;

namespace {

// Keeps the given order, so each test can write its stored lines inline.
StringList lines(std::initializer_list<const char*> texts)
{
    StringList list;
    for (const char* text : texts)
        list.add(text);
    return list;
}

// The members are initialized in declaration order, and secrets takes its path from dir, so dir
// must stay declared first.
struct Store {
    TempDir dir;
    // The key's subfolders do not exist yet, so writing a non-empty password relies on the store
    // making them when the key is first needed.
    SecretStore secrets{dir / "Welmor" / "Pellora.key"};
};

} // namespace

TEST(SenderSettings, ReadsTheSevenLinesInTheirOrder)
{
    Store store;
    const auto stored = settingsFromLines(
        lines({"smtp.example.org", "tim", "Tim Jansen", "tim@example.org", "2525", "1", "geheim"}), store.secrets);
    const SenderSettings& s = stored.settings;
    EXPECT_EQ(s.smtpServer, "smtp.example.org");
    EXPECT_EQ(s.accountName, "tim");
    EXPECT_EQ(s.senderName, "Tim Jansen");
    EXPECT_EQ(s.senderAddress, "tim@example.org");
    EXPECT_EQ(s.serverPort, "2525");
    EXPECT_TRUE(s.authenticationRequired);
    EXPECT_EQ(s.password, "geheim");   // a plain line 7 is the password as it stands
    EXPECT_FALSE(stored.unreadablePassword);
}

// Only the exact text "1" checks the box: padded forms, "0", the empty line, other words and "11"
// all leave it off, so the line is neither trimmed nor read as a number.
TEST(SenderSettings, OnlyALineSixOfExactlyOneChecksTheLoginBox)
{
    Store store;
    struct Case {
        const char* line6;
        bool checked;
    };
    // Each case is streamed in quotes on failure, so the whitespace cases can be told apart.
    for (const Case& c : {Case{"1", true}, Case{"0", false}, Case{"", false}, Case{" 1", false}, Case{"1 ", false},
                          Case{"ja", false}, Case{"11", false}}) {
        EXPECT_EQ(settingsFromLines(lines({"a", "b", "c", "d", "e", c.line6}), store.secrets).settings.authenticationRequired,
                  c.checked)
            << "'" << c.line6 << "'";
    }
}

TEST(SenderSettings, FewerLinesFillWhatTheyHaveAndLinesAfterTheSeventhAreIgnored)
{
    Store store;
    const auto three = settingsFromLines(lines({"smtp", "", "Tim"}), store.secrets).settings;
    EXPECT_EQ(three.smtpServer, "smtp");
    EXPECT_EQ(three.accountName, "");
    EXPECT_EQ(three.senderName, "Tim");
    EXPECT_EQ(three.senderAddress, "");
    EXPECT_FALSE(three.authenticationRequired);
    EXPECT_EQ(three.password, "");

    const auto nine = settingsFromLines(lines({"a", "b", "c", "d", "e", "1", "pw", "acht", "negen"}), store.secrets);
    EXPECT_EQ(nine.settings.password, "pw");
    // Writing gives exactly seven lines, so the eighth and ninth input lines were not kept
    // anywhere.
    EXPECT_EQ(settingsLines(nine.settings, store.secrets).count(), 7u);
}

TEST(SenderSettings, WritesSevenLinesWithThePasswordProtectedAndReadsThemBack)
{
    Store store;
    SenderSettings s;
    s.smtpServer = "smtp.example.org";
    s.accountName = "tim";
    s.senderName = "Tim";
    s.senderAddress = "tim@example.org";
    s.serverPort = "587";
    s.authenticationRequired = false;   // port and password are written all the same
    // A byte above 127 checks that non-ASCII text comes back unchanged after protect and reveal.
    s.password = "p\xE9 geheim";
    const StringList written = settingsLines(s, store.secrets);
    ASSERT_EQ(written.count(), 7u);
    // The first six lines go out as plain text, with a false flag written as "0".
    EXPECT_EQ(std::vector<std::string>(written.begin(), written.begin() + 6),
              (std::vector<std::string>{"smtp.example.org", "tim", "Tim", "tim@example.org", "587", "0"}));
    // The seventh line must be in protected form and must not contain the plain word.
    EXPECT_TRUE(SecretStore::isProtected(written[6]));
    EXPECT_EQ(written[6].find("geheim"), std::string::npos);

    const auto read = settingsFromLines(written, store.secrets);
    EXPECT_EQ(read.settings.password, s.password);
    EXPECT_EQ(read.settings.serverPort, "587");
    EXPECT_FALSE(read.settings.authenticationRequired);

    s.password.clear();
    s.authenticationRequired = true;
    const StringList empty = settingsLines(s, store.secrets);
    EXPECT_EQ(empty[5], "1");
    EXPECT_EQ(empty[6], "");   // an empty password is an empty line
    EXPECT_EQ(settingsFromLines(empty, store.secrets).settings.password, "");
}

// A user who never set a password needs no key: one that cannot be made blocks nothing.
TEST(SenderSettings, AnEmptyPasswordNeedsNoKey)
{
    TempDir dir;
    // A file stands where the key's folder must be created, so no key can ever be made.
    testing_support::writeFile(dir / "config", "a file where the key's folder should be");
    SecretStore noKey(dir / "config" / "Welmor" / "Pellora.key");
    SenderSettings s;
    s.smtpServer = "smtp.example.org";
    const StringList written = settingsLines(s, noKey);
    ASSERT_EQ(written.count(), 7u);
    EXPECT_EQ(written[6], "");
    EXPECT_EQ(settingsFromLines(written, noKey).settings.password, "");
    s.password = "geheim";
    // Only a password that must be protected needs the key, and only then does the failure surface
    // as SecretStoreError.
    EXPECT_THROW(settingsLines(s, noKey), platform::crypto::SecretStoreError);
}

TEST(SenderSettings, AProtectedLineThatCannotBeReadGivesNoPasswordAndIsKeptUntilANewOneIsGiven)
{
    // Two stores with separate key files: a line protected by one cannot be revealed by the other.
    Store mine;
    Store someoneElse;
    SenderSettings s;
    s.password = "geheim";
    const std::string foreign(settingsLines(s, someoneElse.secrets)[6]);

    // The foreign line is not an error: the password comes back empty and the raw line is returned
    // in unreadablePassword.
    const auto read = settingsFromLines(lines({"a", "b", "c", "d", "", "1", foreign.c_str()}), mine.secrets);
    EXPECT_EQ(read.settings.password, "");
    ASSERT_TRUE(read.unreadablePassword);
    EXPECT_EQ(*read.unreadablePassword, foreign);

    // Saved without a new password: the line stays as it was, and its owner can still read it.
    const StringList kept = settingsLines(read.settings, mine.secrets, read.unreadablePassword);
    // With the password still empty, the kept line is written back byte for byte, so the owner's
    // store can still reveal it.
    EXPECT_EQ(kept[6], foreign);
    EXPECT_EQ(someoneElse.secrets.reveal(kept[6]), "geheim");

    // A password typed in replaces it.
    SenderSettings typed = read.settings;
    typed.password = "nieuw";
    // A typed password takes precedence over the kept line and is protected with this store's key.
    const StringList replaced = settingsLines(typed, mine.secrets, read.unreadablePassword);
    EXPECT_EQ(mine.secrets.reveal(replaced[6]), "nieuw");
}
