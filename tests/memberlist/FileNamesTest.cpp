// Ravmoor with the files a club's Windows computers made, on a Linux disk: names in any case,
// folders whose names are not ASCII or not UTF-8, and a disk that is full.
#include "memberlist/Hoofd.h"
#include "memberlist/LabelPrinterLaunch.h"
#include "memberlist/Ravmoor.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/TempDir.h"
#include "ui_Hoofd.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace memberlist;
using namespace memberlist_testing;
using testing_support::CurrentDirectory;
using testing_support::ModalWatcher;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// A label printer that notes that it ran.
void writeStandInLabelPrinter(const std::filesystem::path& program)
{
    // The script writes "ran" into started.txt in its working directory; mode 0755 makes it
    // runnable.
    writeFile(program, "#!/bin/sh\necho ran > started.txt\n");
    chmod(program.c_str(), 0755);
}

// Two members in associations 0012 and 0013, with a name row for 0012 only.
void writeClub(const std::filesystem::path& folder)
{
    writeMemberTable(folder, {basicMember("0012", "0001", "Jansen"), basicMember("0013", "0002", "Bakker")});
    writeAssociationTable(folder, {{"0012", "De Snelle Duif", "Ergenshuizen", "Afd. 7"}});
}

// Sorted, so comparisons do not depend on the order the directory lists its entries in.
std::vector<std::string> namesIn(const std::filesystem::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A fatal ASSERT here returns only from this helper; the calling test carries on.
void showAndWait(TfmHoofd& form)
{
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
}

} // namespace

// Every table file is renamed to another case, and the address file and label printer exist only
// in upper case. The test then checks that the program uses those files and makes no second copy
// under the usual name.
TEST(RavmoorFileNames, TablesAndFilesInAnyCaseAreFoundAndReplacedNotDoubled)
{
    TempDir club;
    writeClub(club.path());
    for (const auto& [from, to] : std::vector<std::pair<std::string, std::string>>{
             {"Leden.DB", "LEDEN.DB"}, {"Leden.MB", "leden.mb"}, {"Leden.PX", "LEDEN.px"},
             {"~Veren.db", "~VEREN.DB"}, {"~Veren.px", "~VEREN.PX"}})
        std::filesystem::rename(club / from, club / to);
    writeFile(club / "ADRESSEN.TXT", "oud\r\n");
    writeStandInLabelPrinter(club / "TESSIK");
    CurrentDirectory here(club.path());

    TfmHoofd form;
    ModalWatcher watcher;
    showAndWait(form);
    // gtest evaluates the streamed message only when the expectation fails, so shown()[0] is read
    // only when a box was shown.
    EXPECT_TRUE(watcher.shown().empty()) << watcher.shown()[0].text.toStdString();
    // The association table with its names is the one there, not a new empty one beside it.
    EXPECT_EQ(form.Verenigingen.tbVerenigingen.recordCount(), 1u);

    QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
    EXPECT_TRUE(watcher.shown().empty()) << watcher.shown()[0].text.toStdString();
    // Association 0012, member 0001 and the name make the first 14 characters.
    EXPECT_EQ(readFile(club / "ADRESSEN.TXT").substr(0, 14), "00120001Jansen");
    EXPECT_EQ(readFile(club / "started.txt"), "ran\n");
    // No lower- or mixed-case twin of any file appears beside the renamed ones.
    EXPECT_EQ(namesIn(club.path()), (std::vector<std::string>{"ADRESSEN.TXT", "LEDEN.DB", "LEDEN.px", "TESSIK",
                                                              "leden.mb", "started.txt", "~VEREN.DB", "~VEREN.PX"}));
}

TEST(RavmoorFileNames, AClubFolderWithAnAccentOrAByteThatIsNotUtf8StartsAndSaves)
{
    // The first name holds an accented letter; the second holds a byte that is not valid UTF-8.
    for (const std::string name : {"Club van René", "caf\xE9"}) {
        SCOPED_TRACE(name);
        TempDir dir;
        const auto club = dir / name;
        std::filesystem::create_directory(club);
        writeClub(club);
        CurrentDirectory here(club);
        TfmHoofd form;
        form.Opdrachtregel = club.string();
        ModalWatcher watcher;
        showAndWait(form);
        QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
        // The only box is the missing label printer; 2 × 93 bytes show both members were written
        // into the folder with the unusual name.
        ASSERT_EQ(watcher.shown().size(), 1u);   // only: there is no label printer
        EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Het programma \"Tessik\" kon niet worden gevonden"));
        EXPECT_EQ(readFile(club / "Adressen.txt").size(), 2u * 93);
    }
}

// The folder has no member table, so opening it fails at once when the form shows.
TEST(RavmoorFileNames, ATableErrorShowsTheFolderAsItIsNamed)
{
    TempDir dir;
    std::filesystem::create_directory(dir / "José");
    CurrentDirectory here(dir.path());
    TfmHoofd form;
    form.Opdrachtregel = (dir / "José").string();
    ModalWatcher watcher;
    showAndWait(form);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text,
              QString::fromStdString((dir / "José" / "Leden.DB").string() + ": the file does not exist."));
}

// A full disk at the first write and at a later one: the old address file stays byte for byte,
// the user learns why, and the label printer is not started on a fragment.
TEST(RavmoorFileNames, AnAddressFileThatDoesNotFitLeavesTheOldOneAndStartsNoLabelPrinter)
{
    // A limit of 0 bytes fails the first write. A limit of 100 bytes holds the first 93-byte line
    // but not the second, so the failure comes at a later write.
    for (const rlim_t room : {rlim_t{0}, rlim_t{100}}) {
        SCOPED_TRACE(room);
        TempDir club;
        writeClub(club.path());
        writeStandInLabelPrinter(club / kLabelPrinterFile);
        const std::string old = "00120001oud\r\n";
        writeFile(club / "Adressen.txt", old);
        CurrentDirectory here(club.path());
        TfmHoofd form;
        ModalWatcher watcher;
        showAndWait(form);
        {
            // The limit ends with this block, so the reads and checks below are not restricted.
            testing_support::FileSizeLimit full(room);
            QTest::mouseClick(form.controls().bbSelecteerEtiketten, Qt::LeftButton);
        }
        ASSERT_EQ(watcher.shown().size(), 1u);
        EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
        EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Cannot write file \"Adressen.txt\": File too large."));
        EXPECT_EQ(readFile(club / "Adressen.txt"), old);
        EXPECT_FALSE(std::filesystem::exists(club / "started.txt"));
        // The listing shows no partial or temporary file left next to the old address file.
        EXPECT_EQ(namesIn(club.path()), (std::vector<std::string>{"Adressen.txt", "Leden.DB", "Leden.MB", "Leden.PX",
                                                                  "Tessik", "~Veren.db", "~Veren.px"}));
    }
}

// Only the member table is written; the association table has to be created when the form starts.
TEST(RavmoorFileNames, AnAssociationTableThatDoesNotFitLeavesNothingBehind)
{
    TempDir club;
    writeMemberTable(club.path(), {basicMember("0012", "0001", "Jansen")});
    CurrentDirectory here(club.path());
    TfmHoofd form;
    ModalWatcher watcher;
    {
        testing_support::FileSizeLimit full(0);
        // The form is shown inside the limit because the association table is made while it
        // starts, and that creation is the write that must fail.
        showAndWait(form);
    }
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_TRUE(watcher.shown()[0].text.contains(QStringLiteral("File too large"))) << watcher.shown()[0].text.toStdString();
    // Nothing but the member table's three files remains, so the failed association table left no
    // file behind.
    EXPECT_EQ(namesIn(club.path()), (std::vector<std::string>{"Leden.DB", "Leden.MB", "Leden.PX"}));
}

TEST(RavmoorFileNames, ASavedMemberListThatDoesNotFitLeavesTheOldFile)
{
    TempDir club;
    writeClub(club.path());
    CurrentDirectory here(club.path());
    // The PDF target is never printed to; it only lets the program be built.
    Ravmoor program(platform::PrintTarget::pdfFile(club / "unused.pdf"));
    // 5002 bytes of text, more than the 1000-byte limit set below.
    program.fmAfdrukScherm.setLines(std::string(5000, 'x') + "\r\n");
    writeFile(club / "lijst.txt", "oud");
    ModalWatcher watcher;
    // The watcher answers the file dialog with "lijst", then presses OK on the message that
    // follows. That makes the two boxes counted, and the check reads lijst.txt, so the name gains
    // its extension.
    watcher.then(ModalWatcher::chooseFile(club / "lijst"));
    watcher.then(ModalWatcher::clickOk());
    {
        testing_support::FileSizeLimit full(1000);
        program.fmAfdrukScherm.BewaarAlsBestand();
    }
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].text, QStringLiteral("Het bestand kon niet worden opgeslagen!"));
    EXPECT_EQ(readFile(club / "lijst.txt"), "oud");
}
