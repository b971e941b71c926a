// The printer object's rules, checked on a recording output: the printer list and the current
// printer, what a job carries, and the refusals.
#include "platform/print/DeviceUnits.h"
#include "platform/print/PrintJobGuard.h"
#include "platform/print/Printer.h"
#include "platform/print/PrinterError.h"
#include "tests/support/RecordingCanvas.h"

#include <QCoreApplication>
#include <QTimer>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

using platform::Font;
using platform::Orientation;
using platform::Printer;
using platform::PrinterError;
using platform::PrintTarget;
using testing::ElementsAre;
using testing_support::CanvasCall;
using testing_support::RecordingCanvas;

namespace {

// The message of the PrinterError that `action` throws, or "" when it throws none.
template <typename Action>
std::string printerErrorOf(Action action)
{
    // Only PrinterError is caught; other exception types propagate and fail the test. A call that
    // returns normally gives "", so comparing against an expected message also catches a missing
    // refusal.
    try {
        action();
    } catch (const PrinterError& error) {
        return error.what();
    }
    return "";
}

} // namespace

struct ListCase {
    const char* name;
    std::vector<std::string> printers;
    // The index the target reports as the system default, or -1 for none; current is the
    // printerIndex expected after construction.
    int systemDefault;
    int current;
};

// Lets gtest show a failing case by its name instead of the struct's raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) { *out << c.name; }

class PrinterList : public testing::TestWithParam<ListCase> {};

TEST_P(PrinterList, TheCurrentPrinterIsTheDefaultOrElseTheFirst)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder, GetParam().printers, GetParam().systemDefault));
    EXPECT_EQ(printer.printers(), GetParam().printers);
    EXPECT_EQ(printer.systemDefaultIndex(), GetParam().systemDefault);
    EXPECT_EQ(printer.printerIndex(), GetParam().current);
    // -1 is accepted and returns to the same printer chosen at construction: the default, else the
    // first, else -1 for an empty list.
    printer.setPrinterIndex(-1);
    EXPECT_EQ(printer.printerIndex(), GetParam().current);
}

// The default is taken as it stands (1), without a default the first printer (0) is current, and
// an empty list leaves -1. The lambda names each instance after its case.
INSTANTIATE_TEST_SUITE_P(Cases, PrinterList, testing::Values(
    ListCase{"DefaultInTheMiddle", {"Kantoor", "Laser", "Etiketten"}, 1, 1},
    ListCase{"NoneIsTheDefault", {"Kantoor", "Laser"}, -1, 0},
    ListCase{"NoPrinters", {}, -1, -1}),
    [](const testing::TestParamInfo<ListCase>& c) { return std::string(c.param.name); });

TEST(Printer, AnIndexOutsideTheListIsRefusedAndTheCurrentPrinterStays)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder, {"A", "B"}, 0));
    // Moving to B first lets the check below tell a refused index apart from one that fell back to
    // the default, 0.
    printer.setPrinterIndex(1);
    EXPECT_EQ(printerErrorOf([&] { printer.setPrinterIndex(2); }), "Printer index out of range");
    // -2 is refused although -1 is accepted, because -1 stands for the default choice.
    EXPECT_EQ(printerErrorOf([&] { printer.setPrinterIndex(-2); }), "Printer index out of range");
    EXPECT_EQ(printer.printerIndex(), 1);
}

TEST(Printer, WithoutPrintersOnlyPrintingFails)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder, {}, -1));
    EXPECT_EQ(printer.printerIndex(), -1);
    printer.setTitle("Lijst");
    printer.canvas().setFont(Font{"Courier New", 12, true});
    EXPECT_EQ(printerErrorOf([&] { printer.beginDoc(); }), "There is no default printer currently selected");
    EXPECT_FALSE(printer.printing());
    // The refused beginDoc sent nothing to the output, not even the font set before it.
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(Printer, TheSystemWithoutAPrintServerHasNoPrinters)
{
    // The tests' CUPS_SERVER names no server.
    Printer printer(PrintTarget::installedPrinters());
    // The empty list is no error at construction; the refusal comes only at beginDoc, with the
    // same message as an empty recording output.
    EXPECT_TRUE(printer.printers().empty());
    EXPECT_EQ(printer.printerIndex(), -1);
    EXPECT_EQ(printerErrorOf([&] { printer.beginDoc(); }), "There is no default printer currently selected");
}

TEST(Printer, AJobCarriesTheCurrentPrinterTitleOrientationAndTheFontSetBeforeIt)
{
    // The recorder's page is 4958 x 7017; landscape, set before the job, swaps width and height,
    // as checked below.
    RecordingCanvas recorder(4958, 7017);
    Printer printer(PrintTarget::output(recorder, {"Kantoor", "Laser"}, 0));
    printer.setPrinterIndex(1);
    printer.setTitle("Welmor verenigingsprogramma");
    printer.setOrientation(Orientation::Landscape);
    // The font is not sent yet: it goes out as the job's second call, right after beginJob, as the
    // log shows.
    printer.canvas().setFont(Font{"Lucida Console", 8, false});
    EXPECT_EQ(printer.pageNumber(), 0);

    printer.beginDoc();
    EXPECT_TRUE(printer.printing());
    EXPECT_EQ(printer.pageWidth(), 7017);
    EXPECT_EQ(printer.pageHeight(), 4958);
    // The width query is passed to the output, and its answer, 60 from the recorder, comes back
    // unchanged; the log records the query.
    EXPECT_EQ(printer.canvas().textWidth("Jansen"), 60);
    printer.canvas().textOut(253, 365, "Jansen");
    printer.canvas().setFont(Font{"Courier New", 11, false});
    printer.newPage();
    // Pages count from 1 at beginDoc: 0 before the job, 1 after beginDoc, 2 after one newPage.
    EXPECT_EQ(printer.pageNumber(), 2);
    printer.canvas().textOut(253, 365, "Pietersen");
    printer.endDoc();
    EXPECT_FALSE(printer.printing());

    EXPECT_THAT(recorder.log(), ElementsAre(
        "beginJob(\"Laser\", \"Welmor verenigingsprogramma\", landscape)",
        "setFont(\"Lucida Console\", 8)",
        "textWidth(\"Jansen\") = 60",
        "textOut(253, 365, \"Jansen\")",
        "setFont(\"Courier New\", 11)",
        "newPage()",
        "textOut(253, 365, \"Pietersen\")",
        "endJob()"));

    // The font stays with the printer for the next job.
    recorder.clear();
    // The next job resends the last font set, Courier New 11, not the Lucida Console that was
    // current at the first beginDoc.
    printer.beginDoc();
    printer.endDoc();
    EXPECT_THAT(recorder.log(), ElementsAre(
        "beginJob(\"Laser\", \"Welmor verenigingsprogramma\", landscape)",
        "setFont(\"Courier New\", 11)",
        "endJob()"));
}

TEST(Printer, DrawingAndEndingNeedARunningJob)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder));
    const std::string notPrinting = "Printer is not currently printing";
    EXPECT_EQ(printerErrorOf([&] { printer.canvas().textOut(0, 0, "x"); }), notPrinting);
    EXPECT_EQ(printerErrorOf([&] { printer.canvas().textWidth("x"); }), notPrinting);
    EXPECT_EQ(printerErrorOf([&] { printer.newPage(); }), notPrinting);
    EXPECT_EQ(printerErrorOf([&] { printer.pageWidth(); }), notPrinting);
    EXPECT_EQ(printerErrorOf([&] { printer.endDoc(); }), notPrinting);
    EXPECT_EQ(printerErrorOf([&] { printer.abort(); }), notPrinting);
    // setFont alone works without a job: the font is kept for the next beginDoc and nothing is
    // sent now, as the empty recording shows.
    printer.canvas().setFont(Font{"Arial", 10, true});
    EXPECT_EQ(printer.canvas().font(), (Font{"Arial", 10, true}));
    EXPECT_TRUE(recorder.calls().empty());
}

TEST(Printer, AbortDropsTheJobAndTheNextOneStartsAfresh)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder));
    printer.beginDoc();
    printer.canvas().textOut(1, 2, "half");
    printer.abort();
    // The aborted job sends one abortJob and no endJob; the next beginDoc clears aborted() and
    // restarts the page count at 1.
    EXPECT_TRUE(printer.aborted());
    EXPECT_FALSE(printer.printing());
    printer.beginDoc();
    EXPECT_FALSE(printer.aborted());
    EXPECT_EQ(printer.pageNumber(), 1);
    printer.endDoc();
    EXPECT_EQ(recorder.count(CanvasCall::Kind::AbortJob), 1);
    EXPECT_EQ(recorder.count(CanvasCall::Kind::EndJob), 1);
}

TEST(PrintJobGuard, AJobLeftWithoutItsEndIsDroppedAndAnEndedOneIsPrinted)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder));
    try {
        // The guard begins the job when constructed. Leaving the scope by the exception, without
        // end(), aborts the job.
        platform::PrintJobGuard job(printer);
        printer.canvas().textOut(1, 2, "half");
        throw std::runtime_error("drawing failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_TRUE(printer.aborted());
    EXPECT_FALSE(printer.printing());
    {
        platform::PrintJobGuard job(printer);
        printer.canvas().textOut(1, 2, "whole");
        // After end() the guard's destructor sends nothing more: the log holds one endJob and a
        // single abortJob.
        job.end();
    }
    EXPECT_FALSE(printer.aborted());
    // The output made without a list has one printer, named Printer, and each job begins with the
    // default empty title, portrait and MS Sans Serif 8.
    EXPECT_THAT(recorder.log(), ElementsAre(
        "beginJob(\"Printer\", \"\", portrait)", "setFont(\"MS Sans Serif\", 8)", "textOut(1, 2, \"half\")",
        "abortJob()", "beginJob(\"Printer\", \"\", portrait)", "setFont(\"MS Sans Serif\", 8)",
        "textOut(1, 2, \"whole\")", "endJob()"));
}

TEST(PrintJobGuard, AJobThatCannotBeginLeavesTheRunningJobAlone)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder));
    printer.beginDoc();
    // The guard's constructor throws from beginDoc, so no guard exists and no destructor runs: the
    // running job goes on and no abortJob is sent.
    EXPECT_EQ(printerErrorOf([&] { platform::PrintJobGuard second(printer); }), "Printing in progress");
    EXPECT_TRUE(printer.printing());
    printer.endDoc();
    EXPECT_EQ(recorder.count(CanvasCall::Kind::AbortJob), 0);
}

TEST(Printer, ARunningJobRefusesASecondJobAndChangesOfPrinterOrOrientation)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder, {"A", "B"}, 0));
    printer.beginDoc();
    EXPECT_EQ(printerErrorOf([&] { printer.beginDoc(); }), "Printing in progress");
    EXPECT_EQ(printerErrorOf([&] { printer.setPrinterIndex(1); }), "Printing in progress");
    EXPECT_EQ(printerErrorOf([&] { printer.setOrientation(Orientation::Landscape); }), "Printing in progress");
    // Each refusal leaves the state unchanged: index 0, portrait, and a single beginJob.
    EXPECT_EQ(printer.printerIndex(), 0);
    EXPECT_EQ(printer.orientation(), Orientation::Portrait);
    printer.endDoc();
    EXPECT_EQ(recorder.count(CanvasCall::Kind::BeginJob), 1);
}

TEST(Printer, APrintStartedWhileAPageIsHandedOverIsRefusedAndTheFirstGoesOn)
{
    RecordingCanvas recorder;
    Printer printer(PrintTarget::output(recorder));
    std::vector<std::string> refusals;
    // A click on the print button while the first job runs: the event waits in the queue until
    // the printer lets the message loop run, at the end of a page.
    auto printAgain = [&] {
        try {
            printer.beginDoc();
            printer.endDoc();
        } catch (const PrinterError& error) {
            refusals.push_back(error.what());
        }
    };

    printer.beginDoc();
    printer.canvas().textOut(0, 0, "page 1");
    // With a zero delay the click waits in the event queue; it runs inside newPage, so the refusal
    // is already recorded when newPage returns.
    QTimer::singleShot(0, printAgain);
    printer.newPage();
    ASSERT_EQ(refusals, std::vector<std::string>{"Printing in progress"});
    printer.canvas().textOut(0, 0, "page 2");
    QTimer::singleShot(0, printAgain);
    // The second click runs inside endDoc, while the job still counts as printing, so it is
    // refused as well.
    printer.endDoc();
    EXPECT_EQ(refusals, (std::vector<std::string>{"Printing in progress", "Printing in progress"}));

    // The refused clicks add nothing to the output: no beginJob appears between the two pages.
    EXPECT_THAT(recorder.log(), ElementsAre(
        "beginJob(\"Printer\", \"\", portrait)", "setFont(\"MS Sans Serif\", 8)",
        "textOut(0, 0, \"page 1\")", "newPage()", "textOut(0, 0, \"page 2\")", "endJob()"));

    // Once the job has ended, the same click prints.
    QTimer::singleShot(0, printAgain);
    // With no job running, only this explicit processEvents runs the click; it prints a whole job,
    // so there are still two refusals and now two endJob calls.
    QCoreApplication::processEvents();
    EXPECT_EQ(refusals.size(), 2u);
    EXPECT_EQ(recorder.count(CanvasCall::Kind::EndJob), 2);
}

// A small layout of the kind the programs draw: lines 4.5 mm apart from 10 mm down and across
// a page taken to be 196 x 290 mm, positions cut to whole device pixels.
static void drawLines(platform::Canvas& canvas, const std::vector<std::string>& lines)
{
    // Pixels per millimetre from the page size in pixels and the assumed page size in mm: 4958 /
    // 196 gives 25.2959175.
    const float across = platform::pixelsPerMillimetre(canvas.pageWidth(), 196);
    const float down = platform::pixelsPerMillimetre(canvas.pageHeight(), 290);
    const float lineHeight = 4.5f * down;
    canvas.setFont(Font{"Courier New", 11, false});
    for (std::size_t i = 0; i < lines.size(); ++i) {
        // Line i is drawn at (i + 1) x 4.5 mm + 10 mm down. For i = 0 that is 14.5 x 24.1965523 =
        // 350.85, cut to 350. For i = 2 it is 23.5 x 24.1965523 = 568.62, cut to 568.
        const float y = static_cast<float>(i + 1) * lineHeight + 10 * down;
        canvas.textOut(platform::truncateToPixel(10 * across), platform::truncateToPixel(y), lines[i]);
    }
}

TEST(RecordingCanvas, RecordsALayoutWithItsExactPositions)
{
    RecordingCanvas canvas(4958, 7017);
    // The empty string is still drawn, so it keeps its line and Pietersen lands on the third.
    drawLines(canvas, {"Jansen", "", "Pietersen"});
    // 4958 / 196 = 25.2959175 pixels a millimetre across, 7017 / 290 = 24.1965523 down.
    EXPECT_THAT(canvas.calls(), ElementsAre(
        CanvasCall::setFont(Font{"Courier New", 11, false}),
        CanvasCall::textOut(252, 350, "Jansen"),
        CanvasCall::textOut(252, 459, ""),
        CanvasCall::textOut(252, 568, "Pietersen")));
}

TEST(DeviceUnits, TheScaleIsFormedInExtendedPrecisionAndKeptInSinglePrecision)
{
    // 4958 / 196 = 25.29591836..., which is stored as the nearest float, 25.2959175.
    EXPECT_EQ(platform::pixelsPerMillimetre(4958, 196), 25.2959175f);
    EXPECT_EQ(platform::pixelsPerMillimetre(7017, 290), 24.1965523f);
    // Here single-precision arithmetic would end one step lower.
    EXPECT_EQ(platform::pixelsPerMillimetre(4007, 196), 20.4438782f);
    // Multiplying 4007 by the float reciprocal of 196 gives a different float, so this case tells
    // the two ways of computing apart.
    EXPECT_NE(4007.0f * (1.0f / 196.0f), 20.4438782f);
    // A zero millimetre size throws invalid_argument instead of dividing by zero.
    EXPECT_THROW(platform::pixelsPerMillimetre(4958, 0), std::invalid_argument);
}

TEST(DeviceUnits, PositionsAreCutTowardZero)
{
    EXPECT_EQ(platform::truncateToPixel(252.959f), 252);
    // Cutting goes toward zero, not down: -0.9 gives 0 and -3.5 gives -3. Values past int's range
    // are held at its limits, and NaN gives 0.
    EXPECT_EQ(platform::truncateToPixel(-0.9L), 0);
    EXPECT_EQ(platform::truncateToPixel(-3.5L), -3);
    EXPECT_EQ(platform::truncateToPixel(1e30L), std::numeric_limits<int>::max());
    EXPECT_EQ(platform::truncateToPixel(-1e30L), std::numeric_limits<int>::min());
    EXPECT_EQ(platform::truncateToPixel(std::nanl("")), 0);
}
