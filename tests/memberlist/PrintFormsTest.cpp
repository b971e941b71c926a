/*
 * Drives the program's forms against recording, PDF and CUPS print targets. `Club` writes a small
 * member and association table into a temporary directory and makes it current. `ModalWatcher`
 * answers each modal window in the order its `then` calls were queued, so all answers are queued
 * before the click that opens the first window. The tests follow the path from selecting members
 * to the preview, the settings dialog and then the save dialog or printer. They check the list
 * text, the saved bytes, the cursor, the current directory, the print jobs, the settings dialog's
 * OK rule and stored printer, accessibility roles, and pages read back from PDF. `SettingsFolder`
 * keeps stored settings inside a temporary directory.
 */
#include "memberlist/Ravmoor.h"
#include "platform/gui/ScreenCursor.h"
#include "platform/settings/RegistryKey.h"
#include "tests/memberlist/MemberTableFixture.h"
#include "tests/support/Accessibility.h"
#include "tests/support/CupsServer.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/PdfOutput.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempDir.h"
#include "ui_Hoofd.h"
#include "ui_PrintIns.h"
#include "ui_PrintSch.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace memberlist;
using namespace memberlist_testing;
using testing_support::CanvasCall;
using testing_support::CurrentDirectory;
using testing_support::ModalWatcher;
using testing_support::RecordingCanvas;
using testing_support::TempDir;

namespace {

// The settings folder of the test, so that "PrinterIndex" lands in a temporary directory.
class SettingsFolder {
public:
    // The variable holds only for the object's lifetime and is removed in the destructor, so later
    // settings reads no longer see the temporary folder.
    SettingsFolder() { qputenv("XDG_CONFIG_HOME", QByteArray::fromStdString(dir_.path().string())); }
    ~SettingsFolder() { qunsetenv("XDG_CONFIG_HOME"); }

private:
    TempDir dir_;
};

// Answers the print-settings dialog: sets it up with `adjust`, then presses OK (or Annuleren).
ModalWatcher::Answer settingsDialog(std::function<void(TfmPrinterInstellingen&)> adjust, bool ok = true)
{
    // `adjust` runs before the click, so OK or Annuleren acts on the settings it made. An `ASSERT`
    // failing here only returns from the lambda.
    return [adjust, ok](QWidget* w) {
        auto* dialog = qobject_cast<TfmPrinterInstellingen*>(w);
        ASSERT_NE(dialog, nullptr) << "expected the print-settings dialog, got " << w->metaObject()->className();
        adjust(*dialog);
        QTest::mouseClick(ok ? dialog->controls().bbOK : dialog->controls().bbAnnuleren, Qt::LeftButton);
    };
}

// Answers the save dialog with a file name.
ModalWatcher::Answer saveAs(const std::filesystem::path& file)
{
    return [file](QWidget* w) {
        // The title is checked first so that a file name given to the wrong window shows up as a
        // failure.
        EXPECT_EQ(w->windowTitle(), QStringLiteral("Opslaan naar bestand"));
        ModalWatcher::chooseFile(file)(w);
    };
}

ModalWatcher::Answer closeWindow()
{
    // `reject` closes the dialog as cancelled.
    return [](QWidget* w) { static_cast<QDialog*>(w)->reject(); };
}

struct Club {
    TempDir dir;
    // Built after `dir`, so the directory exists when it becomes the working directory where the
    // program looks for its tables.
    CurrentDirectory here{dir.path()};
    Club()
    {
        writeMemberTable(dir.path(), {basicMember("0012", "0001", "Jansen"), basicMember("0012", "0002", "De Vries"),
                                      basicMember("0013", "0003", "Bakker")});
        // Only 0012 has an association row, so the 0013 heading shows just the number.
        writeAssociationTable(dir.path(), {{"0012", "De Snelle Duif", "Ergenshuizen", "Afd. 7"}});
    }
};

} // namespace

TEST(PrintForms, SelecteerShowsTheListAndSavesItAsTextInTheStartDirectoryRestored)
{
    Club club;
    TempDir elsewhere;
    RecordingCanvas recorder;
    Ravmoor program(platform::PrintTarget::output(recorder));
    auto& ui = program.fmHoofd.controls();
    ModalWatcher watcher;
    program.fmHoofd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.fmHoofd));
    // Items 1 and 2 give the head line "Lid  Naam".
    ui.clbVelden->setChecked(1, true);   // Lidnummer
    ui.clbVelden->setChecked(2, true);   // Naam

    std::vector<std::string> shown;
    bool hourglassInPreview = false;
    // Answers are used in order: the preview, the settings dialog, the save dialog and the
    // completion message. The last three open while this preview answer is still running its print
    // click.
    watcher.then([&](QWidget* w) {
        auto* preview = qobject_cast<TfmAfdrukScherm*>(w);
        ASSERT_NE(preview, nullptr);
        EXPECT_EQ(preview->windowTitle(), QStringLiteral("Ledenlijst"));
        EXPECT_FALSE(preview->controls().RichEdit1->isReadOnly());
        // The hourglass is set while the list is built and is still up when the preview appears.
        hourglassInPreview = platform::screenCursor() == platform::Cursor::Hourglass;
        shown = preview->lines();
        // The user may edit the text before saving it.
        preview->controls().RichEdit1->moveCursor(QTextCursor::End);
        preview->controls().RichEdit1->insertPlainText(QStringLiteral("Met de hand erbij"));
        QTest::mouseClick(preview->controls().bbAfdrukken, Qt::LeftButton);
        EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);   // the save set it back
        preview->reject();
    });
    // Ticking "Uitvoer naar bestand" sends the list to a file instead of a printer.
    watcher.then(settingsDialog([](TfmPrinterInstellingen& d) { d.controls().chkNaarBestand->setChecked(true); }));
    // Given without an extension; the file is written as ledenlijst.txt.
    watcher.then(saveAs(elsewhere / "ledenlijst"));
    watcher.then(ModalWatcher::clickOk());   // "Opslaan bestand is voltooid"
    QTest::mouseClick(ui.bbSelecteerLeden, Qt::LeftButton);

    ASSERT_EQ(watcher.shown().size(), 4u);
    EXPECT_EQ(watcher.shown()[3].text, QStringLiteral("Opslaan bestand is voltooid"));
    EXPECT_TRUE(hourglassInPreview);
    const std::string heading = "Vereniging: 0012 De Snelle Duif           Ergenshuizen        Afd. 7              ";
    const std::vector<std::string> expected = {heading, "", "Lid  Naam                 ", "",
                                               "0001 Jansen               ", "0002 De Vries             ",
                                               "+" + std::string(105, '-'), "Vereniging: 0013", "",
                                               "Lid  Naam                 ", "", "0003 Bakker               "};
    EXPECT_EQ(shown, expected);
    std::string file;
    // Every line, including the typed one, ends with CR LF.
    for (const auto& line : expected)
        file += line + "\r\n";
    file += "Met de hand erbij\r\n";
    EXPECT_EQ(testing_support::readFile(elsewhere / "ledenlijst.txt"), file);
    // Saving into another directory leaves the working directory where it was.
    EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(club.dir.path()));
    EXPECT_TRUE(program.fmAfdrukScherm.controls().RichEdit1->isReadOnly());   // read-only again once closed
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);
    // Saving to a file begins no print job.
    EXPECT_EQ(recorder.count(CanvasCall::Kind::BeginJob), 0);
}

TEST(PrintForms, SavingAddsTxtAlwaysReplacesWithoutAskingAndReportsAFailure)
{
    Club club;
    // Only saving is done here, so nothing goes to the PDF target.
    Ravmoor program(platform::PrintTarget::pdfFile(club.dir / "unused.pdf"));
    program.fmAfdrukScherm.setLines("een\r\ntwee\r\n");
    // ".txt" is added even to a name that already ends in it, and an existing file of that name is
    // replaced without a question.
    testing_support::writeFile(club.dir / "lijst.txt.txt", "oud");
    ModalWatcher watcher;
    watcher.then(saveAs(club.dir / "lijst.txt"));
    watcher.then(ModalWatcher::clickOk());
    program.fmAfdrukScherm.BewaarAlsBestand();
    EXPECT_EQ(testing_support::readFile(club.dir / "lijst.txt.txt"), "een\r\ntwee\r\n");

    // A directory with the target's name makes the write fail.
    std::filesystem::create_directory(club.dir / "map.txt");   // "map" + ".txt" cannot be written
    watcher.then(saveAs(club.dir / "map"));
    watcher.then(ModalWatcher::clickOk());
    program.fmAfdrukScherm.BewaarAlsBestand();
    // Entries: save dialog, completion message, save dialog, failure message.
    ASSERT_EQ(watcher.shown().size(), 4u);
    EXPECT_EQ(watcher.shown()[1].text, QStringLiteral("Opslaan bestand is voltooid"));
    EXPECT_EQ(watcher.shown()[3].text, QStringLiteral("Het bestand kon niet worden opgeslagen!"));
    EXPECT_EQ(platform::screenCursor(), platform::Cursor::Default);

    // A file of the name in another case is replaced, not joined by a second one.
    testing_support::writeFile(club.dir / "LEDEN.TXT", "oud");
    watcher.then(saveAs(club.dir / "leden"));
    watcher.then(ModalWatcher::clickOk());
    program.fmAfdrukScherm.BewaarAlsBestand();
    // The file of the same name in another case receives the text and no lower-case file is made.
    EXPECT_EQ(testing_support::readFile(club.dir / "LEDEN.TXT"), "een\r\ntwee\r\n");
    EXPECT_FALSE(std::filesystem::exists(club.dir / "leden.txt"));

    // Cancelling the save dialog does nothing and says nothing.
    watcher.then(closeWindow());
    program.fmAfdrukScherm.BewaarAlsBestand();
    EXPECT_EQ(watcher.shown().size(), 7u);
}

TEST(PrintForms, TheListIsPrintedAndSavedWithEveryCharacterAsTheTableHoldsIt)
{
    // A non-breaking space (0xA0) in a table's text, as a club's database often holds one.
    TempDir dir;
    CurrentDirectory here{dir.path()};
    // The literal is split in two so that "D" is not read as part of the hex escape.
    writeMemberTable(dir.path(), {basicMember("0012", "0001", "Van\xA0" "Dam"), basicMember("0012", "0002", "De\xA0Vries")});
    writeAssociationTable(dir.path(), {{"0012", "De\xA0Snelle Duif", "Ergenshuizen", "Afd. 7"}});
    RecordingCanvas recorder;
    ModalWatcher watcher;
    Ravmoor program(platform::PrintTarget::output(recorder));
    program.fmHoofd.controls().clbVelden->setChecked(2, true);   // Naam
    program.fmHoofd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program.fmHoofd));

    std::vector<std::string> shown;
    watcher.then([&](QWidget* w) {
        auto* preview = qobject_cast<TfmAfdrukScherm*>(w);
        ASSERT_NE(preview, nullptr);
        shown = preview->lines();
        // The first click prints and the second, after typing, saves. Each click is answered by
        // its own settings dialog, queued below.
        QTest::mouseClick(preview->controls().bbAfdrukken, Qt::LeftButton);   // to the printer
        // A line break typed into a line (Shift+Enter) ends the line there, as the preview shows.
        preview->controls().RichEdit1->moveCursor(QTextCursor::End);
        QTest::keyClicks(preview->controls().RichEdit1, "Met");
        // Shift+Enter puts a line break inside the paragraph; the saved file turns it into two CR
        // LF lines.
        QTest::keyClick(preview->controls().RichEdit1, Qt::Key_Return, Qt::ShiftModifier);
        QTest::keyClicks(preview->controls().RichEdit1, "de hand");
        QTest::mouseClick(preview->controls().bbAfdrukken, Qt::LeftButton);   // to a file
        preview->reject();
    });
    watcher.then(settingsDialog([](TfmPrinterInstellingen&) {}));
    watcher.then(settingsDialog([](TfmPrinterInstellingen& d) { d.controls().chkNaarBestand->setChecked(true); }));
    watcher.then(saveAs(dir / "ledenlijst"));
    watcher.then(ModalWatcher::clickOk());
    QTest::mouseClick(program.fmHoofd.controls().bbSelecteerLeden, Qt::LeftButton);

    const std::vector<std::string> expected = {
        "Vereniging: 0012 De\xA0Snelle Duif           Ergenshuizen        Afd. 7              ", "",
        "Naam                 ", "", "Van\xA0" "Dam              ", "De\xA0Vries             "};
    EXPECT_EQ(shown, expected);
    std::vector<std::string> printed;
    for (const auto& call : recorder.calls(CanvasCall::Kind::TextOut))
        printed.push_back(call.text);
    // The printer receives the table's bytes unchanged, 0xA0 included. The typed text is missing
    // because printing happened before it was typed.
    EXPECT_EQ(printed, expected);
    std::string file;
    for (const auto& line : expected)
        file += line + "\r\n";
    EXPECT_EQ(testing_support::readFile(dir / "ledenlijst.txt"), file + "Met\r\nde hand\r\n");
}

TEST(PrintForms, AScreenReaderMeetsTheMainWindowAndBothDialogsWithTheirCaptions)
{
    Club club;
    RecordingCanvas recorder;
    Ravmoor program(platform::PrintTarget::output(recorder));
    program.fmAfdrukScherm.setWindowTitle(QStringLiteral("Ledenlijst"));
    testing_support::expectAnnouncedAs(program.fmHoofd, QAccessible::Window);
    testing_support::expectAnnouncedAs(program.fmAfdrukScherm, QAccessible::Dialog);
    testing_support::expectAnnouncedAs(program.fmPrinterInstellingen, QAccessible::Dialog);
    EXPECT_EQ(program.fmHoofd.windowTitle(), QStringLiteral("Afdrukmenu leden  [Versie 1.07]"));
}

TEST(PrintForms, CopiesAreSeparateJobsWithTheChosenSettings)
{
    Club club;
    SettingsFolder settings;
    struct Case {
        const char* copies;
        int jobs;
    };
    // "drie" and "" fall back to one job. "0" and "-2" give no job at all, although
    // `copiesRequested` returns -2 unchanged.
    for (const Case& c : {Case{"3", 3}, Case{"drie", 1}, Case{"", 1}, Case{"0", 0}, Case{"-2", 0}}) {
        RecordingCanvas recorder;
        Ravmoor program(platform::PrintTarget::output(recorder));
        program.fmAfdrukScherm.setLines("regel\r\n");
        ModalWatcher watcher;
        watcher.then(settingsDialog([&](TfmPrinterInstellingen& d) {
            d.controls().edAantal->setText(QString::fromLatin1(c.copies));
            d.controls().edLetterGrootte->setText(QStringLiteral("40"));   // beyond the arrows' range: used as typed
            // Item 1 is landscape, as the job check below shows.
            d.controls().rgAfdrukstand->setItemIndex(1);
        }));
        QTest::mouseClick(program.fmAfdrukScherm.controls().bbAfdrukken, Qt::LeftButton);
        const auto jobs = recorder.calls(CanvasCall::Kind::BeginJob);
        ASSERT_EQ(jobs.size(), static_cast<std::size_t>(c.jobs)) << c.copies;
        for (const auto& job : jobs) {
            EXPECT_EQ(job.job.title, "Welmor verenigingsprogramma");
            EXPECT_EQ(job.job.orientation, platform::Orientation::Landscape);
        }
        if (c.jobs > 0) {
            // The typed 40 reaches the body font unchanged.
            EXPECT_EQ(recorder.calls(CanvasCall::Kind::SetFont).back(), CanvasCall::setFont({"Courier New", 40, false}));
        }
    }
}

TEST(PrintForms, TheDialogsOkRuleAndThePrinterChoice)
{
    SettingsFolder settings;
    RecordingCanvas recorder;
    {
        // Without printers OK follows "Uitvoer naar bestand", and every showing ticks it again.
        platform::Printer printer(platform::PrintTarget::output(recorder, {}, -1));
        TfmPrinterInstellingen dialog(printer);
        auto& ui = dialog.controls();
        dialog.show();
        EXPECT_TRUE(ui.chkNaarBestand->isChecked());
        EXPECT_TRUE(ui.bbOK->isEnabled());
        // Unticking with no printer disables OK.
        ui.chkNaarBestand->click();
        EXPECT_FALSE(ui.bbOK->isEnabled());
        dialog.hide();
        // Showing the dialog again ticks the box and enables OK again.
        dialog.show();
        EXPECT_TRUE(ui.chkNaarBestand->isChecked());
        EXPECT_TRUE(ui.bbOK->isEnabled());
    }
    {
        // No printer is the system's default: the first printer is current, and the program works.
        platform::Printer printer(platform::PrintTarget::output(recorder, {"Kantoor", "Thuis", "Garage"}, -1));
        TfmPrinterInstellingen dialog(printer);
        auto& ui = dialog.controls();
        EXPECT_EQ(ui.cbPrinters->currentIndex(), 0);
        dialog.show();
        EXPECT_FALSE(ui.chkNaarBestand->isChecked());
        EXPECT_TRUE(ui.bbOK->isEnabled());
        ui.chkNaarBestand->setChecked(true);
        EXPECT_TRUE(ui.bbOK->isEnabled());
    }
    {
        platform::Printer printer(platform::PrintTarget::output(recorder, {"Kantoor", "Thuis", "Garage"}, 1));
        TfmPrinterInstellingen dialog(printer);
        auto& ui = dialog.controls();
        EXPECT_EQ(ui.cbPrinters->currentIndex(), 1);   // the default printer
        EXPECT_EQ(ui.edLetterGrootte->text(), QStringLiteral("11"));
        EXPECT_EQ(ui.edAantal->text(), QStringLiteral("1"));
        EXPECT_EQ(ui.rgAfdrukstand->itemIndex(), 0);
        // The fresh settings folder holds no PrinterIndex yet.
        EXPECT_FALSE(platform::RegistryKey(kPrinterSettingsKey).readInteger("PrinterIndex"));
        dialog.show();
        // A pick makes the printer current at once and is remembered, even if the dialog is then cancelled.
        ui.cbPrinters->setCurrentIndex(2);
        // `setCurrentIndex` does not emit `activated`, which Qt sends only for a user's pick, so
        // the test emits it itself.
        emit ui.cbPrinters->activated(2);
        QTest::mouseClick(ui.bbAnnuleren, Qt::LeftButton);
        EXPECT_EQ(printer.printerIndex(), 2);
        EXPECT_EQ(platform::RegistryKey(kPrinterSettingsKey).readInteger("PrinterIndex"), 2);
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
    }
    {
        // The value left by an earlier run has no effect on the list at start.
        platform::Printer printer(platform::PrintTarget::output(recorder, {"Kantoor", "Thuis", "Garage"}, 1));
        TfmPrinterInstellingen dialog(printer);
        EXPECT_EQ(dialog.controls().cbPrinters->currentIndex(), 1);
    }
}

TEST(PrintForms, APrintedListReadsBackFromThePdf)
{
    Club club;
    Ravmoor program(platform::PrintTarget::pdfFile(club.dir / "lijst.pdf"));
    std::string text;
    // With 60 lines, 1 to 55 land on page 1 and 56 to 60 on page 2.
    for (int i = 1; i <= 60; ++i)
        text += "Lid " + std::to_string(i) + " Jansen\r\n";
    program.fmAfdrukScherm.setLines(text);
    program.fmAfdrukScherm.DrukLijstAf();

    const auto words = testing_support::pdfWords(club.dir / "lijst.pdf");
    EXPECT_EQ(testing_support::pdfPageCount(club.dir / "lijst.pdf"), 2);
    // A4 at 600 dpi: 4958 x 7017 device pixels; line n at 10 mm + n x 4.5 mm of a 196 x 290 mm page.
    const auto first = testing_support::findPhrase(words, "Lid 1 Jansen");
    ASSERT_TRUE(first);
    EXPECT_EQ(first->page, 1);
    // These are the same device positions, 252 and 350, that the recording canvas gets for the
    // first line on this page size.
    EXPECT_NEAR(first->xMin, testing_support::pdfPoints(252), 1.0);
    EXPECT_NEAR(first->yMin, testing_support::pdfPoints(350), 1.5);
    const auto last = testing_support::findPhrase(words, "Lid 55 Jansen");
    ASSERT_TRUE(last);
    EXPECT_EQ(last->page, 1);
    const auto next = testing_support::findPhrase(words, "Lid 56 Jansen");
    ASSERT_TRUE(next);
    EXPECT_EQ(next->page, 2);
    // Page 2's first line sits at the same height as page 1's first line.
    EXPECT_NEAR(next->yMin, first->yMin, 0.5);
}

TEST(PrintForms, AListPrintedThroughACupsQueue)
{
    // The test is skipped, with the reason reported, when no CUPS server can be started.
    if (const auto why = testing_support::CupsServer::unavailable())
        GTEST_SKIP() << *why;
    testing_support::CupsServer cups;
    Ravmoor program(platform::PrintTarget::installedPrinters());
    ASSERT_EQ(program.printer.printers(), std::vector<std::string>{"Welmor-PDF"});
    // The separator between the two lines forces a second page in the queued PDF.
    std::string text = "Eerste pagina\r\n+" + std::string(105, '-') + "\r\nTweede pagina\r\n";
    program.fmAfdrukScherm.setLines(text);
    program.fmAfdrukScherm.DrukLijstAf();
    // Waits until the queue has written one PDF file.
    const auto files = cups.waitForPdfFiles(1);
    EXPECT_EQ(testing_support::pdfPageCount(files[0]), 2);
}
