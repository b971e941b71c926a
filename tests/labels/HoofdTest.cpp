/*
 * Drives the Tessik label program through the TessikTest fixture. start() builds the program on a
 * recording print target that offers three printers with index 1 as the default. The recorder
 * captures every canvas call, and the watcher records each modal box and answers it with whatever
 * was queued through then(). The tests check the start state, how the chosen printer is stored in
 * and restored from the settings file, where the configuration is read from, the label geometry on
 * the canvas, and how missing or bad files are reported. They also check that a second print is
 * refused while one is running and that the settings dialog writes and re-reads its file.
 */
#include "platform/print/PrinterError.h"
#include "platform/settings/RegistryKey.h"
#include "tests/labels/TessikFixture.h"
#include "tests/support/Accessibility.h"
#include "tests/support/PdfOutput.h"

#include <algorithm>
#include <filesystem>

using namespace labels_testing;
using testing_support::CanvasCall;
using testing_support::ModalWatcher;
using testing_support::readFile;
using testing_support::writeFile;
using Kind = CanvasCall::Kind;

namespace {
// Opens the same key Tessik stores its printer choice under, so a test can read back what was
// written.
platform::RegistryKey settingsKey() { return platform::RegistryKey(labels::kPrinterSettingsKey); }
} // namespace

TEST_F(TessikTest, StartsWithItsTitleThePrintersAndTheDefaultPrinterSelected)
{
    writeClub();
    start();
    EXPECT_EQ(form().windowTitle(), QStringLiteral("Welmor Etiketten printer    Versie 1.02"));
    auto& ui = mainControls();
    EXPECT_EQ(ui.GroupBox1->title(), QStringLiteral("Printer"));
    EXPECT_EQ(ui.bbAfdrukken->text(), QStringLiteral("Start afdrukken"));
    EXPECT_EQ(ui.bbInstellingen->text(), QStringLiteral("Instellingen"));
    // The fixture's printers are Kantoor, Etiketten and Laser; index 1, Etiketten, is the default.
    ASSERT_EQ(ui.cbPrinters->count(), 3);
    EXPECT_EQ(ui.cbPrinters->itemText(2), QStringLiteral("Laser"));
    EXPECT_FALSE(ui.cbPrinters->isEditable());
    EXPECT_EQ(ui.cbPrinters->currentIndex(), 1);
    // The focus order runs from the printer list to Start afdrukken to Instellingen, so one Tab
    // from the list reaches the print button.
    EXPECT_EQ(ui.cbPrinters->nextInFocusChain(), ui.bbAfdrukken);
    EXPECT_EQ(ui.bbAfdrukken->nextInFocusChain(), ui.bbInstellingen);
    // First run: nothing is remembered, and nothing is written until the user picks a printer.
    EXPECT_FALSE(std::filesystem::exists(config / "Welmor"));
    EXPECT_TRUE(watcher.shown().empty());
    // Starting records no canvas call at all.
    EXPECT_EQ(recorder.calls().size(), 0u);   // nothing is printed at start
}

TEST_F(TessikTest, AScreenReaderMeetsTheMainWindowAndTheDialogWithTheirCaptions)
{
    writeClub();
    start();
    testing_support::expectAnnouncedAs(program->fmHoofd, QAccessible::Window);
    testing_support::expectAnnouncedAs(program->fmInstellingen, QAccessible::Dialog);
    EXPECT_EQ(program->fmInstellingen.windowTitle(), QStringLiteral("Instellingen voor etiketten"));
}

TEST_F(TessikTest, WithoutAnyPrinterTheProgramCannotStart)
{
    // An empty printer list with no default makes the constructor throw, so no window is ever
    // built.
    EXPECT_THROW(labels::Tessik(platform::PrintTarget::output(recorder, {}, -1)), platform::PrinterError);
}

TEST_F(TessikTest, TheRememberedPrinterIsRestoredWhenItIsInTheList)
{
    struct Case {
        const char* stored;   // the settings file's value, nullptr for none
        int selected;         // in the list
        std::string printer;  // the one a job goes to
    };
    // An index in range is restored; -1 leaves nothing selected, yet the job still goes to the
    // default printer; an index out of range, any other negative value or a non-number falls back
    // to the default, index 1.
    for (const Case& c : {Case{nullptr, 1, "Etiketten"}, Case{"2", 2, "Laser"}, Case{"0", 0, "Kantoor"},
                          Case{"-1", -1, "Etiketten"},   // no selection, the default printer
                          Case{"3", 1, "Etiketten"},     // a printer removed since: ignored
                          Case{"-2", 1, "Etiketten"}, Case{"Laser", 1, "Etiketten"}}) {
        SCOPED_TRACE(c.stored ? c.stored : "none");
        // Removed before each case, so one case's stored value cannot leak into the next.
        std::filesystem::remove_all(config / "Welmor");
        if (c.stored)
            writeFile(config / "Welmor" / "Tessik.conf", std::string("[General]\nPrinterIndex=") + c.stored + "\n");
        // One address is enough to make a print begin a job whose printer can be checked.
        writeClub(1);
        // Cleared so that calls()[0] belongs to this case's print.
        recorder.clear();
        start();
        EXPECT_EQ(mainControls().cbPrinters->currentIndex(), c.selected);
        mainControls().bbAfdrukken->click();
        ASSERT_FALSE(recorder.calls().empty());
        EXPECT_EQ(recorder.calls()[0].job.printer, c.printer);
        // The start values and the configuration are read all the same.
        EXPECT_EQ(form().instellingen.EtiketLinkerMarge, 5.0f);
        EXPECT_TRUE(watcher.shown().empty());
    }
}

TEST_F(TessikTest, PickingAPrinterSwitchesToItAndRemembersIt)
{
    writeClub(1);
    start();
    auto& ui = mainControls();
    ui.cbPrinters->setFocus();
    // Down moves from the default 1 to 2, and the choice is written at once, before any print.
    QTest::keyClick(ui.cbPrinters, Qt::Key_Down);
    EXPECT_EQ(ui.cbPrinters->currentIndex(), 2);
    EXPECT_EQ(settingsKey().readInteger("PrinterIndex"), 2);
    ui.bbAfdrukken->click();
    EXPECT_EQ(recorder.calls()[0].job.printer, "Laser");
}

TEST_F(TessikTest, TheConfigurationComesFromTheCommandLineRelativeToTheCurrentDirectory)
{
    std::filesystem::create_directory(club / "Data");
    writeFile(club / "Data" / "Tessik.cfg", "EtiketBreedte=5000\r\nLetterType=Arial\r\n");
    // The backslash path is resolved against the current directory, the club folder, yet kept
    // exactly as typed.
    start("Data\\Tessik.cfg");
    EXPECT_TRUE(watcher.shown().empty());
    EXPECT_EQ(form().InstellingenBestand, "Data\\Tessik.cfg");
    // 5000 hundredths give 50.0.
    EXPECT_EQ(form().instellingen.EtiketBreedte, 50.0f);
    EXPECT_EQ(form().instellingen.LetterType, "Arial");
    EXPECT_EQ(form().instellingen.EtiketHoogte, 67.5f);   // start value: the key is absent
    EXPECT_EQ(dialogControls().edConfiguratieBestand->text(), QStringLiteral("Data\\Tessik.cfg"));
    EXPECT_EQ(dialogControls().edEtiketBreedte->text(), QStringLiteral("5000"));
}

TEST_F(TessikTest, AMissingConfigurationIsReportedAndTheStartValuesStay)
{
    struct Case {
        std::string commandLine;
        std::string message;
    };
    // The command line text is taken as it stands, so quotes and a trailing blank become part of
    // the file name.
    for (const Case& c : {Case{"", "Bestand Tessik.cfg niet gevonden!"},
                          // The text is used as it is: quotes and blanks belong to the path.
                          Case{"\"Data\\Tessik.cfg\"", "Bestand \"Data\\Tessik.cfg\" niet gevonden!"},
                          Case{"Tessik.cfg ", "Bestand Tessik.cfg  niet gevonden!"}}) {
        SCOPED_TRACE(c.commandLine);
        // The file exists here, but the name with its trailing blank still misses it.
        if (c.commandLine == "Tessik.cfg ")
            writeFile(club / "Tessik.cfg", kConfiguration);
        const std::size_t before = watcher.shown().size();
        start(c.commandLine);
        ASSERT_EQ(watcher.shown().size(), before + 1);
        EXPECT_EQ(watcher.shown().back().text.toStdString(), c.message);
        EXPECT_EQ(watcher.shown().back().icon, QStringLiteral("none"));
        // Nothing was read, so the start values stay and the dialog's fields stay empty.
        EXPECT_EQ(form().instellingen.EtiketBreedte, 69.7f);
        EXPECT_EQ(form().instellingen.LetterType, "Lucida Console");
        EXPECT_EQ(dialogControls().edConfiguratieBestand->text(), QString());
        EXPECT_EQ(dialogControls().edEtiketBreedte->text(), QString());
    }
}

TEST_F(TessikTest, StartAfdrukkenPrintsEveryAddressOnTheLabelSheets)
{
    // Thirteen addresses at two lines each give 26 text calls, with 12 labels on the first page.
    writeClub(13);
    start();
    mainControls().bbAfdrukken->click();
    EXPECT_TRUE(watcher.shown().empty());
    const auto drawn = recorder.calls(Kind::TextOut);
    ASSERT_EQ(drawn.size(), 26u);
    // The demo geometry at 10 pixels a millimetre: 697 pixels across, 675 down, text 50 in.
    EXPECT_EQ(drawn[0], CanvasCall::textOut(50, 120, "Lid1"));
    EXPECT_EQ(drawn[1], CanvasCall::textOut(50, 160, "Lid 1001"));
    // The third label's second line: x = 50 + 2 * 697 = 1444, 40 pixels below the first line at y
    // = 120.
    EXPECT_EQ(drawn[5], CanvasCall::textOut(1444, 160, "Lid 1003"));
    // Label 13 starts page 2 at the same spot as label 1.
    EXPECT_EQ(drawn[24], CanvasCall::textOut(50, 120, "Lid13"));
    // One page break between the two pages.
    EXPECT_EQ(recorder.count(Kind::NewPage), 1);
    // The font is set by the second recorded call, before any text is drawn.
    EXPECT_EQ(recorder.calls()[1], CanvasCall::setFont({"Courier New", 10, false}));
    EXPECT_EQ(form().SchaalX, 10.0f);
    EXPECT_EQ(form().SchaalY, 10.0f);
}

TEST_F(TessikTest, WithoutAConfigurationTheStartFontPrintsInAFixedPitchFamilyAndColumnsLineUp)
{
    // "Lucida Console", the start font, is not installed on this system.
    writeFile(club / "Label.txt", "<9-12> <13-16>\r\n");
    // Narrow, wide and mixed letters in the first field: only a fixed-pitch font gives the second
    // field the same offset on every label.
    writeFile(club / "Adressen.txt", "00121001iiiiA001\r\n00121002MMMMB002\r\n00121003WiWiC003\r\n");
    // Built on a real PDF file instead of through start(), so the font actually used can be read
    // from the output.
    program.emplace(platform::PrintTarget::pdfFile(club / "etiketten.pdf"));
    program->fmHoofd.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&program->fmHoofd));
    ASSERT_EQ(shownTexts(), std::vector<std::string>{"Bestand Tessik.cfg niet gevonden!"});
    EXPECT_EQ(form().instellingen.LetterType, "Lucida Console");
    mainControls().bbAfdrukken->click();

    const std::string fonts = testing_support::pdfFonts(club / "etiketten.pdf");
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    // The second column starts at the same distance from the first on every label.
    const auto words = testing_support::pdfWords(club / "etiketten.pdf");
    std::vector<double> columnOffsets;
    for (const char* first : {"iiii", "MMMM", "WiWi"}) {
        const auto word = std::find_if(words.begin(), words.end(), [&](const auto& w) { return w.text == first; });
        ASSERT_NE(word, words.end()) << first;
        ASSERT_NE(word + 1, words.end());
        // The distance from the first word's left edge to the next word's.
        columnOffsets.push_back((word + 1)->xMin - word->xMin);
    }
    EXPECT_NEAR(columnOffsets[0], columnOffsets[1], 0.1);
    EXPECT_NEAR(columnOffsets[0], columnOffsets[2], 0.1);
}

TEST_F(TessikTest, AMissingLayoutAsksWhetherToGoOn)
{
    writeClub(13);
    std::filesystem::remove(club / "Label.txt");
    start();
    // Answering No prints nothing at all.
    watcher.then(ModalWatcher::clickNo());
    mainControls().bbAfdrukken->click();
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Bestand niet gevonden"));
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Layoutbestand Label.txt niet gevonden!\n\nDoorgaan?"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("none"));
    EXPECT_TRUE(recorder.calls().empty());

    // Yes at the first print: no text at all, but the pages all the same.
    watcher.then(ModalWatcher::clickYes());
    // Yes goes on without a layout: the job and the page break happen, but no text is drawn.
    mainControls().bbAfdrukken->click();
    EXPECT_EQ(recorder.count(Kind::BeginJob), 1);
    EXPECT_EQ(recorder.count(Kind::NewPage), 1);
    EXPECT_EQ(recorder.count(Kind::TextOut), 0);

    // Later, Yes goes on with the layout of the last print that found one.
    writeFile(club / "Label.txt", "<9-29>\r\n");
    // A print that finds the layout makes it the one later prints fall back on.
    mainControls().bbAfdrukken->click();
    std::filesystem::remove(club / "Label.txt");
    recorder.clear();
    watcher.then(ModalWatcher::clickYes());
    mainControls().bbAfdrukken->click();
    // The remembered one-line layout gives one line for each of the 13 labels.
    EXPECT_EQ(recorder.count(Kind::TextOut), 13);
}

TEST_F(TessikTest, AMissingAddressFileIsReportedAndNoJobBegins)
{
    writeClub();
    // Without the address file only a box is shown, and no job begins.
    std::filesystem::remove(club / "Adressen.txt");
    start();
    mainControls().bbAfdrukken->click();
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Adressenbestand Adressen.txt niet gevonden"});
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("none"));
    EXPECT_TRUE(recorder.calls().empty());
}

TEST_F(TessikTest, ABadPlaceholderStopsThePrintDropsTheJobAndTheNextPrintRuns)
{
    writeClub(3);
    // The second line's placeholder has a start that is not a number, so the print fails partway
    // through the first label.
    writeFile(club / "Label.txt", "<9-29>\r\n<a-5>\r\n");
    start();
    // A click from the user: an error leaving its handler goes to the application's error box.
    QTest::mouseClick(mainControls().bbAfdrukken, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("'a' is not a valid integer value."));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    // The failed job is aborted rather than ended.
    EXPECT_EQ(recorder.calls().back(), CanvasCall::abortJob());

    writeFile(club / "Label.txt", "<9-29>\r\n");
    recorder.clear();
    // The next print runs through to endJob, so the failure left nothing behind.
    mainControls().bbAfdrukken->click();
    EXPECT_EQ(recorder.calls().back(), CanvasCall::endJob());
    EXPECT_EQ(recorder.count(Kind::TextOut), 3);
}

TEST_F(TessikTest, APrintStartedWhileAPageIsHandedOverIsRefusedAndTheRunningOneGoesOn)
{
    writeClub(13);
    start();
    // The first page is handed over after label 12; the printer lets this click in then.
    QTimer::singleShot(0, mainControls().bbAfdrukken, [this] {
        writeFile(club / "Label.txt", "anders\r\n");
        mainControls().bbAfdrukken->click();
    });
    mainControls().bbAfdrukken->click();
    // The second click is refused with this box and begins no job of its own.
    EXPECT_EQ(shownTexts(), std::vector<std::string>{"Printing in progress."});
    EXPECT_EQ(recorder.count(Kind::BeginJob), 1);
    EXPECT_EQ(recorder.calls().back(), CanvasCall::endJob());
    const auto drawn = recorder.calls(Kind::TextOut);
    ASSERT_EQ(drawn.size(), 26u);
    // The change to the layout file had no effect on the print that was already running.
    EXPECT_EQ(drawn[25], CanvasCall::textOut(50, 160, "Lid 1013"));   // the layout it began with
}

TEST_F(TessikTest, AfterTheSettingsDialogTheMainWindowReadsTheFileItNames)
{
    writeClub(1);
    start();
    // OK writes the file and the main window follows what was saved.
    watcher.then([](QWidget* dialog) {
        auto* across = dialog->findChild<QLineEdit*>(QStringLiteral("edAantalEtikettenHorizontaal"));
        across->setText(QStringLiteral("2"));
        dialog->findChild<QPushButton*>(QStringLiteral("bbOK"))->click();
    });
    mainControls().bbInstellingen->click();
    // After OK the main window reads the saved file again.
    EXPECT_EQ(form().instellingen.AantalHorizontaal, 2);
    EXPECT_NE(readFile(club / "Tessik.cfg").find("AantalEtikettenHorizontaal=2\r\n"), std::string::npos);

    // Closed without OK: nothing is written, and the file's values return to the dialog.
    watcher.then([](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("edAantalEtikettenHorizontaal"))->setText(QStringLiteral("9"));
        dialog->close();
    });
    mainControls().bbInstellingen->click();
    EXPECT_EQ(form().instellingen.AantalHorizontaal, 2);
    EXPECT_EQ(dialogControls().edAantalEtikettenHorizontaal->text(), QStringLiteral("2"));
    // Only the two settings dialogs were shown, with no box besides.
    EXPECT_EQ(watcher.shown().size(), 2u);
}

TEST_F(TessikTest, TheSettingsDialogBeforeAnyConfigurationWritesNothing)
{
    // No Tessik.cfg, so the dialog's file name stays empty.
    start();   // no Tessik.cfg: reported, and the dialog stays empty
    watcher.then([](QWidget* dialog) { dialog->findChild<QPushButton*>(QStringLiteral("bbOK"))->click(); });
    mainControls().bbInstellingen->click();
    // The start's report, then the settings dialog itself with no text, then OK reporting the
    // empty file name between the two blanks.
    EXPECT_EQ(shownTexts(), (std::vector<std::string>{"Bestand Tessik.cfg niet gevonden!", "",
                                                      "Bestand  niet gevonden!"}));
    // Nothing was written to the club folder.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(club.path()), {}), 0);
}
