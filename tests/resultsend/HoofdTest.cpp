// The sender's window without a send: start-up, settings file, close, race-file choice, field check.
#include "platform/crypto/SecretStore.h"
#include "platform/gui/MessageBoxes.h"
#include "tests/resultsend/PelloraRun.h"
#include "tests/support/Accessibility.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "ui_Hoofd.h"

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QTest>

#include <gtest/gtest.h>

using namespace resultsend;
using resultsend_testing::PelloraRun;
using testing_support::ModalWatcher;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

// The seven settings lines in the order the program reads them: server, account, name, sender
// address, port, authentication flag, and the password in the clear.
const std::vector<std::string> kSettings = {"smtp.example.org", "tim", "Tim Jansen", "tim@example.org",
                                            "2525",             "1",   "geheim"};

QColor background(QWidget* widget) { return widget->palette().color(QPalette::Base); }

} // namespace

// Without a settings file, the window's default state is checked before start, and after start
// exactly one status text appears, no box is shown, and no key file is made.
TEST(PelloraHoofd, StartsWithItsCaptionControlsAndEmptyFieldsWithoutASettingsFile)
{
    PelloraRun run;
    auto& ui = run.ui();
    EXPECT_EQ(run.form().windowTitle(), QStringLiteral("Uitslag verzender  [Versie 3.01]"));
    EXPECT_EQ(ui.PageControl1->currentWidget(), ui.tsGebruiker);
    EXPECT_EQ(ui.PageControl1->tabText(0), QStringLiteral("Gebruiker"));
    EXPECT_EQ(ui.PageControl1->tabText(1), QStringLiteral("Uitslag"));
    EXPECT_EQ(ui.bbVerzenden->text(), QStringLiteral("Verzenden email"));
    EXPECT_FALSE(ui.bbVerzenden->icon().isNull());
    EXPECT_FALSE(ui.bbSelecteerBestand->icon().isNull());
    EXPECT_FALSE(ui.bbSelecteerBestand->accessibleName().isEmpty());
    for (QLineEdit* edit : {ui.edSMTP, ui.edUserID, ui.edNaam, ui.edVerzender, ui.edPoort, ui.edWachtwoord,
                            ui.edBestandsnaam, ui.edOntvanger})
        EXPECT_TRUE(edit->text().isEmpty()) << edit->objectName().toStdString();
    EXPECT_FALSE(ui.chkAuthenticatieVereist->isChecked());
    // Port and password follow the authentication box, which starts unchecked, so both start
    // disabled.
    EXPECT_FALSE(ui.edPoort->isEnabled());
    EXPECT_FALSE(ui.edWachtwoord->isEnabled());
    EXPECT_EQ(ui.edWachtwoord->echoMode(), QLineEdit::Password);
    EXPECT_TRUE(ui.edBestandsnaam->isReadOnly());
    EXPECT_TRUE(ui.gbOntvanger->isHidden());
    EXPECT_TRUE(ui.edOntvanger->isReadOnly());
    EXPECT_EQ(ui.RichEdit1->toPlainText(),
              QStringLiteral("Indien u instuurt na het inkorven moet de \nbestandsnaam met \"D\" beginnen.\n\n"
                             "Indien u instuurt na de wedvlucht moet de \nbestandsnaam met \"W\" beginnen."));
    EXPECT_EQ(OpenDialog::filters(),
              (QStringList{QStringLiteral("Alle verzendbestanden (d*.zip w*.zip)"),
                           QStringLiteral("Deelnemersbestand (na inkorving) (d*.zip)"),
                           QStringLiteral("Wedvluchtbestand (na afslaan) (w*.zip)")}));
    // The initial folder is kept as the text `a:\` even on Linux.
    EXPECT_EQ(run.form().OpenDialog1.InitialDir, QStringLiteral("a:\\"));
    EXPECT_FALSE(run.form().Verzonden);
    EXPECT_FALSE(run.form().Timer1.isActive());
    EXPECT_FALSE(run.form().Timer3.isActive());

    // The watcher is made before `start()`, so any box raised at start-up would be recorded.
    ModalWatcher watcher;
    ASSERT_TRUE(run.start());
    EXPECT_TRUE(watcher.shown().empty());
    EXPECT_EQ(run.statusTexts, (std::vector<QString>{QStringLiteral("Uitslag verzender, versie 3.01")}));
    EXPECT_EQ(ui.StatusBar1->currentMessage(), run.statusTexts.back());
    EXPECT_FALSE(std::filesystem::exists(run.keyFile()));   // nothing protected yet
}

// A screen reader must see the form as a window that carries the same caption.
TEST(PelloraHoofd, AScreenReaderMeetsTheWindowWithItsCaption)
{
    PelloraRun run;
    testing_support::expectAnnouncedAs(run.form(), QAccessible::Window);
    EXPECT_EQ(run.form().windowTitle(), QStringLiteral("Uitslag verzender  [Versie 3.01]"));
}

// Lines eight and nine are ignored on reading, and every close request writes back only seven
// lines.
TEST(PelloraHoofd, ReadsSevenOfNineLinesSavesSevenAtEveryCloseRequestAndProtectsThePassword)
{
    std::vector<std::string> nine = kSettings;
    nine.push_back("acht");
    nine.push_back("negen");
    PelloraRun run(nine);
    auto& ui = run.ui();
    EXPECT_EQ(ui.edSMTP->text(), QStringLiteral("smtp.example.org"));
    EXPECT_EQ(ui.edUserID->text(), QStringLiteral("tim"));
    EXPECT_EQ(ui.edNaam->text(), QStringLiteral("Tim Jansen"));
    EXPECT_EQ(ui.edVerzender->text(), QStringLiteral("tim@example.org"));
    EXPECT_EQ(ui.edPoort->text(), QStringLiteral("2525"));
    EXPECT_TRUE(ui.chkAuthenticatieVereist->isChecked());
    EXPECT_EQ(ui.edWachtwoord->text(), QStringLiteral("geheim"));   // a plain line 7 as it stands
    EXPECT_TRUE(ui.edPoort->isEnabled());
    EXPECT_TRUE(ui.edWachtwoord->isEnabled());
    // An enabled field keeps the application palette's Base colour.
    EXPECT_EQ(background(ui.edPoort), QApplication::palette().color(QPalette::Base));
    ASSERT_TRUE(run.start());

    // The box switches port and password off; they keep their text and are saved all the same.
    ui.chkAuthenticatieVereist->click();   // as a click on the box or its text does
    EXPECT_FALSE(ui.edPoort->isEnabled());
    EXPECT_FALSE(ui.edWachtwoord->isEnabled());
    // A disabled field takes the Button colour, which marks it as off.
    EXPECT_EQ(background(ui.edWachtwoord), QApplication::palette().color(QPalette::Button));
    EXPECT_EQ(ui.edPoort->text(), QStringLiteral("2525"));

    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickNo());
    // Answering "Nee" keeps the window open and `close()` returns false, yet the settings are
    // already saved by then.
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Programma afsluiten?"));
    // The text uses `\r\r` as written and is passed through `platform::messageText`, the same as
    // the program's own box.
    EXPECT_EQ(watcher.shown()[0].text,
              platform::messageText(QStringLiteral("U hebt nog geen email verzonden. \r\rWilt u het programma toch afsluiten?")));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("warning"));
    EXPECT_TRUE(run.form().isVisible());

    const auto saved = run.savedSettings();
    // The flag is saved as `"0"` because the box was just unchecked. Line seven is the protected
    // form of the password and never the clear text.
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(std::vector<std::string>(saved.begin(), saved.begin() + 6),
              (std::vector<std::string>{"smtp.example.org", "tim", "Tim Jansen", "tim@example.org", "2525", "0"}));
    EXPECT_TRUE(platform::crypto::SecretStore::isProtected(saved[6]));
    EXPECT_EQ(saved[6].find("geheim"), std::string::npos);
    // Lines end in CRLF, and the protected password follows the flag line with the `sodium1:`
    // prefix.
    EXPECT_NE(testing_support::readFile(run.startDirectory() / "Pellora.cfg").find("2525\r\n0\r\nsodium1:"), std::string::npos);

    // Saved again at the next request, which asks again.
    ui.edNaam->setText(QStringLiteral("Tim de Jong"));
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].title, QStringLiteral("Programma afsluiten?"));
    // The second request saves again, so a name changed between requests reaches the file.
    EXPECT_EQ(run.savedSettings()[2], "Tim de Jong");

    // The next start reads what was saved, the password in the clear again.
    const auto lines = run.savedSettings();
    // The old form is destroyed before the new one is built, and the constructor reads the
    // settings at once, so the fields can be checked right after.
    run.program.reset();
    run.program = std::make_unique<Pellora>(run.keyFile(), kWatchdogInterval);
    EXPECT_EQ(run.ui().edWachtwoord->text(), QStringLiteral("geheim"));
    EXPECT_EQ(run.ui().edPoort->text(), QStringLiteral("2525"));
    // The flag read back is `"0"`, so the box is unchecked and the password field is disabled but
    // still filled.
    EXPECT_FALSE(run.ui().chkAuthenticatieVereist->isChecked());
    EXPECT_FALSE(run.ui().edWachtwoord->isEnabled());
}

// The settings path is fixed from the start directory, so a later change of the current directory
// cannot move it.
TEST(PelloraHoofd, TheSettingsFileLiesInTheStartDirectoryWhateverIsCurrentLater)
{
    PelloraRun run(kSettings);
    ASSERT_TRUE(run.start());
    TempDir elsewhere;
    std::filesystem::current_path(elsewhere.path());   // as a file dialog may leave it
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    // No file may appear in the new current directory; the seven lines go to the start directory.
    EXPECT_FALSE(std::filesystem::exists(elsewhere / "Pellora.cfg"));
    EXPECT_EQ(run.savedSettings().size(), 7u);
}

// A directory put where `Pellora.cfg` belongs makes every write fail, without needing a read-only
// disk.
TEST(PelloraHoofd, SettingsThatCannotBeWrittenAskWhetherToCloseWithoutThem)
{
    PelloraRun run(kSettings);
    ASSERT_TRUE(run.start());
    std::filesystem::remove(run.startDirectory() / "Pellora.cfg");
    std::filesystem::create_directory(run.startDirectory() / "Pellora.cfg");
    // Every write failure ends its error box with this question.
    const QString question = QStringLiteral("\n\nWilt u het programma afsluiten zonder de instellingen op te slaan?");

    // "Nee": the window stays open for another try, and "Programma afsluiten?" is not asked.
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickNo());
    // "Nee" keeps the window open and shows only the error box, not "Programma afsluiten?".
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Test"));   // the application's title
    EXPECT_TRUE(watcher.shown()[0].text.contains(QStringLiteral("Pellora.cfg"))) << watcher.shown()[0].text.toStdString();
    EXPECT_TRUE(watcher.shown()[0].text.endsWith(question)) << watcher.shown()[0].text.toStdString();
    EXPECT_TRUE(run.form().isVisible());

    // Put right, the next close request saves and asks.
    std::filesystem::remove(run.startDirectory() / "Pellora.cfg");
    // With the directory gone, the next request writes the file and goes on to the usual question.
    watcher.then(ModalWatcher::clickNo());
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].title, QStringLiteral("Programma afsluiten?"));
    EXPECT_EQ(run.savedSettings().size(), 7u);

    // "Ja": the window closes at once, without the other question and without writing anything.
    std::filesystem::remove(run.startDirectory() / "Pellora.cfg");
    std::filesystem::create_directory(run.startDirectory() / "Pellora.cfg");
    // "Ja" on the error box closes the window at once, so the count grows by just that one box.
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 3u);
    EXPECT_TRUE(watcher.shown()[2].text.endsWith(question));
    EXPECT_FALSE(run.form().isVisible());
    // The directory stays empty and the start directory holds nothing else, so no file is left
    // from the failed write.
    EXPECT_TRUE(std::filesystem::is_empty(run.startDirectory() / "Pellora.cfg"));
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(run.startDirectory()))
        files.push_back(entry.path().filename());
    EXPECT_EQ(files, std::vector<std::filesystem::path>{"Pellora.cfg"});
}

// A line end at the end of a paste is dropped, while one inside the text stays and blocks saving.
TEST(PelloraHoofd, APastedLineEndIsDroppedAndAnEntryThatStillHoldsOneIsNeverSaved)
{
    PelloraRun run(kSettings);
    auto& ui = run.ui();
    ASSERT_TRUE(run.start());
    const std::string before = testing_support::readFile(run.startDirectory() / "Pellora.cfg");

    // An address and a password copied with their line ends.
    for (auto [edit, pasted] : {std::pair{ui.edVerzender, "tim.jansen@example.org\r\n"}, std::pair{ui.edWachtwoord, "nieuw\n"}}) {
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(pasted));
        // The entry's text is selected, so Ctrl+V replaces it with the clipboard text.
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    }
    EXPECT_EQ(ui.edVerzender->text(), QStringLiteral("tim.jansen@example.org"));
    EXPECT_EQ(ui.edWachtwoord->text(), QStringLiteral("nieuw"));

    // A line end inside the text stays in the field and keeps the settings from being saved.
    ui.edSMTP->setFocus();
    // `end(false)` puts the cursor at the end without a selection, so `\nx` is appended and the
    // line end ends up inside the text.
    ui.edSMTP->end(false);
    QApplication::clipboard()->setText(QStringLiteral("\nx"));
    QTest::keyClick(ui.edSMTP, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(ui.edSMTP->text(), QStringLiteral("smtp.example.org\nx"));
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickNo());
    // The refusal from the field check comes first, followed by the question about closing without
    // saving.
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text,
              QStringLiteral("Het veld \"SMTP-server\" bevat een regeleinde of een ander stuurteken. Verwijder dat teken "
                             "en probeer het opnieuw.\n\nWilt u het programma afsluiten zonder de instellingen op te slaan?"));
    // A refused entry leaves the old file byte for byte as it was.
    EXPECT_EQ(testing_support::readFile(run.startDirectory() / "Pellora.cfg"), before);
    // Refused before the password is protected: no key is made for a file that is not written.
    EXPECT_FALSE(std::filesystem::exists(run.keyFile()));

    // Mended, the seven lines are saved with what the user meant.
    ui.edSMTP->setText(QStringLiteral("smtp.example.org"));
    // Once the server entry is mended, the next request saves the pasted address and password.
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    const auto saved = run.savedSettings();
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved[3], "tim.jansen@example.org");
    platform::crypto::SecretStore store(run.keyFile());
    // A store on the same key file reveals the saved line as the pasted password without its line
    // end.
    EXPECT_EQ(store.reveal(saved[6]), std::optional<std::string>("nieuw"));
}

// A name pasted from a system that writes "é" as "e" and a combining accent is taken as the
// letter it shows: saved as the one Windows-1252 byte, not refused.
TEST(PelloraHoofd, ALetterPastedWithACombiningAccentIsSavedAsItsWindows1252Letter)
{
    PelloraRun run(kSettings);
    ASSERT_TRUE(run.start());
    QLineEdit* name = run.ui().edNaam;
    name->setFocus();
    name->selectAll();
    QApplication::clipboard()->setText(QStringLiteral("Rene\u0301 Jansen"));
    QTest::keyClick(name, Qt::Key_V, Qt::ControlModifier);
    // The field still holds `e` plus U+0301 as pasted; they become one letter only when saved.
    ASSERT_EQ(name->text(), QStringLiteral("Rene\u0301 Jansen"));

    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickYes());
    EXPECT_TRUE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Programma afsluiten?"));
    const auto saved = run.savedSettings();
    ASSERT_EQ(saved.size(), 7u);
    // `e` plus the combining acute is saved as the single Windows-1252 byte `0xE9`, so the line
    // reads `Ren\xE9 Jansen`.
    EXPECT_EQ(saved[2], "Ren\xE9 Jansen");
}

// If group or others can read the key file, saving stops, so the password is never protected with
// an exposed key and the file is not rewritten.
TEST(PelloraHoofd, AKeyFileOthersCanReadStopsTheSaveAndNothingIsWrittenInTheClear)
{
    PelloraRun run(kSettings);
    ASSERT_TRUE(run.start());
    std::filesystem::create_directories(run.keyFile().parent_path());
    // A key file of 32 bytes is put in place before the first save, so the program finds it rather
    // than making its own.
    writeFile(run.keyFile(), std::string(32, 'k'));
    // Mode `0644` lets group and others read the key.
    std::filesystem::permissions(run.keyFile(), std::filesystem::perms(0644));
    const std::string before = testing_support::readFile(run.startDirectory() / "Pellora.cfg");

    ModalWatcher watcher;
    // The error box names `chmod 600`, and since nothing was saved the window stays open.
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_TRUE(watcher.shown()[0].text.contains(QStringLiteral("chmod 600"))) << watcher.shown()[0].text.toStdString();
    EXPECT_EQ(testing_support::readFile(run.startDirectory() / "Pellora.cfg"), before);
    EXPECT_TRUE(run.form().isVisible());
}

// A key file others can read is reported at start-up too; the other six settings still load, but
// the password is not revealed.
TEST(PelloraHoofd, AKeyFileOthersCanReadIsReportedAtStartAndTheOtherSettingsAreRead)
{
    PelloraRun run;
    std::vector<std::string> lines = kSettings;
    {
        // The store lives only in this block, so it is gone before the key file's mode is widened
        // and before the program opens that file.
        platform::crypto::SecretStore store(run.keyFile());
        lines[6] = store.protect("geheim");
    }
    std::filesystem::permissions(run.keyFile(), std::filesystem::perms(0644));
    std::string file;
    // Each line is written with CRLF, the line end the program saves.
    for (const auto& line : lines)
        file += line + "\r\n";
    writeFile(run.startDirectory() / "Pellora.cfg", file);

    ModalWatcher watcher;
    // The form is built directly, without `start()`, and the box appears only while events are
    // processed, so they run for 100 ms before the box is counted.
    run.program = std::make_unique<Pellora>(run.keyFile(), kWatchdogInterval);
    testing_support::processEventsFor(100);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_TRUE(watcher.shown()[0].text.contains(QStringLiteral("chmod 600"))) << watcher.shown()[0].text.toStdString();
    EXPECT_EQ(run.ui().edSMTP->text(), QStringLiteral("smtp.example.org"));
    EXPECT_EQ(run.ui().edWachtwoord->text(), QString());
    EXPECT_FALSE(run.ui().edWachtwoord->placeholderText().isEmpty());
}

// A password line protected with another key cannot be revealed, yet it is kept as it stands.
TEST(PelloraHoofd, APasswordLineThatCannotBeReadLeavesTheFieldEmptyAndIsNotLostBySaving)
{
    TempDir otherUser;
    platform::crypto::SecretStore foreignStore(otherUser / "Pellora.key");
    std::vector<std::string> lines = kSettings;
    lines[6] = foreignStore.protect("geheim");
    PelloraRun run(lines);
    auto& ui = run.ui();
    // The field stays empty and a placeholder marks that a stored password could not be read.
    EXPECT_EQ(ui.edWachtwoord->text(), QString());
    EXPECT_FALSE(ui.edWachtwoord->placeholderText().isEmpty());
    EXPECT_EQ(ui.edSMTP->text(), QStringLiteral("smtp.example.org"));
    ASSERT_TRUE(run.start());

    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickNo());
    run.form().close();
    // An empty field that was never typed into saves the foreign line unchanged, and the other key
    // still opens it.
    EXPECT_EQ(run.savedSettings()[6], lines[6]);
    EXPECT_EQ(foreignStore.reveal(run.savedSettings()[6]), "geheim");

    // A password typed in replaces it.
    ui.edWachtwoord->setText(QStringLiteral("nieuw"));
    // Once a password is typed, the save protects it with this program's own key and the foreign
    // line is gone.
    watcher.then(ModalWatcher::clickYes());
    run.form().close();
    platform::crypto::SecretStore mine(run.keyFile());
    EXPECT_EQ(mine.reveal(run.savedSettings()[6]), "nieuw");
}

// The command line is first taken as a file name with one pair of surrounding quotes dropped, and
// only an existing regular file fills the field.
TEST(PelloraHoofd, TheCommandLineFileIsTakenWithoutQuotesWhenItExists)
{
    TempDir files;
    std::filesystem::create_directory(files / "Mijn uitslagen");
    const std::string spaced = (files / "Mijn uitslagen" / "D1234567.zip").string();
    const std::string odd = (files / "X.zip").string();
    writeFile(spaced, "PK");
    writeFile(odd, "PK");
    struct Case {
        std::string commandLine;
        QString field;          // empty: not taken
        QString error;          // the box shown, or empty
    };
    // Cases: a quoted path, a quoted path followed by a second word, an unquoted path with a
    // space, a name the race rule would refuse, two paths that together name nothing, an unclosed
    // quote kept in the name, an empty pair of quotes, and a directory.
    const std::vector<Case> cases = {
        {"\"" + spaced + "\"", QString::fromStdString(spaced), {}},
        {"\"" + spaced + "\" tweede", QString::fromStdString(spaced), {}},
        {spaced, QString::fromStdString(spaced), {}},
        {odd, QString::fromStdString(odd), {}},   // the name rule is not applied here
        {spaced + " " + odd, {}, QStringLiteral("Bestand %1 niet gevonden!").arg(QString::fromStdString(spaced + " " + odd))},
        {"\"" + spaced, {}, QStringLiteral("Bestand \"%1 niet gevonden!").arg(QString::fromStdString(spaced))},
        {"\"\"", {}, QStringLiteral("Bestand  niet gevonden!")},
        {files.path().string(), {}, QStringLiteral("Bestand %1 niet gevonden!").arg(QString::fromStdString(files.path().string()))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.commandLine);
        PelloraRun run;
        ModalWatcher watcher;
        ASSERT_TRUE(run.start(c.commandLine));
        EXPECT_EQ(run.statusTexts.front(), QStringLiteral("Uitslag verzender, versie 3.01"));
        EXPECT_EQ(run.ui().edBestandsnaam->text(), c.field);
        EXPECT_EQ(run.form().OpenDialog1.FileName, c.field);
        if (c.error.isEmpty()) {
            EXPECT_TRUE(watcher.shown().empty());
        } else {
            ASSERT_EQ(watcher.shown().size(), 1u);
            EXPECT_EQ(watcher.shown()[0].text, c.error);
            EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
        }
        // Activated again (after the box, or from another program): the file is not looked at again.
        run.form().Opdrachtregel = "\"" + spaced + ".gone\"";
        QEvent activate(QEvent::WindowActivate);
        QApplication::sendEvent(&run.form(), &activate);
        EXPECT_EQ(watcher.shown().size(), c.error.isEmpty() ? 0u : 1u);
    }
}

// A race file name starts with D or W in any case and has exactly eight characters before a `.zip`
// extension in any case: `Dvlucht` (7) and `Dvluchtje` (9) fail. A dot in a folder name or inside
// the eight does not count.
TEST(PelloraHoofd, TheDialogsChoiceIsKeptOnlyWhenItsNameIsARaceFilesName)
{
    TempDir files;
    std::filesystem::create_directory(files / "Uitslagen.oud");
    const std::vector<std::pair<std::string, bool>> cases = {
        {"Dvlucht1.zip", true},  {"dvlucht1.ZIP", true},      {"W vlucht.Zip", true},
        {"Dvl.ucht.zip", true},  {"Uitslagen.oud/Wvlucht1.zip", true},
        {"Dvlucht.zip", false},  {"Dvluchtje.zip", false},    {"Xvlucht1.zip", false},
        {"Dvlucht1", false},     {"Dvlucht1.zip.bak", false}, {"Dvlucht1.zp", false},
    };
    PelloraRun run;
    ASSERT_TRUE(run.start());
    auto& ui = run.ui();
    ModalWatcher watcher;
    std::size_t boxes = 0;
    for (const auto& [name, accepted] : cases) {
        SCOPED_TRACE(name);
        const auto file = files / name;
        writeFile(file, "PK");
        watcher.then(ModalWatcher::chooseFile(file));
        QTest::mouseClick(ui.bbSelecteerBestand, Qt::LeftButton);
        // An accepted choice shows only the dialog; a refused one shows the dialog and then a
        // message box.
        ASSERT_EQ(watcher.shown().size(), boxes + (accepted ? 1 : 2));
        EXPECT_EQ(watcher.shown()[boxes].className, QStringLiteral("QFileDialog"));
        EXPECT_EQ(run.form().OpenDialog1.FileName, QString::fromStdString(file.string()));   // kept, refused or not
        if (accepted) {
            EXPECT_EQ(ui.edBestandsnaam->text(), QString::fromStdString(file.string()));
        } else {
            EXPECT_EQ(watcher.shown()[boxes + 1].text, QStringLiteral("Dit is geen geldig bestand voor verzending"));
            EXPECT_EQ(watcher.shown()[boxes + 1].icon, QStringLiteral("none"));
            EXPECT_EQ(ui.edBestandsnaam->text(), QString());
        }
        boxes = watcher.shown().size();
    }

    // A click into the field opens the dialog too; cancelling it changes nothing.
    watcher.then(ModalWatcher::chooseFile(files / "Dvlucht1.zip"));
    // A mouse click in the read-only file field opens the same dialog as the button.
    QTest::mouseClick(ui.edBestandsnaam, Qt::LeftButton);
    EXPECT_EQ(ui.edBestandsnaam->text(), QString::fromStdString((files / "Dvlucht1.zip").string()));
    // Rejecting the dialog is a cancel, which must leave the field as it was.
    watcher.then([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    QTest::mouseClick(ui.bbSelecteerBestand, Qt::LeftButton);
    EXPECT_EQ(watcher.shown().size(), boxes + 2);
    EXPECT_EQ(ui.edBestandsnaam->text(), QString::fromStdString((files / "Dvlucht1.zip").string()));
    // After the dialog, the current directory is back at the start directory.
    EXPECT_EQ(std::filesystem::current_path(), run.startDirectory());
}

// With required fields empty, "Verzenden email" lists them in one error box and starts nothing.
TEST(PelloraHoofd, VerzendenWithEmptyRequiredFieldsListsThemAndConnectsNowhere)
{
    PelloraRun run;
    ASSERT_TRUE(run.start());
    auto& ui = run.ui();
    ModalWatcher watcher;
    QTest::mouseClick(ui.bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Inzending niet compleet!"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[0].text,
              QStringLiteral("De volgende velden zijn nog niet ingevuld: \n\n- SMTP-server\n- Accountnaam\n- Naam\n"
                             "- Emailadres verzender\n- Bestandsnaam"));

    // Blanks fill a field; only the race file is missing now.
    for (QLineEdit* edit : {ui.edSMTP, ui.edUserID, ui.edNaam, ui.edVerzender})
        edit->setText(QStringLiteral(" "));
    QTest::mouseClick(ui.bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].text, QStringLiteral("De volgende velden zijn nog niet ingevuld: \n\n- Bestandsnaam"));
    // Neither refusal adds a status text or starts the watchdog timer, and the SMTP client stays
    // in its ready state, so no connection was tried.
    EXPECT_EQ(run.statusTexts.size(), 1u);
    EXPECT_FALSE(run.form().Timer3.isActive());
    EXPECT_EQ(run.form().SmtpCli1.State(), smtp::smtpReady);
}
