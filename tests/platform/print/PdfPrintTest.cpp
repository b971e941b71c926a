// Jobs printed through Qt's PDF output and read back with poppler's tools: where the text lands,
// the pages, the fonts, and what a failed or dropped job leaves.
#include "platform/print/Printer.h"
#include "platform/print/PrinterError.h"
#include "platform/print/SystemFonts.h"
#include "tests/support/Files.h"
#include "tests/support/PdfOutput.h"
#include "tests/support/TempDir.h"

#include <QFont>
#include <QFontDatabase>
#include <QTcpServer>

#include <cups/cups.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>

using platform::Font;
using platform::Orientation;
using platform::Printer;
using platform::PrinterError;
using platform::PrintTarget;
using testing_support::findPhrase;
using testing_support::pdfFonts;
using testing_support::pdfPageCount;
using testing_support::pdfPoints;
using testing_support::pdfWords;
using testing_support::TempDir;

namespace {

// pdftotext puts a word's top at its baseline less the font's ascent, which lies a hair off the
// top of the character cell; a tenth of a point is well under one line of any list.
constexpr double near = 0.1;

} // namespace

TEST(PdfPrint, TextLandsAtItsDevicePositionOnItsPage)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "list.pdf"));
    printer.setTitle("Welmor verenigingsprogramma");
    printer.beginDoc();
    // A4 at 600 pixels an inch, the whole sheet printable: 595 x 842 points.
    EXPECT_EQ(printer.pageWidth(), 4958);
    EXPECT_EQ(printer.pageHeight(), 7017);
    printer.canvas().setFont(Font{"Courier New", 10, false});
    printer.canvas().textOut(252, 350, "Jansen");
    printer.canvas().textOut(2000, 6500, "onderaan");
    printer.newPage();
    printer.canvas().textOut(600, 1200, "Tweede pagina");
    printer.newPage();
    printer.endDoc();

    EXPECT_EQ(pdfPageCount(dir / "list.pdf"), 3);
    const auto words = pdfWords(dir / "list.pdf");
    ASSERT_EQ(words.size(), 4u);
    EXPECT_EQ(words[0].text, "Jansen");
    EXPECT_EQ(words[0].page, 1);
    EXPECT_NEAR(words[0].xMin, pdfPoints(252), near);
    EXPECT_NEAR(words[0].yMin, pdfPoints(350), near);
    EXPECT_EQ(words[1].text, "onderaan");
    EXPECT_NEAR(words[1].xMin, pdfPoints(2000), near);
    EXPECT_NEAR(words[1].yMin, pdfPoints(6500), near);
    const auto second = findPhrase(words, "Tweede pagina");
    ASSERT_TRUE(second);
    EXPECT_EQ(second->page, 2);
    EXPECT_NEAR(second->xMin, pdfPoints(600), near);
    EXPECT_NEAR(second->yMin, pdfPoints(1200), near);
}

TEST(PdfPrint, LandscapeTurnsThePage)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "wide.pdf"));
    printer.setOrientation(Orientation::Landscape);
    printer.beginDoc();
    EXPECT_EQ(printer.pageWidth(), 7017);
    EXPECT_EQ(printer.pageHeight(), 4958);
    printer.canvas().textOut(6000, 100, "rechts");
    printer.endDoc();
    const auto words = pdfWords(dir / "wide.pdf");
    ASSERT_EQ(words.size(), 1u);
    EXPECT_NEAR(words[0].xMin, pdfPoints(6000), near);
    EXPECT_GT(words[0].xMin, 595.0);
}

TEST(PdfPrint, CourierNewPrintsInAMetricCompatibleMonospacedFont)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "fonts.pdf"));
    printer.beginDoc();
    // Fonts are named case-blind.
    printer.canvas().setFont(Font{"courier new", 10, false});
    // A font's size in pixels is whole: 10 points at 600 pixels an inch make an 83-pixel font.
    // Every character of Courier New is 1229/2048 of that wide, so ten of them are 498 pixels.
    EXPECT_EQ(printer.canvas().textWidth("MMMMMMMMMM"), 498);
    EXPECT_EQ(printer.canvas().textWidth("iiiiiiiiii"), 498);
    printer.canvas().textOut(600, 600, "MMMMMMMMMM");
    printer.canvas().setFont(Font{"Courier New", 12, true});
    printer.canvas().textOut(600, 1200, "Vet");
    printer.endDoc();

    const std::string fonts = pdfFonts(dir / "fonts.pdf");
    EXPECT_NE(fonts.find("LiberationMono-Bold"), std::string::npos) << fonts;
    EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    const auto words = pdfWords(dir / "fonts.pdf");
    ASSERT_FALSE(words.empty());
    EXPECT_NEAR(words[0].xMax - words[0].xMin, pdfPoints(498), near);
}

TEST(PdfPrint, NoTextIsNarrowerThanItsCharactersLeastWidths)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "widths.pdf"));
    printer.beginDoc();
    std::string everyCharacter;
    for (int code = 1; code < 256; ++code)
        everyCharacter += static_cast<char>(code);
    for (const char* family : {"Courier New", "Arial", "Times New Roman", "Lucida Console"}) {
        for (const int size : {6, 8, 14}) {
            printer.canvas().setFont(Font{family, size, false});
            auto least = [&](std::string_view text) {
                double sum = 0;
                for (const char c : text)
                    sum += printer.canvas().leastCharacterWidth(c);
                return sum;
            };
            // Each character alone, in a run, after the others; control characters and tabs
            // add nothing at the least.
            for (int code = 1; code < 256; ++code) {
                const std::string run(50, static_cast<char>(code));
                const std::string text = "ab" + run + "cd";
                EXPECT_GE(printer.canvas().textWidth(text), least(text) - 1) << family << " " << size << " " << code;
            }
            EXPECT_GE(printer.canvas().textWidth(everyCharacter), least(everyCharacter) - 1) << family;
            EXPECT_EQ(printer.canvas().leastCharacterWidth('\t'), 0.0);
            EXPECT_EQ(printer.canvas().leastCharacterWidth('\x01'), 0.0);
            EXPECT_GT(printer.canvas().leastCharacterWidth('.'), 0.0);
        }
    }
    printer.endDoc();
}

TEST(PdfPrint, AFixedPitchFamilyThatIsNotInstalledPrintsInAFixedPitchOneUnderItsOwnName)
{
    platform::substituteMissingFixedPitchFamilies();   // as the printing programs do at their start
    for (const char* family : {"Lucida Console", "lucida console", "Consolas", "Courier", "Fixedsys", "Terminal"}) {
        SCOPED_TRACE(family);
        if (QFontDatabase::hasFamily(QString::fromLatin1(family)))
            continue;   // installed here: it prints as itself, as below
        TempDir dir;
        Printer printer(PrintTarget::pdfFile(dir / "fonts.pdf"));
        printer.beginDoc();
        printer.canvas().setFont(Font{family, 10, false});
        EXPECT_EQ(printer.canvas().font().name, family);   // the name stays as given
        // Columns line up: every character is as wide as every other, 1229/2048 of 83 pixels.
        EXPECT_EQ(printer.canvas().textWidth("MMMMMMMMMM"), 498);
        EXPECT_EQ(printer.canvas().textWidth("iiiiiiiiii"), 498);
        printer.canvas().textOut(600, 600, "<61-68> <69-91>");
        printer.endDoc();
        const std::string fonts = pdfFonts(dir / "fonts.pdf");
        EXPECT_NE(fonts.find("LiberationMono "), std::string::npos) << fonts;
    }

    // A family that is installed prints as itself, and a proportional one that is not is left to
    // Qt's own choice.
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "fonts.pdf"));
    printer.beginDoc();
    printer.canvas().setFont(Font{"DejaVu Sans Mono", 10, false});
    printer.canvas().textOut(600, 600, "Mono");
    printer.canvas().setFont(Font{"Verdana", 10, false});
    EXPECT_LT(printer.canvas().textWidth("iiiiiiiiii"), printer.canvas().textWidth("MMMMMMMMMM"));
    printer.canvas().textOut(600, 1200, "Verdana");
    printer.endDoc();
    const std::string fonts = pdfFonts(dir / "fonts.pdf");
    EXPECT_NE(fonts.find("DejaVuSansMono "), std::string::npos) << fonts;
    EXPECT_EQ(fonts.find("LiberationMono"), std::string::npos) << fonts;
}

TEST(PdfPrint, PrintingLeavesTheFontSubstitutionsAsTheyWere)
{
    // The windows resolve their fonts through the same table: a print that changed it would change
    // how a window made after it shows a family.
    const auto substitutions = [] {
        std::vector<QStringList> lists;
        for (const char* family : platform::kFixedPitchFamilies)
            lists.push_back(QFont::substitutes(QString::fromLatin1(family)));
        return lists;
    };
    const auto before = substitutions();
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "fonts.pdf"));
    printer.beginDoc();
    for (const char* family : platform::kFixedPitchFamilies) {
        printer.canvas().setFont(Font{family, 10, false});
        printer.canvas().textOut(600, 600, family);
    }
    printer.endDoc();
    EXPECT_EQ(substitutions(), before);
}

TEST(PdfPrint, TextIsWindows1252)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "text.pdf"));
    printer.beginDoc();
    printer.canvas().textOut(600, 600, "Zo\xeb \x80" "5");
    printer.endDoc();
    EXPECT_TRUE(findPhrase(pdfWords(dir / "text.pdf"), "Zo\xc3\xab \xe2\x82\xac" "5"));
}

TEST(PdfPrint, EveryJobReplacesTheFileAndADroppedJobLeavesItAsItWas)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "job.pdf"));
    printer.beginDoc();
    printer.canvas().textOut(600, 600, "eerste");
    printer.endDoc();
    printer.beginDoc();
    printer.canvas().textOut(600, 600, "tweede");
    printer.endDoc();
    ASSERT_TRUE(findPhrase(pdfWords(dir / "job.pdf"), "tweede"));

    printer.beginDoc();
    printer.canvas().textOut(600, 600, "derde");
    printer.abort();
    EXPECT_TRUE(findPhrase(pdfWords(dir / "job.pdf"), "tweede"));
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(PdfPrint, AFileThatCannotBeCreatedFailsTheBeginAndNamesTheFile)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "missing" / "job.pdf"));
    try {
        printer.beginDoc();
        FAIL() << "the job began";
    } catch (const PrinterError& error) {
        EXPECT_NE(std::string(error.what()).find((dir / "missing" / "job.pdf").string()), std::string::npos)
            << error.what();
    }
    EXPECT_FALSE(printer.printing());
}

TEST(PdfPrint, ThePrintersFontsAreTheSystemsFamiliesEachOnce)
{
    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "x.pdf"));
    const std::vector<std::string> fonts = printer.fonts();
    EXPECT_NE(std::find(fonts.begin(), fonts.end(), "Liberation Mono"), fonts.end());
    for (const std::string& font : fonts) {
        EXPECT_EQ(font.find('['), std::string::npos) << font;
        EXPECT_EQ(std::count(fonts.begin(), fonts.end(), font), 1) << font;
    }
}

TEST(PdfPrint, PrintingToAFileAsksNoPrintServer)
{
    // A server that takes the connection and never answers would hold any question for ever.
    QTcpServer silent;
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    const std::string server = "127.0.0.1:" + std::to_string(silent.serverPort());
    const std::string previous = std::getenv("CUPS_SERVER") ? std::getenv("CUPS_SERVER") : "";
    setenv("CUPS_SERVER", server.c_str(), 1);
    cupsSetServer(server.c_str());
    alarm(60); // a hang ends the test instead of the whole run

    TempDir dir;
    Printer printer(PrintTarget::pdfFile(dir / "x.pdf"));
    printer.beginDoc();
    printer.canvas().textOut(600, 600, "klaar");
    printer.endDoc();
    EXPECT_FALSE(printer.fonts().empty());

    alarm(0);
    cupsSetServer(nullptr);
    setenv("CUPS_SERVER", previous.c_str(), 1);
    EXPECT_EQ(pdfPageCount(dir / "x.pdf"), 1);
}

TEST(PdfPrint, TheEnvironmentCanSendAWholeProgramsJobsToAFile)
{
    TempDir dir;
    setenv("WELMOR_PRINT_TO_PDF", (dir / "program.pdf").c_str(), 1);
    Printer printer(PrintTarget::fromEnvironment());
    unsetenv("WELMOR_PRINT_TO_PDF");
    EXPECT_EQ(printer.printers(), std::vector<std::string>{"PDF"});
    EXPECT_EQ(printer.printerIndex(), 0);
    printer.beginDoc();
    printer.endDoc();
    EXPECT_EQ(pdfPageCount(dir / "program.pdf"), 1);
}
