/*
 * Tests the list printer. `listScale` maps a page's device pixels onto a printable area of 196 x
 * 290 mm, turned for landscape. `DrukLijstAf` draws each line through a printer into a
 * `RecordingCanvas`, and the tests compare that call log with the expected job, font, text and
 * page calls. `Job` pairs a 1960 x 2900 canvas with a printer aimed at it, and `numbered` builds
 * the input lines. The cases cover page breaks in both orientations, separators that force a page,
 * the font-size fallback, an empty list, truncation of single-precision positions on an A4 page,
 * and parsing of the copy count.
 */
#include "memberlist/ListPrinting.h"
#include "tests/support/RecordingCanvas.h"

#include <gtest/gtest.h>

using namespace memberlist;
using testing_support::CanvasCall;
using testing_support::RecordingCanvas;
using Kind = CanvasCall::Kind;

namespace {

// A page of 1960 x 2900 device pixels makes both scales exactly 10 pixels a millimetre, so a
// line lies at 10 mm + counter x 4.5 mm = 100 + 45 x counter pixels.
struct Job {
    // The canvas is declared before the printer because members are built in order, and the
    // printer's target refers to the canvas.
    RecordingCanvas recorder{1960, 2900};
    platform::Printer printer{platform::PrintTarget::output(recorder)};

    void print(const std::vector<std::string>& lines, platform::Orientation orientation = platform::Orientation::Portrait,
               const char* fontSize = "11")
    {
        DrukLijstAf(printer, lines, orientation, fontSize);
    }
    // Keeps only the `TextOut` calls, so an index counts printed lines and skips the job, font and
    // page calls.
    std::vector<CanvasCall> drawn() const { return recorder.calls(Kind::TextOut); }
};

// Gives "regel 1" up to "regel count"; a count of zero or less gives an empty list.
std::vector<std::string> numbered(int count)
{
    std::vector<std::string> lines;
    for (int i = 1; i <= count; ++i)
        lines.push_back("regel " + std::to_string(i));
    return lines;
}

// The same text the member list writes between associations: a plus and 105 dashes.
const std::string kSeparator = "+" + std::string(105, '-');

} // namespace

TEST(ListPrinting, ScalesFromTheFixedPrintableArea)
{
    const ListScale portrait = listScale(4958, 7017, platform::Orientation::Portrait);
    EXPECT_FLOAT_EQ(portrait.SchaalX, 4958.0f / 196);
    EXPECT_FLOAT_EQ(portrait.SchaalY, 7017.0f / 290);
    EXPECT_FLOAT_EQ(portrait.Regelhoogte, 4.5f * 7017.0f / 290);
    EXPECT_EQ(portrait.linesPerPage, 55);
    // In landscape the sides swap: x is spread over 290 mm and y over 196 mm, so only 38 lines fit
    // instead of 55.
    const ListScale landscape = listScale(7017, 4958, platform::Orientation::Landscape);
    EXPECT_FLOAT_EQ(landscape.SchaalX, 7017.0f / 290);
    EXPECT_FLOAT_EQ(landscape.SchaalY, 4958.0f / 196);
    EXPECT_EQ(landscape.linesPerPage, 38);
}

TEST(ListPrinting, FiftyFiveLinesAPageInTheBodyFontFromLineZero)
{
    Job job;
    job.print(numbered(56), platform::Orientation::Portrait, "11");
    const auto& calls = job.recorder.calls();
    ASSERT_GE(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, Kind::BeginJob);
    EXPECT_EQ(calls[0].job.title, "Welmor verenigingsprogramma");
    EXPECT_EQ(calls[0].job.orientation, platform::Orientation::Portrait);
    // calls[1]: the printer hands the canvas font to the new job
    EXPECT_EQ(calls[2], CanvasCall::setFont({"Courier New", 12, true}));
    EXPECT_EQ(calls[3], CanvasCall::setFont({"Courier New", 11, false}));
    // The first line already counts as one, so it sits at 100 + 45 x 1 = 145 and not at the 10 mm
    // top.
    EXPECT_EQ(calls[4], CanvasCall::textOut(100, 145, "regel 1"));
    const auto drawn = job.drawn();
    ASSERT_EQ(drawn.size(), 56u);
    EXPECT_EQ(drawn[54], CanvasCall::textOut(100, 2575, "regel 55"));   // 10 + 55 x 4.5 = 257.5 mm
    EXPECT_EQ(drawn[55], CanvasCall::textOut(100, 145, "regel 56"));    // first line of page 2
    EXPECT_EQ(job.recorder.count(Kind::NewPage), 1);
    EXPECT_EQ(calls.back().kind, Kind::EndJob);
}

TEST(ListPrinting, FiftyFiveLinesFitOnePage)
{
    Job job;
    job.print(numbered(55));
    // Exactly 55 lines end the job without a break; a new page comes only when a 56th line
    // arrives.
    EXPECT_EQ(job.recorder.count(Kind::NewPage), 0);
}

TEST(ListPrinting, LandscapeStartsANewPageAfterThirtyEightLines)
{
    Job job;
    job.print(numbered(77), platform::Orientation::Landscape);
    EXPECT_EQ(job.recorder.calls()[0].job.orientation, platform::Orientation::Landscape);
    EXPECT_EQ(job.recorder.count(Kind::NewPage), 2);
    const auto drawn = job.drawn();
    // 100 + 38 x 45 = 1810 pixels is the lowest line in landscape.
    EXPECT_EQ(drawn[37], CanvasCall::textOut(100, 100 + 38 * 45, "regel 38"));   // 181 mm
    EXPECT_EQ(drawn[38], CanvasCall::textOut(100, 145, "regel 39"));
}

TEST(ListPrinting, SeparatorLinesStartPagesAndAreNotDrawn)
{
    Job job;
    // Each separator gives a new page and is itself not drawn. The empty line is still drawn and
    // takes the second place, at y = 190.
    job.print({"a", kSeparator, "b", "", kSeparator, kSeparator, "c"});
    EXPECT_EQ(job.recorder.log(), (std::vector<std::string>{
        job.recorder.log()[0],   // the job's begin, checked elsewhere
        job.recorder.log()[1],   // the canvas font handed to the new job
        "setFont(\"Courier New\", 12, bold)",
        "setFont(\"Courier New\", 11)",
        "textOut(100, 145, \"a\")",
        "newPage()",
        "textOut(100, 145, \"b\")",
        "textOut(100, 190, \"\")",          // blank lines count as printed lines
        "newPage()",
        "newPage()",                        // two separators in a row: an empty page between
        "textOut(100, 145, \"c\")",
        "endJob()",
    }));
}

TEST(ListPrinting, ASeparatorOnLineZeroKeepsTheBoldHeadingFontForTheWholeJob)
{
    Job job;
    job.print({kSeparator, "Vereniging: 0012", "x"});
    const auto fonts = job.recorder.calls(Kind::SetFont);   // the first: the canvas font handed to the job
    ASSERT_EQ(fonts.size(), 2u);
    EXPECT_EQ(fonts[1], CanvasCall::setFont({"Courier New", 12, true}));
    // Calls 0 to 2 are the job, the handed-over font and the bold font. A leading separator then
    // makes call 3 a page break before any text.
    EXPECT_EQ(job.recorder.calls()[3].kind, Kind::NewPage);   // the job starts with an empty page
    EXPECT_EQ(job.drawn().size(), 2u);
}

TEST(ListPrinting, FontSizeTextThatIsNoNumberGivesEightPointsAnyNumberIsUsed)
{
    // Each text is parsed as a number and falls back to 8 when parsing fails: " 9" parses despite
    // the leading space, and 40 is used although it is large.
    for (const auto& [text, size] : {std::pair{"abc", 8}, std::pair{"", 8}, std::pair{"40", 40}, std::pair{" 9", 9}}) {
        Job job;
        job.print({"x"}, platform::Orientation::Portrait, text);
        EXPECT_EQ(job.recorder.calls(Kind::SetFont).back(), CanvasCall::setFont({"Courier New", size, false})) << text;
    }
}

TEST(ListPrinting, AnEmptyListBeginsAndEndsAJobAndDrawsNothing)
{
    Job job;
    job.print({});
    EXPECT_EQ(job.recorder.count(Kind::BeginJob), 1);
    EXPECT_EQ(job.recorder.count(Kind::EndJob), 1);
    EXPECT_EQ(job.recorder.count(Kind::TextOut), 0);
}

TEST(ListPrinting, PositionsAreTruncatedFromSinglePrecision)
{
    // A4 at 600 dpi as a printer reports it: 4958 x 7017 device pixels.
    RecordingCanvas recorder;
    platform::Printer printer{platform::PrintTarget::output(recorder)};
    DrukLijstAf(printer, {"een", "twee"}, platform::Orientation::Portrait, "10");
    const auto drawn = recorder.calls(Kind::TextOut);
    // SchaalX = 25.29592, SchaalY = 24.19655, line height 108.8845 (all single precision):
    // x = 252.9592 -> 252; y = 108.8845 + 241.9655 = 350.85 -> 350, then 459.73 -> 459.
    EXPECT_EQ(drawn[0], CanvasCall::textOut(252, 350, "een"));
    EXPECT_EQ(drawn[1], CanvasCall::textOut(252, 459, "twee"));
}

TEST(ListPrinting, CopiesTextThatIsNoNumberMeansOneCopy)
{
    // The parsed count is returned as is, so 0 and negative numbers pass through, and only text
    // that is no number gives 1.
    EXPECT_EQ(copiesRequested("3"), 3);
    EXPECT_EQ(copiesRequested(""), 1);
    EXPECT_EQ(copiesRequested("drie"), 1);
    EXPECT_EQ(copiesRequested("0"), 0);
    EXPECT_EQ(copiesRequested("-2"), -2);
}
