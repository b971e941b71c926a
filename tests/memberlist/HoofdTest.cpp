#include "memberlist/Hoofd.h"
#include "memberlist/LabelPrinterLaunch.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/paradox/Table.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"
#include "ui_Hoofd.h"

#include <QTest>

#include <set>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/sysmacros.h>

using namespace memberlist;
using namespace memberlist_testing;
using testing_support::CurrentDirectory;
using testing_support::ModalWatcher;
using testing_support::readFile;
using testing_support::TempDir;

namespace {

// A label printer that notes its arguments and working directory, and what it found there.
void writeStandInLabelPrinter(const std::filesystem::path& directory)
{
    // The script writes the argument count, the first argument and its working directory, then
    // appends the byte count of Adressen.txt.
    const auto program = directory / kLabelPrinterFile;
    testing_support::writeFile(program,
        "#!/bin/sh\n"
        "printf '%s\\n' \"$#\" \"$1\" \"$(pwd)\" > started.txt\n"
        "wc -c < Adressen.txt >> started.txt\n");
    chmod(program.c_str(), 0755);
}

// With the default selection, a (basislid) and c (voorzitter) are chosen and b (only jeugdlid) is
// not: two lines, 186 bytes.
std::vector<Member> twoAssociations()
{
    Member a = basicMember("0012", "0001", "Jansen");
    a.Postcode = "1234AB";
    Member b = basicMember("0012", "0002", "De Vries");
    b.Basislid = false;
    b.Jeugdlid = true;   // never selected
    Member c = basicMember("0013", "0003", "Bakker");
    c.Basislid = false;
    c.Voorzitter = true;
    return {a, b, c};
}

} // namespace

TEST(Hoofd, StartsWithTheCaptionAndStartValues)
{
    TempDir dir;
    CurrentDirectory here(dir.path());
    writeMemberTable(dir.path(), {});
    TfmHoofd form;
    auto& ui = form.controls();
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Afdrukmenu leden  [Versie 1.07]"));
    EXPECT_EQ(ui.rgVereniging->itemIndex(), 0);
    EXPECT_EQ(ui.edVernr->maxLength(), 4);
    EXPECT_TRUE(ui.chkGemarkeerd->isChecked());
    EXPECT_TRUE(ui.chkSplitsPerVereniging->isChecked());
    // The field list has 18 entries, all unchecked at start.
    EXPECT_EQ(ui.clbVelden->count(), 18);
    EXPECT_EQ(ui.clbVelden->item(8)->text(), QStringLiteral("Telefoon privé"));
    for (int i = 0; i < ui.clbVelden->count(); ++i)
        EXPECT_FALSE(ui.clbVelden->checked(i));
    EXPECT_EQ(ui.PageControl1->currentWidget(), ui.tbLedenlijst);
    EXPECT_EQ(form.Opdrachtregel, "");
}

TEST(Hoofd, EtikettenSelecteerWritesTheAddressFileAndRunsTheLabelPrinter)
{
    TempDir club;
    TempDir tables;   // the member table lies elsewhere, named on the command line
    CurrentDirectory here(club.path());
    writeMemberTable(tables.path(), twoAssociations());
    writeStandInLabelPrinter(club.path());

    TfmHoofd form;
    // The command line names the folder holding the member table. The association table is still
    // looked for in the current directory.
    form.Opdrachtregel = tables.path().string();
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // The association table was missing from the current directory: created, empty, keyed.
    const auto veren = platform::paradox::Table::open(club / "~Veren.db");
    EXPECT_EQ(veren.recordCount(), 0u);
    EXPECT_EQ(veren.keyFieldCount(), 1);
    ASSERT_EQ(veren.fields().size(), 4u);
    EXPECT_EQ(veren.fields()[0].name, "Verenigingsnummer");

    form.controls().PageControl1->setCurrentWidget(form.controls().tbEtiketten);
    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);

    EXPECT_TRUE(watcher.shown().empty()) << watcher.shown()[0].text.toStdString();
    const std::string addresses = readFile(club / "Adressen.txt");
    ASSERT_EQ(addresses.size(), 2u * 93);
    EXPECT_EQ(addresses.substr(0, 29), "00120001Jansen               ");
    EXPECT_EQ(addresses.substr(93, 29), "00130003Bakker               ");
    // Argument count 1, the configuration path as first argument, the club folder as working
    // directory, and 186 bytes. The folder is compared in canonical form, with symlinks resolved.
    EXPECT_EQ(readFile(club / "started.txt"),
              "1\nData\\Tessik.cfg\n" + std::filesystem::canonical(club.path()).string() + "\n186\n");
    // The busy cursor is set back once the click has finished.
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);
}

TEST(Hoofd, WithoutTheLabelPrinterTheAddressFileIsWrittenAndTheUserTold)
{
    TempDir club;
    CurrentDirectory here(club.path());
    writeMemberTable(club.path(), twoAssociations());
    TfmHoofd form;
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    // With basislid and voorzitter unchecked, none of the three members qualifies, so the file is
    // written empty.
    form.controls().chkBasislid->setChecked(false);
    form.controls().chkVoorzitter->setChecked(false);
    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);

    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Het programma \"Tessik\" kon niet worden gevonden"));
    // This box carries no icon, unlike the error boxes in the other tests.
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("none"));
    EXPECT_EQ(readFile(club / "Adressen.txt"), "");   // nobody selected: an empty file
}

TEST(Hoofd, ALabelPrinterThatCannotStartGivesThePrintErrorBox)
{
    TempDir club;
    CurrentDirectory here(club.path());
    writeMemberTable(club.path(), twoAssociations());
    // The file exists but has no execute bit, so starting it fails after the address file is
    // written.
    testing_support::writeFile(club / kLabelPrinterFile, "not a program");   // not executable
    TfmHoofd form;
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);

    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Fout bij opstarten van Tessik"));
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("PrintFout!"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(readFile(club / "Adressen.txt").size(), 2u * 93);
}

// A club folder on a share, or another user's, lets the secretary write its files but make none:
// the address file is written in place and the label printer starts on it.
TEST(Hoofd, InAClubFolderThatTakesNoNewFileTheAddressFileIsWrittenInPlace)
{
    TempDir club;
    // The folder starts writable for its owner. The two existing files are made writable by
    // anyone, so they can be overwritten while no new file can be made.
    chmod(club.path().c_str(), 0755);
    CurrentDirectory here(club.path());
    writeMemberTable(club.path(), twoAssociations());
    writeStandInLabelPrinter(club.path());
    for (const char* name : {"Adressen.txt", "started.txt"}) {
        testing_support::writeFile(club / name, "from the last run\r\n");
        chmod((club / name).c_str(), 0666);
    }
    TfmHoofd form;
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const auto names = [&club] {
        std::set<std::string> found;
        for (const auto& entry : std::filesystem::directory_iterator(club.path()))
            found.insert(entry.path().filename().string());
        return found;
    };
    const std::set<std::string> before = names();
    {
        // As root, the click acts as the unprivileged user "nobody", whom the folder refuses.
        testing_support::FileAccessAsNobody asNobody;
        // When not running as root, removing the folder's write bit gives the same refusal that
        // root avoids by acting as nobody.
        if (!asNobody.active())
            chmod(club.path().c_str(), 0555);
        QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
    }
    // The write bit comes back so the temporary folder can be removed.
    chmod(club.path().c_str(), 0755);

    EXPECT_TRUE(watcher.shown().empty()) << watcher.shown()[0].text.toStdString();
    EXPECT_EQ(readFile(club / "Adressen.txt").size(), 2u * 93);
    EXPECT_EQ(readFile(club / "started.txt"),
              "1\nData\\Tessik.cfg\n" + std::filesystem::canonical(club.path()).string() + "\n186\n");
    // An unchanged list of names shows the file was rewritten in place, not through a new file
    // renamed over it.
    EXPECT_EQ(names(), before);
}

// "Adressen.txt" linked to a device: the save refuses it, the device stays, and the label printer
// does not start.
TEST(Hoofd, AnAddressFileLinkedToADeviceIsRefusedAndTheLabelPrinterNotStarted)
{
    TempDir club;
    CurrentDirectory here(club.path());
    writeMemberTable(club.path(), twoAssociations());
    writeStandInLabelPrinter(club.path());
    // The null device's node, made here; a named pipe where the system makes no device nodes.
    if (mknod((club / "node").c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
        ASSERT_EQ(mkfifo((club / "node").c_str(), 0666), 0);
    }
    // The node's type is compared before and after, so writing through the link must not have
    // replaced it.
    const auto kind = [&club] { return std::filesystem::status(club / "node").type(); };
    const auto nodeKind = kind();
    std::filesystem::create_symlink("node", club / "Adressen.txt");
    TfmHoofd form;
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);

    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[0].text.toStdString(), "Adressen.txt: not a regular file.");   // the error box ends a message with a full stop
    EXPECT_EQ(kind(), nodeKind);
    EXPECT_TRUE(std::filesystem::is_symlink(club / "Adressen.txt"));
    EXPECT_FALSE(std::filesystem::exists(club / "started.txt"));
}

TEST(Hoofd, AMissingMemberTableGivesOneErrorBoxAndEverySelecteerAnother)
{
    TempDir club;
    CurrentDirectory here(club.path());
    writeStandInLabelPrinter(club.path());
    TfmHoofd form;
    // Because the quotes stay part of the path, no Leden.DB is found under it.
    form.Opdrachtregel = "\"" + club.path().string() + "\"";   // quotes are not removed
    ModalWatcher watcher;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_TRUE(watcher.shown()[0].text.contains(QStringLiteral("Leden.DB"))) << watcher.shown()[0].text.toStdString();
    // An error on the member table leaves the association table unchecked.
    EXPECT_FALSE(std::filesystem::exists(club / "~Veren.db"));

    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
    // Each click on the closed table adds one box, making three. No address file is written and
    // the label printer does not start.
    ASSERT_EQ(watcher.shown().size(), 3u);
    EXPECT_TRUE(watcher.shown()[1].text.contains(QStringLiteral("closed dataset")));
    EXPECT_FALSE(std::filesystem::exists(club / "Adressen.txt"));
    EXPECT_FALSE(std::filesystem::exists(club / "started.txt"));
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);
}

TEST(Hoofd, AClickIntoTheNumberChoosesTheAssociationFilterButTabbingDoesNot)
{
    TempDir club;
    CurrentDirectory here(club.path());
    writeMemberTable(club.path(), {});
    TfmHoofd form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto& ui = form.controls();
    // Focus that arrives by Tab and then typing leaves the filter at "all"; only a mouse click in
    // the field switches it to one association.
    ui.edVernr->setFocus(Qt::TabFocusReason);
    QTest::keyClicks(ui.edVernr, "12");
    EXPECT_EQ(ui.rgVereniging->itemIndex(), 0);
    QTest::mouseClick(ui.edVernr, Qt::LeftButton);
    EXPECT_EQ(ui.rgVereniging->itemIndex(), 1);
    EXPECT_TRUE(form.selectionCriteria().oneAssociation);
    EXPECT_EQ(form.selectionCriteria().associationNumber, "12");
}
