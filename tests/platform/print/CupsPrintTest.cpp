// Jobs through a real CUPS queue: a private cupsd with cups-pdf queues, the printer list as the
// server gives it, and the pages that reach the queue.
#include "platform/print/Printer.h"
#include "platform/print/PrinterError.h"
#include "tests/support/CupsServer.h"
#include "tests/support/PdfOutput.h"

#include <gtest/gtest.h>

using platform::Printer;
using platform::PrinterError;
using platform::PrintTarget;
using testing_support::CupsServer;
using testing_support::pdfPageCount;

// Each test is skipped, not failed, when CupsServer::unavailable() gives a reason, and that reason
// becomes the skip message.
class CupsPrint : public testing::Test {
protected:
    void SetUp() override
    {
        // SetUp runs before each test body, so skipping here stops the test before any CupsServer
        // is constructed.
        if (const auto reason = CupsServer::unavailable())
            GTEST_SKIP() << *reason;
    }

    // Prints one job of `pages` pages: newPage comes only between pages, so a count of 2 gives
    // exactly two pages, and a count of 0 gives a job with no text at all.
    static void printPages(Printer& printer, int pages)
    {
        printer.setTitle("Welmor verenigingsprogramma");
        printer.beginDoc();
        for (int page = 1; page <= pages; ++page) {
            if (page > 1)
                printer.newPage();
            printer.canvas().textOut(600, 600, "Pagina " + std::to_string(page));
        }
        printer.endDoc();
    }
};

TEST_F(CupsPrint, AJobOfTwoPagesReachesTheQueueAndADroppedOneNever)
{
    CupsServer cups("Welmor-PDF");
    Printer printer(PrintTarget::installedPrinters());
    ASSERT_EQ(printer.printers(), std::vector<std::string>{"Welmor-PDF"});
    // No printer is the server's default: the first one is current.
    EXPECT_EQ(printer.printerIndex(), 0);

    // This first job gets a second page and is then aborted, so only the two-page job from
    // printPages should reach the queue.
    printer.beginDoc();
    printer.canvas().textOut(600, 600, "weg");
    printer.newPage();
    printer.abort();
    printPages(printer, 2);

    const auto files = cups.waitForPdfFiles(1);
    // waitForPdfFiles(1) only waits for one file; this size check is what shows the aborted job
    // left no file of its own.
    ASSERT_EQ(files.size(), 1u);
    EXPECT_EQ(pdfPageCount(files[0]), 2);
}

TEST_F(CupsPrint, ThePrintersAreListedInTheSystemsOrderWithItsDefault)
{
    CupsServer cups("Kantoor");
    cups.addQueue("Etiketten");
    cups.addQueue("Laser");
    cups.setDefault("Kantoor");
    Printer printer(PrintTarget::installedPrinters());
    // The list comes back ordered by name, not by the order the queues were added. Kantoor,
    // created first, sits at 1, and 1 is also the current index because Kantoor is the default.
    EXPECT_EQ(printer.printers(), (std::vector<std::string>{"Etiketten", "Kantoor", "Laser"}));
    EXPECT_EQ(printer.printerIndex(), 1);
}

TEST_F(CupsPrint, AQueueThatRefusesTheJobIsReported)
{
    CupsServer cups("Welmor-PDF");
    // The queue refuses jobs, yet beginDoc still succeeds; the refusal surfaces only at endDoc.
    cups.reject("Welmor-PDF");
    Printer printer(PrintTarget::installedPrinters());
    printer.beginDoc();
    try {
        printer.endDoc();
        FAIL() << "the refused job counted as printed";
    } catch (const PrinterError& error) {
        // rfind(prefix, 0) == 0 checks that the message starts with the prefix; the text after it
        // is not checked.
        EXPECT_EQ(std::string(error.what()).rfind("Printer Welmor-PDF did not take the job: ", 0), 0u) << error.what();
    }
    // A failed endDoc does not leave the printer printing, so a new job can begin.
    EXPECT_FALSE(printer.printing());
}
