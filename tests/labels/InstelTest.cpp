/*
 * These tests drive the settings dialog fmInstellingen through the TessikTest fixture. Each test
 * writes a configuration file into the club folder and starts the program. It then either inspects
 * the dialog's controls directly or clicks bbInstellingen on the main form, with answers queued on
 * the watcher for the modal windows that open. watcher.shown() records every window that appeared,
 * so its count shows whether a message box came up. The anonymous-namespace helpers serve as such
 * answers or follow the tab order.
 */
#include "tests/labels/TessikFixture.h"

#include <QApplication>
#include <QClipboard>
#include <QFileDialog>
#include <QLineEdit>

#include <filesystem>

using namespace labels_testing;
using testing_support::readFile;
using testing_support::writeFile;

namespace {

// Looks the OK button up by its object name, because a watcher answer receives only the dialog
// widget and not the ui struct.
QPushButton* okButton(QWidget* dialog) { return dialog->findChild<QPushButton*>(QStringLiteral("bbOK")); }

// The next control the tab key moves to.
QWidget* nextTabStop(QWidget* widget)
{
    // Follows the focus chain past every widget whose policy lacks the TabFocus bit, so a
    // ClickFocus-only edit is skipped while StrongFocus is not. The walk stops on coming back
    // round, so a widget with no other tab stop yields itself.
    QWidget* next = widget->nextInFocusChain();
    while (next != widget && (next->focusPolicy() & Qt::TabFocus) != Qt::TabFocus)
        next = next->nextInFocusChain();
    return next;
}

// Clicks OK in the settings dialog.
void pressOk(QWidget* dialog) { okButton(dialog)->click(); }

// Answers the file dialog with `path`, or cancels it when `path` is empty; `moveAway` stands in
// for a file dialog that changes the current directory.
testing_support::ModalWatcher::Answer chooseFile(std::string path, std::filesystem::path moveAway = {})
{
    // Captures both values by copy so that they outlive chooseFile; the lambda runs later, once
    // the file dialog is shown modally.
    return [path, moveAway](QWidget* widget) {
        // Changing the working directory while the dialog is open lets the tests check that the
        // program restores its start directory afterwards.
        if (!moveAway.empty())
            std::filesystem::current_path(moveAway);
        auto* dialog = qobject_cast<QFileDialog*>(widget);
        // ASSERT_NE in a void lambda returns only from the lambda, not from the test.
        ASSERT_NE(dialog, nullptr);
        if (path.empty()) {
            // Rejecting gives the dialog its cancelled result, which is the empty-path case.
            dialog->reject();
            return;
        }
        // The name typed into the dialog, as a user would.
        auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(name, nullptr);
        // The name goes into the dialog's own name field, so it is taken the way typed input would
        // be.
        name->setText(QString::fromStdString(path));
        static_cast<QDialog*>(dialog)->accept();   // QFileDialog::accept is not public
    };
}

} // namespace

TEST_F(TessikTest, TheSettingsDialogShowsItsControlsEmptyAndThePrintersFonts)
{
    // The font list comes from the recorder at start, so it has to be set before start().
    recorder.setFonts({"Arial", "Courier New", "DejaVu Sans"});
    start();
    auto& ui = dialogControls();
    EXPECT_EQ(program->fmInstellingen.windowTitle(), QStringLiteral("Instellingen voor etiketten"));
    EXPECT_EQ(ui.Label15->text(), QStringLiteral("Alle afmetingen zijn in honderdste mm"));
    struct Edit {
        QLineEdit* edit;
        int maxLength;
        QLabel* label;
    };
    // Each entry pairs an edit with its length limit and the label whose buddy it must be. The
    // limit is four for sizes in hundredths of a millimetre, three for label counts and two for
    // the letter size.
    for (const Edit& e : {Edit{ui.edPaginaBovenMarge, 4, ui.Label3}, Edit{ui.edPaginaLinkerMarge, 4, ui.Label4},
                          Edit{ui.edAantalEtikettenHorizontaal, 3, ui.Label1},
                          Edit{ui.edAantalEtikettenVerticaal, 3, ui.Label2}, Edit{ui.edEtiketHoogte, 4, ui.Label7},
                          Edit{ui.edEtiketBreedte, 4, ui.Label8}, Edit{ui.edEtiketBovenMarge, 4, ui.Label5},
                          Edit{ui.edEtiketLinkerMarge, 4, ui.Label6}, Edit{ui.edLetterGrootte, 2, ui.Label10},
                          Edit{ui.edRegelAfstand, 4, ui.Label11}}) {
        SCOPED_TRACE(e.edit->objectName().toStdString());
        EXPECT_EQ(e.edit->maxLength(), e.maxLength);
        EXPECT_EQ(e.edit->text(), QString());
        EXPECT_FALSE(e.edit->isReadOnly());
        EXPECT_EQ(e.label->buddy(), e.edit);
    }
    for (QLineEdit* edit : {ui.edLayoutBestand, ui.edAdressenBestand, ui.edConfiguratieBestand})
        EXPECT_TRUE(edit->isReadOnly());
    EXPECT_EQ(ui.edLayoutBestand->focusPolicy(), Qt::ClickFocus);   // skipped by the tab key
    // Although it is read-only, the configuration file name still takes tab focus, unlike the
    // layout file name.
    EXPECT_EQ(ui.edConfiguratieBestand->focusPolicy() & Qt::TabFocus, Qt::TabFocus);
    EXPECT_EQ(ui.bbOpenBestand->text(), QString());
    // The open button shows no text, so it needs an accessible name to be identified at all.
    EXPECT_FALSE(ui.bbOpenBestand->accessibleName().isEmpty());
    // Being the default button is what lets Return in an edit press OK, as a later test relies on.
    EXPECT_TRUE(ui.bbOK->isDefault());
    // Tab order: the group boxes in turn, then OK.
    EXPECT_EQ(nextTabStop(ui.edPaginaBovenMarge), ui.edPaginaLinkerMarge);
    EXPECT_EQ(nextTabStop(ui.edAantalEtikettenVerticaal), ui.edEtiketHoogte);
    EXPECT_EQ(nextTabStop(ui.edEtiketLinkerMarge), ui.cbFonts);
    EXPECT_EQ(nextTabStop(ui.edRegelAfstand), ui.edConfiguratieBestand);   // the two file names are skipped
    EXPECT_EQ(nextTabStop(ui.edConfiguratieBestand), ui.bbOpenBestand);
    EXPECT_EQ(nextTabStop(ui.bbOpenBestand), ui.bbOK);

    ASSERT_EQ(ui.cbFonts->count(), 3);
    EXPECT_EQ(ui.cbFonts->itemText(2), QStringLiteral("DejaVu Sans"));
    // With no configuration read, no font is selected.
    EXPECT_EQ(ui.cbFonts->currentIndex(), -1);
}

TEST_F(TessikTest, TheReaderShowsEveryValueAsTheFileHasIt)
{
    writeFile(club / "Tessik.cfg", "EtiketBreedte=69.7\r\nLetterGrootte=  12\r\nPaginaBovenMarge=123456\r\n"
                                   "LayoutBestand=C:\\a=b\\Label.txt\r\nAdressenBestand=Data\\Adressen.txt\r\n");
    start();
    auto& ui = dialogControls();
    EXPECT_EQ(ui.edEtiketBreedte->text(), QStringLiteral("69.7"));      // the main form took 67.5 mm
    EXPECT_EQ(form().instellingen.EtiketBreedte, 67.5f);
    EXPECT_EQ(ui.edLetterGrootte->text(), QStringLiteral("  12"));      // longer than the edit's limit of 2
    EXPECT_EQ(ui.edPaginaBovenMarge->text(), QStringLiteral("123456"));
    // A value that itself contains '=' is kept whole, so only the first '=' of a line separates
    // the key.
    EXPECT_EQ(ui.edLayoutBestand->text(), QStringLiteral("C:\\a=b\\Label.txt"));
    EXPECT_EQ(ui.edAdressenBestand->text(), QStringLiteral("Data\\Adressen.txt"));
    // The configuration file name is shown as the relative name the program started with.
    EXPECT_EQ(ui.edConfiguratieBestand->text(), QStringLiteral("Tessik.cfg"));

    // The limit binds what the user types: the long text may shrink but not grow.
    ui.edPaginaBovenMarge->setFocus();
    // end(false) puts the cursor after the last character without selecting, so the typed key
    // would be appended.
    ui.edPaginaBovenMarge->end(false);
    QTest::keyClick(ui.edPaginaBovenMarge, Qt::Key_7);
    // The six-character text already exceeds the limit of four, so the insertion is refused and
    // the text is unchanged.
    EXPECT_EQ(ui.edPaginaBovenMarge->text(), QStringLiteral("123456"));
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(ui.edPaginaBovenMarge, Qt::Key_Backspace);
    QTest::keyClicks(ui.edPaginaBovenMarge, "789");
    // Three backspaces leave "123", and of "789" only the 7 fits before the limit of four is
    // reached again.
    EXPECT_EQ(ui.edPaginaBovenMarge->text(), QStringLiteral("1237"));
    ui.edRegelAfstand->setFocus();
    QTest::keyClicks(ui.edRegelAfstand, "45678");
    // In an edit that starts empty, the fifth typed digit is refused.
    EXPECT_EQ(ui.edRegelAfstand->text(), QStringLiteral("4567"));
}

TEST_F(TessikTest, OkWritesTheThirteenKeysInOrderWithTheControlsTextsUnchanged)
{
    // Any case, any order, a repeated key, a key of no use, a value longer than its edit.
    writeFile(club / "Tessik.cfg",
              "lettertype=courier new\r\nETIKETBREEDTE=6970\r\nopmerking=weg\r\nAantalEtikettenVerticaal=5\r\n"
              "AantalEtikettenVerticaal=6x\r\nEtiketHoogte=123456\r\nLayoutBestand=Label.txt\r\n");
    start();
    // The answer is queued before the click because the click opens the dialog modally and returns
    // only once it closes.
    watcher.then(pressOk);
    mainControls().bbInstellingen->click();
    EXPECT_EQ(program->fmInstellingen.result(), QDialog::Accepted);
    // The thirteen keys come out in a fixed order, with empty values for keys the file lacked.
    // Keys are matched regardless of case, the later of two repeated keys wins ("6x" over 5), and
    // an unknown key is dropped. The font is written in the casing of its list entry.
    EXPECT_EQ(readFile(club / "Tessik.cfg"),
              "AantalEtikettenHorizontaal=\r\nAantalEtikettenVerticaal=6x\r\nLetterGrootte=\r\nRegelAfstand=\r\n"
              "PaginaBovenMarge=\r\nPaginaLinkerMarge=\r\nEtiketHoogte=123456\r\nEtiketBreedte=6970\r\n"
              "EtiketBovenMarge=\r\nEtiketLinkerMarge=\r\nLetterType=Courier New\r\nLayoutBestand=Label.txt\r\n"
              "AdressenBestand=\r\n");
    // Read back: the values that do not convert fall back.
    EXPECT_EQ(form().instellingen.AantalVerticaal, 4);
    // An empty value falls back as well, as the missing horizontal count shows by giving 3.
    EXPECT_EQ(form().instellingen.AantalHorizontaal, 3);
    // 123456 hundredths convert to 1234.56 mm even though the text is longer than its edit allows.
    EXPECT_EQ(form().instellingen.EtiketHoogte, 1234.56f);
    EXPECT_EQ(form().instellingen.AdressenBestand, "");
}

TEST_F(TessikTest, AConfiguredFontThePrinterLacksIsKeptAndWrittenBackUnchanged)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    std::string configuration = kConfiguration;
    // Eleven is the length of "Courier New", so exactly that name is replaced.
    configuration.replace(configuration.find("Courier New"), 11, "Lucida Console");
    recorder.setFonts({"Arial", "Courier New", "DejaVu Sans"});
    writeFile(club / "Tessik.cfg", configuration);
    start();
    auto& fonts = *dialogControls().cbFonts;
    EXPECT_EQ(fonts.currentText(), QStringLiteral("Lucida Console"));
    // The printer's three fonts plus the configured one, which is added to the list so that it can
    // be selected.
    EXPECT_EQ(fonts.count(), 4);
    watcher.then(pressOk);
    mainControls().bbInstellingen->click();
    // OK rewrites the file byte for byte as it was read.
    EXPECT_EQ(readFile(club / "Tessik.cfg"), configuration);   // nothing changed, nothing different
    // It is printed with as configured, whatever the printer makes of it.
    writeFile(club / "Label.txt", "x\r\n");
    // A one-line layout and one address are enough for the print to run.
    writeFile(club / "Adressen.txt", "\r\n");
    mainControls().bbAfdrukken->click();
    // Call 1 is the setFont that follows beginJob.
    EXPECT_EQ(recorder.calls().at(1).font.name, "Lucida Console");

    // Another file with a listed font: the added entry goes again.
    program->fmInstellingen.KiesLettertype("arial");
    EXPECT_EQ(fonts.currentText(), QStringLiteral("Arial"));   // found whatever its case
    // Selecting a listed font removes the added entry again, so the count is back to three.
    EXPECT_EQ(fonts.count(), 3);
    // No name, no font.
    program->fmInstellingen.KiesLettertype("");
    EXPECT_EQ(fonts.currentIndex(), -1);
    // Index 10 of the thirteen keys in write order is LetterType, so with no font selected it is
    // written empty.
    EXPECT_EQ(program->fmInstellingen.settingTexts()[10], "");
}

TEST_F(TessikTest, EnterInAnEditPressesOkAndEscapeDoesNothing)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    start();
    watcher.then([](QWidget* dialog) {
        auto* spacing = dialog->findChild<QLineEdit*>(QStringLiteral("edRegelAfstand"));
        // Without a cancel button Escape does not close the dialog.
        QTest::keyClick(spacing, Qt::Key_Escape);
        EXPECT_TRUE(dialog->isVisible());
        spacing->setFocus();
        // Selecting all makes the typed digits replace the old value.
        spacing->selectAll();
        QTest::keyClicks(spacing, "450");
        QTest::keyClick(spacing, Qt::Key_Return);
    });
    mainControls().bbInstellingen->click();
    EXPECT_FALSE(program->fmInstellingen.isVisible());
    // 450 hundredths of a millimetre become 4.5 mm.
    EXPECT_EQ(form().instellingen.RegelAfstand, 4.5f);
    EXPECT_NE(readFile(club / "Tessik.cfg").find("RegelAfstand=450\r\n"), std::string::npos);
}

TEST_F(TessikTest, AFileThatCannotBeWrittenIsReportedAndTheDialogClosesAllTheSame)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    start();
    watcher.then([](QWidget* dialog) {
        // The folder "weg" does not exist, so writing fails.
        dialog->findChild<QLineEdit*>(QStringLiteral("edConfiguratieBestand"))->setText(QStringLiteral("weg\\Tessik.cfg"));
        QTest::mouseClick(okButton(dialog), Qt::LeftButton);
    });
    mainControls().bbInstellingen->click();
    // Three windows appear: the dialog, the write error, and the not-found report that follows.
    ASSERT_EQ(watcher.shown().size(), 3u);
    EXPECT_EQ(watcher.shown()[1].icon, QStringLiteral("error"));
    // The error names the path with a forward slash, so the backslash has become a separator
    // before the write is attempted.
    EXPECT_TRUE(watcher.shown()[1].text.contains(QStringLiteral("weg/Tessik.cfg"))) << watcher.shown()[1].text.toStdString();
    EXPECT_EQ(watcher.shown()[2].text, QStringLiteral("Bestand weg\\Tessik.cfg niet gevonden!"));
    // The dialog is accepted even though the write failed.
    EXPECT_EQ(program->fmInstellingen.result(), QDialog::Accepted);
}

TEST_F(TessikTest, ChoosingAConfigurationFileReadsItAtOnceAndReturnsToTheStartDirectory)
{
    writeClub(1);
    testing_support::TempDir elsewhere;
    writeFile(elsewhere / "Ander.cfg", "EtiketBreedte=5000\r\nAdressenBestand=Adressen.txt\r\n");
    start();
    const auto startDirectory = std::filesystem::current_path();
    auto& ui = dialogControls();

    // Cancelled: nothing changes, and the start directory is current again.
    watcher.then(chooseFile("", elsewhere.path()));
    ui.bbOpenBestand->click();
    // The start directory is current again even after a cancel.
    EXPECT_EQ(std::filesystem::current_path(), startDirectory);
    EXPECT_EQ(ui.edConfiguratieBestand->text(), QStringLiteral("Tessik.cfg"));
    // The file dialog is the last window shown, so cancelling brought no message.
    EXPECT_EQ(watcher.shown().back().className, QStringLiteral("QFileDialog"));

    // A file in another folder: read at once; its relative names still mean the start directory.
    watcher.then(chooseFile((elsewhere / "Ander.cfg").string(), elsewhere.path()));
    ui.bbOpenBestand->click();
    EXPECT_EQ(std::filesystem::current_path(), startDirectory);
    EXPECT_EQ(ui.edConfiguratieBestand->text().toStdString(), (elsewhere / "Ander.cfg").string());
    EXPECT_EQ(ui.edEtiketBreedte->text(), QStringLiteral("5000"));
    // The file is read as soon as it is chosen: 5000 hundredths give 50 mm without pressing OK.
    EXPECT_EQ(form().instellingen.EtiketBreedte, 50.0f);
    // The print runs with the chosen file's relative address file name, resolved from the start
    // directory, which is current again.
    mainControls().bbAfdrukken->click();
    EXPECT_EQ(recorder.count(testing_support::CanvasCall::Kind::TextOut), 2);

    // A name with no file behind it: shown, nothing read, no message; OK then creates it.
    const std::size_t boxes = watcher.shown().size();
    watcher.then(chooseFile((elsewhere / "Nieuw.cfg").string()));
    ui.bbOpenBestand->click();
    // Only the file dialog was added, since a missing file brings no message.
    EXPECT_EQ(watcher.shown().size(), boxes + 1);   // the file dialog only
    EXPECT_EQ(ui.edConfiguratieBestand->text().toStdString(), (elsewhere / "Nieuw.cfg").string());
    // Nothing was read, so the values of the previous file stay.
    EXPECT_EQ(ui.edEtiketBreedte->text(), QStringLiteral("5000"));
    // OK is called directly because the dialog is not open modally here.
    program->fmInstellingen.bbOKClick();
    // rfind at position 0 checks that the new file starts with this line, so OK created it and
    // wrote it from the first key.
    EXPECT_EQ(readFile(elsewhere / "Nieuw.cfg").rfind("AantalEtikettenHorizontaal=3\r\n", 0), 0u);
}

TEST_F(TessikTest, APastedLineEndIsDroppedAndAFieldThatStillHoldsAControlIsRefusedBeforeAnythingIsWritten)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    start();
    // Replaces a field's whole text by pasting through Ctrl+V and returns what the edit then
    // holds.
    const auto paste = [](QWidget* dialog, const char* name, const char* text) {
        auto* edit = dialog->findChild<QLineEdit*>(QString::fromLatin1(name));
        edit->setFocus();
        edit->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        return edit->text();
    };
    QString pasted;
    bool stayedOpen = false;
    watcher.then([&](QWidget* dialog) {
        // The pasted "450\r\n" leaves "450", since the line end is dropped.
        pasted = paste(dialog, "edRegelAfstand", "450\r\n");
        // A tab inside the text stays, and this is what OK refuses.
        paste(dialog, "edEtiketHoogte", "67\t50");
        pressOk(dialog);   // refused: the box below is answered, and the dialog stays
        stayedOpen = dialog->isVisible();
        // Here only a trailing newline is pasted and dropped, leaving "6750".
        paste(dialog, "edEtiketHoogte", "6750\n");
        pressOk(dialog);
    });
    // This second answer closes the error box that the refused OK shows.
    watcher.then(testing_support::ModalWatcher::clickOk());
    mainControls().bbInstellingen->click();
    EXPECT_EQ(pasted, QStringLiteral("450"));
    EXPECT_TRUE(stayedOpen);
    // Two windows appear: the dialog and the single error, because the second OK brings no box.
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[1].text, QStringLiteral("Het veld \"Etiket hoogte\" bevat een regeleinde of een ander "
                                                      "stuurteken. Verwijder dat teken en probeer het opnieuw."));
    EXPECT_EQ(program->fmInstellingen.result(), QDialog::Accepted);
    std::string expected = kConfiguration;
    // Sixteen is the length of "RegelAfstand=400", so only that key's line changes.
    expected.replace(expected.find("RegelAfstand=400"), 16, "RegelAfstand=450");
    EXPECT_EQ(readFile(club / "Tessik.cfg"), expected);   // thirteen lines, as the user meant them
}

TEST_F(TessikTest, ALetterOutsideWindows1252IsRefusedByNameAndTheDialogStaysOpenUntilItIsMended)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    start();
    bool stayedOpen = false;
    watcher.then([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edRegelAfstand"));
        edit->setFocus();
        edit->selectAll();
        // U+0142 has no Windows-1252 byte, so OK refuses it.
        QApplication::clipboard()->setText(QStringLiteral("4\u01420"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        pressOk(dialog);   // refused: the box below is answered, and the dialog stays
        stayedOpen = dialog->isVisible();
        edit->setText(QStringLiteral("450"));
        pressOk(dialog);
    });
    watcher.then(testing_support::ModalWatcher::clickOk());
    mainControls().bbInstellingen->click();
    EXPECT_TRUE(stayedOpen);
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].icon, QStringLiteral("error"));
    // The message gives the field's label and quotes the offending letter.
    EXPECT_EQ(watcher.shown()[1].text, QStringLiteral("Het veld \"Regelafstand\" bevat het teken \"\u0142\", dat niet in "
                                                      "de tekenset Windows-1252 staat. Vervang dat teken en probeer het "
                                                      "opnieuw."));
    std::string expected = kConfiguration;
    expected.replace(expected.find("RegelAfstand=400"), 16, "RegelAfstand=450");
    // The file holds only the mended value, so the refused OK wrote nothing.
    EXPECT_EQ(readFile(club / "Tessik.cfg"), expected);
}

// A letter pasted as its base letter and a combining accent is the one letter it shows as, and is
// written as that letter's Windows-1252 byte rather than refused.
TEST_F(TessikTest, ALetterPastedWithACombiningAccentIsWrittenAsItsWindows1252Letter)
{
    writeFile(club / "Tessik.cfg", kConfiguration);
    start();
    watcher.then([&](QWidget* dialog) {
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("edRegelAfstand"));
        edit->setFocus();
        edit->selectAll();
        // An "e" followed by the combining acute accent U+0301.
        QApplication::clipboard()->setText(QStringLiteral("4e\u0301"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        // The edit keeps both code points, so the merging into one letter happens only when the
        // file is written.
        ASSERT_EQ(edit->text(), QStringLiteral("4e\u0301"));
        pressOk(dialog);
    });
    mainControls().bbInstellingen->click();
    EXPECT_EQ(program->fmInstellingen.result(), QDialog::Accepted);
    // Only the dialog appears, with no refusal box.
    EXPECT_EQ(watcher.shown().size(), 1u);   // the dialog alone: nothing refused
    std::string expected = kConfiguration;
    // \xE9 is the Windows-1252 byte for é, the single letter the two pasted code points show as.
    expected.replace(expected.find("RegelAfstand=400"), 16, "RegelAfstand=4\xE9");
    EXPECT_EQ(readFile(club / "Tessik.cfg"), expected);
}
