#pragma once
// Print jobs for the system's printers: the installed printers and the default as the print
// system (CUPS) lists them, each job drawn into a spool file as PDF and submitted to the current
// printer's queue when it ends.
//
// The job is submitted here rather than through Qt's own CUPS engine because that engine neither
// withdraws a job nor tells when the queue refused it: a job sent to a queue that rejects jobs
// is lost without a word.

#include "platform/print/PdfJob.h"
#include "platform/print/PrintOutput.h"

#include <QTemporaryFile>

#include <memory>
#include <string>
#include <vector>

namespace platform {

struct PrinterList {
    std::vector<std::string> names; // in the order the system lists them
    int defaultIndex = -1;          // the system's default printer, -1 when none is
};

class CupsQueueOutput : public PrintOutput {
public:
    CupsQueueOutput() = default;
    ~CupsQueueOutput() override;

    // Asks the print system for its printers. With no print server to ask, the list is empty.
    static PrinterList installedPrinters();

    // The printer's own paper, margins and resolution; `settings.printer` names the queue.
    // Throws PrinterError "Printer selected is not valid" for a printer that is gone, or when no
    // spool file can be made.
    Canvas& beginJob(const JobSettings& settings) override;
    // Submits the job; throws PrinterError with the print system's reason when the queue does
    // not take it.
    void endJob() override;
    void abortJob() noexcept override;
    std::vector<std::string> fonts() const override;

private:
    struct Job {
        QTemporaryFile spool;
        std::string queue;
        std::string title;
        std::string media;
        std::unique_ptr<PdfJob> drawing;
    };
    std::unique_ptr<Job> job_;
};

} // namespace platform
