// Pellora with the file names a Linux disk has: a race file in a folder whose name is not ASCII
// or not even UTF-8, from the command line and from the dialog; a named pipe or a device in the
// race file's place, or a race file gone since it was chosen; the settings file in another case
// and on a full disk.
#include "tests/resultsend/PelloraRun.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/SmtpServerFixture.h"
#include "ui_Hoofd.h"

#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <stdexcept>

using resultsend_testing::PelloraRun;
using testing_support::FakeSmtpServer;
using testing_support::ModalWatcher;
using testing_support::readFile;
using testing_support::SmtpServerFixture;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

const std::string kRaceBytes = std::string("PK\x03\x04\0\xE9\xFF\r\n.\r\n", 12) + std::string(3000, '\x80');

std::vector<std::string> loginSettings(const SmtpServerFixture& server)
{
    return {"127.0.0.1", "tim", "Tim Jansen", "tim@example.org", std::to_string(server.port()), "1", "tanstaaf"};
}

// Sends what the window holds and gives the one attachment the server received, or a failure.
std::string sentAttachment(PelloraRun& run, ModalWatcher& watcher, SmtpServerFixture& server)
{
    watcher.then(ModalWatcher::clickOk());
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    const bool closed = testing_support::waitUntil(
        [&] { return run.statusTexts.size() > 2 && run.statusTexts.back() == QStringLiteral("Verbinding verbroken"); },
        30000);
    EXPECT_TRUE(closed) << run.statusTexts.back().toStdString();
    EXPECT_EQ(watcher.shown().empty() ? QString() : watcher.shown().back().text,
              QStringLiteral("Het bericht is verzonden"));
    const auto messages = server.messages();
    if (messages.size() != 1)
        return "<" + std::to_string(messages.size()) + " messages>";
    for (const auto& part : server.parse(messages[0]).parts) {
        if (part.filename == "D1234567.zip")
            return part.payload;
    }
    return "<no attachment D1234567.zip>";
}

} // namespace

TEST(PelloraFileNames, ARaceFileFromTheCommandLineInAFolderOfAnyNameArrivesByteExact)
{
    for (const std::string folder : {"René's club", "caf\xE9"}) {
        SCOPED_TRACE(folder);
        SmtpServerFixture server(SmtpServerFixture::Options{.user = "tim", .password = "tanstaaf"});
        TempDir dir;
        const auto race = dir / folder / "D1234567.zip";
        writeFile(race, kRaceBytes);
        PelloraRun run(loginSettings(server));
        ModalWatcher watcher;
        ASSERT_TRUE(run.start("\"" + race.string() + "\""));
        EXPECT_EQ(run.ui().edBestandsnaam->text(), QFile::decodeName(race.c_str()));
        EXPECT_TRUE(sentAttachment(run, watcher, server) == kRaceBytes);
        run.form().close();
    }
}

TEST(PelloraFileNames, ARaceFileChosenInTheDialogInAFolderWithAnAccentArrivesByteExact)
{
    SmtpServerFixture server(SmtpServerFixture::Options{.user = "tim", .password = "tanstaaf"});
    TempDir dir;
    const auto race = dir / "Uitslagen van José" / "D1234567.zip";
    writeFile(race, kRaceBytes);
    PelloraRun run(loginSettings(server));
    ASSERT_TRUE(run.start());
    ModalWatcher watcher;
    watcher.then(ModalWatcher::chooseFile(race));
    QTest::mouseClick(run.ui().bbSelecteerBestand, Qt::LeftButton);
    ASSERT_EQ(run.ui().edBestandsnaam->text(), QString::fromStdString(race.string()));
    EXPECT_TRUE(sentAttachment(run, watcher, server) == kRaceBytes);
    run.form().close();
}

TEST(PelloraFileNames, AMissingRaceFileInAFolderWithAnAccentIsNamedAsItIsShown)
{
    TempDir dir;
    const auto race = dir / "José" / "D1234567.zip";
    PelloraRun run;
    ModalWatcher watcher;
    ASSERT_TRUE(run.start(race.string()));
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Bestand %1 niet gevonden!").arg(QString::fromStdString(race.string())));
}

TEST(PelloraFileNames, TheSettingsFileInAnotherCaseIsReadAndReplaced)
{
    PelloraRun run;
    writeFile(run.startDirectory() / "PELLORA.CFG", "smtp.example.org\r\ntim\r\n");
    run.form().LeesInstellingen();
    EXPECT_EQ(run.ui().edSMTP->text(), QStringLiteral("smtp.example.org"));
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    EXPECT_FALSE(std::filesystem::exists(run.startDirectory() / "Pellora.cfg"));
    EXPECT_EQ(readFile(run.startDirectory() / "PELLORA.CFG").rfind("smtp.example.org\r\ntim\r\n", 0), 0u);
}

// A full disk, at the first write and at a later one, keeps every setting and the protected
// password; the window stays open and the next close, with room again, saves.
TEST(PelloraFileNames, SettingsThatDoNotFitOnTheDiskLeaveTheOldFileAsItWas)
{
    for (const rlim_t room : {rlim_t{0}, rlim_t{20}}) {
        SCOPED_TRACE(room);
        PelloraRun run({"smtp.example.org", "tim", "Tim", "tim@example.org", "587", "1", "geheim"});
        ASSERT_TRUE(run.start());
        ModalWatcher watcher;
        run.form().SchrijfInstellingen();   // the key is made and the password protected
        const std::string old = readFile(run.startDirectory() / "Pellora.cfg");
        ASSERT_EQ(old.find("geheim"), std::string::npos);
        run.ui().edSMTP->setText(QStringLiteral("mail.example.org"));
        {
            testing_support::FileSizeLimit full(room);
            EXPECT_FALSE(run.form().close());
        }
        ASSERT_FALSE(watcher.shown().empty());
        EXPECT_EQ(watcher.shown().back().icon, QStringLiteral("error"));
        EXPECT_TRUE(watcher.shown().back().text.contains(QStringLiteral("Pellora.cfg\": File too large")))
            << watcher.shown().back().text.toStdString();
        EXPECT_EQ(readFile(run.startDirectory() / "Pellora.cfg"), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.startDirectory()), {}), 1);
        watcher.then(ModalWatcher::clickYes());
        EXPECT_TRUE(run.form().close());
        EXPECT_EQ(run.savedSettings()[0], "mail.example.org");
    }
}

// A race file that cannot be sent, because what stands at its name is not a regular file (a named
// pipe would hold the open for good, a device would send bytes without end) or because it went
// away after it was chosen, is named in an error box when "Verzenden email" is pressed: the
// server hears nothing, no watchdog runs, and the window goes on and closes.
struct UnsendableRaceFileCase {
    const char* name;
    bool chosenInTheDialog;
    std::filesystem::path (*make)(const std::filesystem::path& folder);
    bool removedAfterTheChoice;
};

void PrintTo(const UnsendableRaceFileCase& c, std::ostream* out) { *out << c.name; }

class PelloraUnsendableRaceFile : public testing::TestWithParam<UnsendableRaceFileCase> {};

TEST_P(PelloraUnsendableRaceFile, IsNamedBeforeAnythingIsSentAndTheWindowCloses)
{
    FakeSmtpServer server({testing_support::on("", "220 fake.test ESMTP\r\n")});
    TempDir dir;
    const std::filesystem::path race = GetParam().make(dir.path());
    PelloraRun run({"127.0.0.1", "tim", "Tim Jansen", "tim@example.org", std::to_string(server.port()), "1", "tanstaaf"});
    ModalWatcher watcher;
    if (GetParam().chosenInTheDialog) {
        ASSERT_TRUE(run.start());
        watcher.then(ModalWatcher::chooseFile(race));
        QTest::mouseClick(run.ui().bbSelecteerBestand, Qt::LeftButton);
    } else {
        ASSERT_TRUE(run.start(race.string()));
    }
    ASSERT_EQ(run.ui().edBestandsnaam->text(), QString::fromStdString(race.string()));
    if (GetParam().removedAfterTheChoice)
        std::filesystem::remove(race);
    const std::size_t boxesBefore = watcher.shown().size();

    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), boxesBefore + 1);
    const auto& box = watcher.shown().back();
    const QString shownName = QString::fromStdString(race.string());
    EXPECT_EQ(box.text, GetParam().removedAfterTheChoice ? QStringLiteral("Bestand %1 niet gevonden!").arg(shownName)
                                                         : shownName + QStringLiteral(": not a regular file."));
    EXPECT_EQ(box.icon, QStringLiteral("error"));
    testing_support::processEventsFor(300);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(run.statusTexts, std::vector<QString>{QStringLiteral("Uitslag verzender, versie 3.01")});
    EXPECT_FALSE(run.form().Timer3.isActive());
    EXPECT_FALSE(run.form().Verzonden);

    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    EXPECT_EQ(watcher.shown().back().title, QStringLiteral("Programma afsluiten?"));
}

std::filesystem::path namedPipe(const std::filesystem::path& folder)
{
    const auto pipe = folder / "D1234567.zip";
    if (::mkfifo(pipe.c_str(), 0600) != 0)
        throw std::runtime_error("mkfifo failed");
    return pipe;
}

std::filesystem::path zeroDevice(const std::filesystem::path&) { return "/dev/zero"; }

std::filesystem::path raceFile(const std::filesystem::path& folder)
{
    const auto file = folder / "D1234567.zip";
    writeFile(file, kRaceBytes);
    return file;
}

INSTANTIATE_TEST_SUITE_P(Cases, PelloraUnsendableRaceFile, testing::Values(
    UnsendableRaceFileCase{"NamedPipeOnTheCommandLine", false, namedPipe, false},
    UnsendableRaceFileCase{"NamedPipeChosenInTheDialog", true, namedPipe, false},
    UnsendableRaceFileCase{"DeviceOnTheCommandLine", false, zeroDevice, false},
    UnsendableRaceFileCase{"RemovedAfterTheCommandLine", false, raceFile, true},
    UnsendableRaceFileCase{"RemovedAfterTheDialog", true, raceFile, true}),
    [](const testing::TestParamInfo<UnsendableRaceFileCase>& c) { return std::string(c.param.name); });
