// Pellora with the file names a Linux disk has: a race file in a folder whose name is not ASCII
// or not even UTF-8, from the command line and from the dialog; a named pipe or a device in the
// race file's place; the settings file in another case and on a full disk.
#include "tests/resultsend/PelloraRun.h"
#include "tests/support/EventLoop.h"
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

// What stands at the race file's name but is not a regular file is refused when its part of the
// message is due: a named pipe would hold the open for good, a device would send bytes without
// end. The transfer ends without its ".", the server keeps nothing, no success is shown, and the
// window goes on and closes.
struct NotARegularFileCase {
    const char* name;
    bool chosenInTheDialog;
    std::filesystem::path (*make)(const std::filesystem::path& folder);
};

class PelloraNotARegularFile : public testing::TestWithParam<NotARegularFileCase> {};

TEST_P(PelloraNotARegularFile, IsRefusedWithoutSendingAndTheWindowCloses)
{
    SmtpServerFixture server(SmtpServerFixture::Options{.user = "tim", .password = "tanstaaf"});
    TempDir dir;
    const std::filesystem::path race = GetParam().make(dir.path());
    PelloraRun run(loginSettings(server));
    ModalWatcher watcher;
    if (GetParam().chosenInTheDialog) {
        ASSERT_TRUE(run.start());
        watcher.then(ModalWatcher::chooseFile(race));
        QTest::mouseClick(run.ui().bbSelecteerBestand, Qt::LeftButton);
    } else {
        ASSERT_TRUE(run.start(race.string()));
    }
    ASSERT_EQ(run.ui().edBestandsnaam->text(), QString::fromStdString(race.string()));

    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    const bool closed = testing_support::waitUntil(
        [&] { return run.statusTexts.size() > 2 && run.statusTexts.back() == QStringLiteral("Verbinding verbroken"); },
        30000);
    ASSERT_TRUE(closed) << run.statusTexts.back().toStdString();
    EXPECT_EQ(std::count(run.statusTexts.begin(), run.statusTexts.end(), QStringLiteral("Bericht verzonden")), 0);
    EXPECT_EQ(run.form().SmtpCli1.ErrorMessage(),
              "500 Message transfer aborted: InOutError: Not a regular file '" + race.string() + "'");
    EXPECT_FALSE(run.form().Verzonden);
    testing_support::processEventsFor(300);
    EXPECT_TRUE(server.messages().empty());
    EXPECT_TRUE(watcher.shown().size() == (GetParam().chosenInTheDialog ? 1u : 0u));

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

INSTANTIATE_TEST_SUITE_P(Cases, PelloraNotARegularFile, testing::Values(
    NotARegularFileCase{"NamedPipeOnTheCommandLine", false, namedPipe},
    NotARegularFileCase{"NamedPipeChosenInTheDialog", true, namedPipe},
    NotARegularFileCase{"DeviceOnTheCommandLine", false, zeroDevice}),
    [](const testing::TestParamInfo<NotARegularFileCase>& c) { return std::string(c.param.name); });
