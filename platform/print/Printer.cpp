/*
 * Drives print jobs through a PrintOutput. The constructor picks the output and the printer list
 * from the target. beginDoc starts a job and points job_ at its canvas, newPage and the JobCanvas
 * forward to that canvas, and endDoc or abort clear it. During endDoc's hand-over, printing_ stays
 * true after job_ is cleared, so a job started from an event processed then is refused. The
 * JobCanvas keeps its font between jobs and applies it to each new job's canvas.
 */
#include "platform/print/Printer.h"

#include "platform/print/CupsQueueOutput.h"
#include "platform/print/PdfFileOutput.h"
#include "platform/print/PrinterError.h"

#include <QCoreApplication>

namespace platform {

Printer::Printer(PrintTarget target)
{
    switch (target.kind()) {
    case PrintTarget::Kind::InstalledPrinters: {
        ownOutput_ = std::make_unique<CupsQueueOutput>();
        PrinterList list = CupsQueueOutput::installedPrinters();
        printers_ = std::move(list.names);
        systemDefault_ = list.defaultIndex;
        break;
    }
    case PrintTarget::Kind::PdfFile:
        ownOutput_ = std::make_unique<PdfFileOutput>(target.file(), PrintTarget::pdfResolution);
        printers_ = target.printers();
        systemDefault_ = target.defaultIndex();
        break;
    case PrintTarget::Kind::Output:
        printers_ = target.printers();
        systemDefault_ = target.defaultIndex();
        break;
    }
    // For Output targets ownOutput_ stays null and the caller's output is used directly.
    output_ = ownOutput_ ? ownOutput_.get() : target.customOutput();
    index_ = defaultPrinterIndex();
}

Printer::~Printer()
{
    // job_ is null during and after endDoc's hand-over and after abort, so only a job still being
    // drawn is dropped.
    if (job_ != nullptr)
        output_->abortJob();
}

int Printer::defaultPrinterIndex() const
{
    // Printers installed but none the default: the first printer serves, and only printing needs
    // a printer at all.
    if (printers_.empty())
        return -1;
    // With three printers, a systemDefault_ of -1 gives 0, and a systemDefault_ of 2 gives 2.
    return systemDefault_ >= 0 ? systemDefault_ : 0;
}

void Printer::refuseWhilePrinting() const
{
    if (printing_)
        throw PrinterError("Printing in progress");
}

Canvas& Printer::job() const
{
    if (job_ == nullptr)
        throw PrinterError("Printer is not currently printing");
    return *job_;
}

void Printer::setPrinterIndex(int index)
{
    refuseWhilePrinting();
    if (index < -1 || index >= static_cast<int>(printers_.size()))
        throw PrinterError("Printer index out of range");
    // -1 is resolved to the default here, so index_ is -1 only when the list is empty.
    index_ = index == -1 ? defaultPrinterIndex() : index;
}

void Printer::setOrientation(Orientation orientation)
{
    refuseWhilePrinting();
    orientation_ = orientation;
}

void Printer::beginDoc()
{
    refuseWhilePrinting();
    if (index_ < 0)
        throw PrinterError("There is no default printer currently selected");
    // index_ is non-negative here and within printers_, because setPrinterIndex checks it and
    // printers_ is set only in the constructor.
    Canvas& started = output_->beginJob(JobSettings{printers_[static_cast<std::size_t>(index_)], title_, orientation_});
    try {
        started.setFont(canvas_.font());
    } catch (...) {
        output_->abortJob();
        throw;
    }
    // The state changes only once the job has its font, so a failed start leaves the Printer idle.
    job_ = &started;
    printing_ = true;
    aborted_ = false;
    pageNumber_ = 1;
}

void Printer::endDoc()
{
    // Called only so that it throws when no job runs.
    job();
    // The job counts as running until its hand-over is done, but there is nothing left to draw on.
    job_ = nullptr;
    // The guard clears printing_ whether endJob returns or throws. It runs only after
    // letWaitingEventsRun, so events handled there still see a job running.
    struct Over {
        bool& printing;
        ~Over() { printing = false; }
    } over{printing_};
    output_->endJob();
    letWaitingEventsRun();
}

void Printer::abort()
{
    job();
    job_ = nullptr;
    printing_ = false;
    aborted_ = true;
    // The state is cleared before abortJob, which throws nothing.
    output_->abortJob();
}

void Printer::newPage()
{
    job().newPage();
    // Counted only after the output opened the new page; if newPage throws, the number stays.
    ++pageNumber_;
    letWaitingEventsRun();
}

int Printer::pageWidth() const { return job().pageWidth(); }
int Printer::pageHeight() const { return job().pageHeight(); }

std::vector<std::string> Printer::fonts() const { return output_->fonts(); }

void Printer::letWaitingEventsRun()
{
    // The job is still running here, so a print started from one of these events is refused.
    if (QCoreApplication::instance() != nullptr)
        QCoreApplication::processEvents();
}

int Printer::JobCanvas::pageWidth() const { return printer_.pageWidth(); }
int Printer::JobCanvas::pageHeight() const { return printer_.pageHeight(); }

void Printer::JobCanvas::setFont(const Font& font)
{
    font_ = font;
    // Outside a job only the stored font changes, and beginDoc applies it to the next job.
    if (printer_.job_ != nullptr)
        printer_.job_->setFont(font);
}

int Printer::JobCanvas::textWidth(std::string_view text) { return printer_.job().textWidth(text); }
double Printer::JobCanvas::leastCharacterWidth(char c) { return printer_.job().leastCharacterWidth(c); }

void Printer::JobCanvas::textOut(int x, int y, std::string_view text) { printer_.job().textOut(x, y, text); }

} // namespace platform
