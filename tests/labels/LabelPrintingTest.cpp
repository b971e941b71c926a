#include "labels/LabelPrinting.h"
#include "platform/files/FileError.h"
#include "platform/files/TextFiles.h"
#include "platform/text/IntegerConversion.h"
#include "tests/support/Files.h"
#include "tests/support/RecordingCanvas.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace labels;
using testing_support::CanvasCall;
using testing_support::RecordingCanvas;
using Kind = CanvasCall::Kind;

namespace {

std::string padded(std::string text, std::size_t width)
{
    text.resize(width, ' ');
    return text;
}

// A line of the address file: association, member number, name, street, postcode, place.
std::string address(int member, const std::string& name)
{
    std::string number = std::to_string(member);
    return "0012" + padded(number, 4) + padded(name, 21) + padded("Dorpsstraat " + number, 31) + padded("1234 AB", 8)
           + padded("Ergens", 23);
}

std::vector<std::string> members(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back(address(i, "Lid" + std::to_string(i)));
    return lines;
}

// A page of 2050 x 2900 device pixels makes both scales 10 pixels a millimetre. With the start
// values a label is 697 x 675 pixels, its text 50 pixels in, the first row 120 pixels down.
struct Job {
    testing_support::TempDir dir;
    RecordingCanvas recorder{2050, 2900};
    platform::Printer printer{platform::PrintTarget::output(recorder)};
    LabelSettings settings;
    platform::StringList layout;

    Job()
    {
        ZetStandaardWaarden(settings);
        layout.add("<9-29>");
    }

    LabelScale print(const std::vector<std::string>& addresses)
    {
        platform::StringList lines;
        for (const std::string& line : addresses)
            lines.add(line);
        platform::saveStringList(lines, dir / "Adressen.txt");
        return printLabelSheets(printer, settings, layout, dir / "Adressen.txt");
    }
    std::vector<CanvasCall> drawn() const { return recorder.calls(Kind::TextOut); }
    std::vector<std::string> drawnTexts() const
    {
        std::vector<std::string> texts;
        for (const CanvasCall& call : drawn())
            texts.push_back(call.text);
        return texts;
    }
};

} // namespace

TEST(LabelPrinting, ThirteenLabelsThreeAcrossFourDownFillOnePageAndOneMore)
{
    Job job;
    job.settings.LetterType = "Courier New";
    job.settings.LetterGrootte = 10;
    const LabelScale scale = job.print(members(13));
    EXPECT_EQ(scale.SchaalX, 10.0f);

    const auto& calls = job.recorder.calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], CanvasCall::beginJob({"Printer", "Tessik", platform::Orientation::Portrait}));
    EXPECT_EQ(calls[1], CanvasCall::setFont({"Courier New", 10, false}));
    EXPECT_EQ(calls.back(), CanvasCall::endJob());
    EXPECT_EQ(job.recorder.count(Kind::NewPage), 1);

    const auto drawn = job.drawn();
    ASSERT_EQ(drawn.size(), 13u);
    EXPECT_EQ(drawn[0], CanvasCall::textOut(50, 120, "Lid1"));
    EXPECT_EQ(drawn[1], CanvasCall::textOut(747, 120, "Lid2"));
    EXPECT_EQ(drawn[2], CanvasCall::textOut(1444, 120, "Lid3"));
    EXPECT_EQ(drawn[3], CanvasCall::textOut(50, 795, "Lid4"));
    EXPECT_EQ(drawn[9], CanvasCall::textOut(50, 2145, "Lid10"));
    EXPECT_EQ(drawn[11], CanvasCall::textOut(1444, 2145, "Lid12"));
    EXPECT_EQ(drawn[12], CanvasCall::textOut(50, 120, "Lid13"));
    // Label 13 comes after the new page, never a page after the last label.
    const auto page = std::find(calls.begin(), calls.end(), CanvasCall::newPage());
    EXPECT_EQ(*(page + 1), CanvasCall::textWidth("Lid13", 50));
    EXPECT_EQ(*(page + 2), drawn[12]);
}

TEST(LabelPrinting, TwelveLabelsFitOnePage)
{
    Job job;
    job.print(members(12));
    EXPECT_EQ(job.recorder.count(Kind::NewPage), 0);
    EXPECT_EQ(job.drawn().size(), 12u);
}

TEST(LabelPrinting, AnEmptyAddressFileGivesOneEmptyPage)
{
    Job job;
    job.print({});
    EXPECT_EQ(job.recorder.log(), (std::vector<std::string>{
        "beginJob(\"Printer\", \"Tessik\", portrait)",
        "setFont(\"Lucida Console\", 8)",
        "endJob()",
    }));
}

TEST(LabelPrinting, EveryLayoutLineIsALineOfTheLabelWithTrailingBlanksAndControlsRemoved)
{
    Job job;
    job.layout.clear();
    job.layout.add("<9-29>");              // the name field, its trailing blanks removed
    job.layout.add("<9-29>!");             // blanks inside the text stay
    job.layout.add("Lid <1-4>.<5-8> \t\x01");
    job.layout.add("Caf\xe9");             // codes of 128 and above are no control characters
    job.layout.add("   ");                 // nothing left: an empty text is still drawn
    job.print({address(7, "Jansen"), ""});
    EXPECT_EQ(job.drawn(), (std::vector<CanvasCall>{
        CanvasCall::textOut(50, 120, "Jansen"),
        CanvasCall::textOut(50, 160, "Jansen               !"),
        CanvasCall::textOut(50, 200, "Lid 0012.7"),
        CanvasCall::textOut(50, 240, "Caf\xe9"),
        CanvasCall::textOut(50, 280, ""),
        // An empty address line: only the layout's fixed text.
        CanvasCall::textOut(747, 120, ""),
        CanvasCall::textOut(747, 160, "!"),
        CanvasCall::textOut(747, 200, "Lid ."),
        CanvasCall::textOut(747, 240, "Caf\xe9"),
        CanvasCall::textOut(747, 280, ""),
    }));
}

TEST(LabelPrinting, ATextWiderThanTheLabelLosesCharactersFromItsEnd)
{
    Job job;
    job.layout.clear();
    job.layout.add(std::string(70, 'x'));   // 700 pixels; the usable width is 697 - 50 = 647
    job.print({""});
    ASSERT_EQ(job.drawn().size(), 1u);
    EXPECT_EQ(job.drawn()[0].text, std::string(64, 'x'));
}

TEST(LabelPrinting, WithoutUsableWidthEveryTextIsCutToNothing)
{
    Job job;
    job.settings.EtiketLinkerMarge = job.settings.EtiketBreedte;
    job.print({address(1, "Jansen")});
    ASSERT_EQ(job.drawn().size(), 1u);
    EXPECT_EQ(job.drawn()[0].text, "");
    EXPECT_EQ(job.recorder.count(Kind::TextWidth), 0);   // no character can fit, so nothing is measured
}

TEST(LabelPrinting, AMillionCharacterLineIsCutMeasuringOnlyWhatMayFit)
{
    Job job;
    job.layout.clear();
    job.layout.add(std::string(1000000, 'x') + "<9-29>");
    job.print({address(1, "Jansen")});
    ASSERT_EQ(job.drawn().size(), 1u);
    EXPECT_EQ(job.drawn()[0].text, std::string(64, 'x'));
    for (const CanvasCall& call : job.recorder.calls(Kind::TextWidth))
        EXPECT_LE(call.text.size(), 65u);
}

namespace {

// The cut as a loop: the last character dropped while the text is not empty and too wide.
std::string cutOneByOne(platform::Canvas& canvas, std::string text, float width)
{
    while (!text.empty() && static_cast<long double>(canvas.textWidth(text)) > static_cast<long double>(width))
        text.pop_back();
    return text;
}

// Characters of different widths: "i" 3 pixels, "W" 12, a control character or a tab none, a
// blank 5, anything else 8.
int mixedWidth(const platform::Font&, std::string_view text)
{
    int width = 0;
    for (const char c : text)
        width += c == 'i' ? 3 : c == 'W' ? 12 : static_cast<unsigned char>(c) < 32 ? 0 : c == ' ' ? 5 : 8;
    return width;
}

} // namespace

TEST(LabelPrinting, TheCutKeepsTheLongestPrefixThatIsNotTooWide)
{
    struct Case {
        const char* name;
        std::string text;
        float width;
        std::string kept;
    };
    const std::vector<Case> cases{
        {"fits whole", "Jansen", 48, "Jansen"},
        {"exactly as wide as the usable width", "WWW", 36, "WWW"},
        {"one pixel short", "WWW", 35, "WW"},
        {"narrow characters after a wide one", "Wiiiiii", 20, "Wii"},
        {"a blank the cut leaves at the end stays", "ab cd", 21, "ab "},
        {"characters of no width beyond the last that fits", "ab\x01\x01\tcd", 16, "ab\x01\x01\t"},
        {"nothing fits", "Wi", 2, ""},
        {"no usable width", "Jansen", 0, ""},
        {"a negative usable width", "Jansen", -5, ""},
        {"an empty text", "", 100, ""},
        {"a fraction of a pixel over", "ii", 5.9f, "i"},
        {"a long line of mixed characters", std::string(500, 'W') + std::string(500, 'i'), 1000,
         std::string(83, 'W')},
    };
    RecordingCanvas canvas;
    canvas.setTextWidth(mixedWidth);
    for (const Case& c : cases) {
        std::string text = c.text;
        cutToWidth(canvas, text, c.width);
        EXPECT_EQ(text, c.kept) << c.name;
        EXPECT_EQ(text, cutOneByOne(canvas, c.text, c.width)) << c.name;
    }
}

TEST(LabelPrinting, LayoutLinesBelowTheLabelsHeightAreNotDrawn)
{
    Job job;
    job.layout.clear();
    for (int i = 1; i <= 20; ++i)
        job.layout.add("regel " + std::to_string(i));
    job.print({""});
    const auto drawn = job.drawn();
    ASSERT_EQ(drawn.size(), 16u);   // 16 x 4 mm fit in 67.5 mm, 17 x 4 mm do not
    EXPECT_EQ(drawn.back(), CanvasCall::textOut(50, 120 + 15 * 40, "regel 16"));
}

TEST(LabelPrinting, AnEmptyFontNameKeepsTheCanvasFontsNameButSetsTheSize)
{
    Job job;
    job.printer.canvas().setFont({"Arial", 14, false});
    job.settings.LetterType = "";
    job.settings.LetterGrootte = 12;
    job.print({});
    EXPECT_EQ(job.recorder.calls()[1], CanvasCall::setFont({"Arial", 12, false}));
}

TEST(LabelPrinting, AnErrorAfterTheJobHasBegunDropsTheJobAndTheNextPrintRuns)
{
    Job job;
    job.layout.add("<a-5>");
    EXPECT_THROW(job.print(members(2)), platform::ConvertError);
    EXPECT_EQ(job.recorder.calls().back(), CanvasCall::abortJob());
    EXPECT_EQ(job.recorder.count(Kind::EndJob), 0);
    EXPECT_FALSE(job.printer.printing());

    // An address file that cannot be read, once the job has begun.
    job.recorder.clear();
    EXPECT_THROW(printLabelSheets(job.printer, job.settings, job.layout, job.dir / "weg.txt"),
                 platform::FileError);
    EXPECT_EQ(job.recorder.log(), (std::vector<std::string>{
        "beginJob(\"Printer\", \"Tessik\", portrait)", "setFont(\"Lucida Console\", 8)", "abortJob()"}));

    job.recorder.clear();
    job.layout.clear();
    job.print(members(1));
    EXPECT_EQ(job.recorder.calls().back(), CanvasCall::endJob());
}

// The address file is read as the labels are drawn: an error while it is read drops the job as
// well. /proc/self/mem opens as a regular file, but its first bytes (address 0) cannot be read.
TEST(LabelPrinting, AnAddressFileThatFailsToReadDropsTheJob)
{
    if (::access("/proc/self/mem", R_OK) != 0)
        GTEST_SKIP() << "/proc/self/mem cannot be read here";
    Job job;
    try {
        printLabelSheets(job.printer, job.settings, job.layout, "/proc/self/mem");
        FAIL() << "no error";
    } catch (const platform::FileError& error) {
        EXPECT_EQ(std::string(error.what()), "Cannot read file \"/proc/self/mem\": Input/output error");
    }
    EXPECT_EQ(job.recorder.calls().back(), CanvasCall::abortJob());
    EXPECT_EQ(job.recorder.count(Kind::EndJob), 0);
    EXPECT_FALSE(job.printer.printing());
}
