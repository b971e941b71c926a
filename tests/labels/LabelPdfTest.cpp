// Labels printed through Qt's PDF output at 600 pixels an inch and read back: a layout line far
// wider than a label is cut to the label, however long it is, and the cut agrees with the text
// engine's own widths.
#include "labels/LabelPrinting.h"
#include "platform/print/SystemFonts.h"
#include "tests/support/PdfOutput.h"
#include "tests/support/TempDir.h"
#include "platform/files/TextFiles.h"

#include <gtest/gtest.h>

#include <random>

using namespace labels;
using testing_support::pdfPoints;
using testing_support::pdfWords;

TEST(LabelPdf, AMillionCharacterLineStaysWithinItsLabel)
{
    testing_support::TempDir dir;
    platform::StringList addresses;
    addresses.add("eerste");
    addresses.add("tweede");
    platform::saveStringList(addresses, dir / "Adressen.txt");
    LabelSettings settings;
    ZetStandaardWaarden(settings);
    settings.LetterType = "Courier New";
    platform::StringList layout;
    // Wider than the text engine can add up: its sum of a million advances overflows.
    layout.add(std::string(1000000, 'W') + "<1-6>");
    platform::Printer printer(platform::PrintTarget::pdfFile(dir / "labels.pdf"));
    const LabelScale scale = printLabelSheets(printer, settings, layout, dir / "Adressen.txt");

    const LabelMeasures measures = labelMeasures(settings, scale);
    const auto words = pdfWords(dir / "labels.pdf");
    ASSERT_EQ(words.size(), 2u);
    for (int label = 0; label < 2; ++label) {
        const auto& word = words[static_cast<std::size_t>(label)];
        const auto left = static_cast<int>(measures.pageLeftMargin + label * measures.labelWidth + measures.leftMarginInLabel);
        const auto right = static_cast<int>(measures.pageLeftMargin + (label + 1) * measures.labelWidth);
        EXPECT_EQ(word.text, std::string(word.text.size(), 'W'));
        EXPECT_NEAR(word.xMin, pdfPoints(left), 0.1);
        EXPECT_LE(word.xMax, pdfPoints(right));
        // One more character, 4.8 points of Courier New at 8 points, would not have fitted.
        EXPECT_GT(word.xMax + 4.8, pdfPoints(right));
    }
}

TEST(LabelPdf, TheCutKeepsWhatDroppingOneCharacterAtATimeKeepsInRealFonts)
{
    platform::substituteMissingFixedPitchFamilies();   // as Tessik does at its start
    testing_support::TempDir dir;
    platform::Printer printer(platform::PrintTarget::pdfFile(dir / "cut.pdf"));
    printer.beginDoc();
    platform::Canvas& canvas = printer.canvas();
    std::mt19937 random(1);
    std::string everyCode;
    for (int i = 0; i < 300; ++i)
        everyCode += static_cast<char>(1 + random() % 255);
    const std::vector<std::string> texts{
        "Jansen, P.J.", "Caf\xe9 \xad\x01\tWWW\t\tiii", std::string(200, '\t') + "W", everyCode};
    for (const char* family : {"Lucida Console", "Arial", "Times New Roman"}) {
        canvas.setFont({family, 8, false});
        for (const std::string& text : texts) {
            for (const float width : {0.0f, 40.5f, 500.0f, 1564.2f, 20000.0f}) {
                std::string dropped = text;
                while (!dropped.empty() && static_cast<float>(canvas.textWidth(dropped)) > width)
                    dropped.pop_back();
                std::string cut = text;
                cutToWidth(canvas, cut, width);
                EXPECT_EQ(cut.size(), dropped.size()) << family << ", width " << width << ", text " << text.substr(0, 12);
            }
        }
    }
    printer.abort();
}
