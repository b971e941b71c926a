/*
 * Prints through CUPS with Qt drawing the pages. beginJob looks up the named queue to get its page
 * layout and resolution, opens a temporary PDF spool file and returns the canvas of a PdfJob
 * drawing into it. endJob finishes that drawing, flushes the spool and submits the file with the
 * page size as the "media" option. The job lives in job_ only between beginJob and endJob, so
 * endJob must follow a beginJob. abortJob and the destructor drop a pending job without submitting
 * it.
 */
#include "platform/print/CupsQueueOutput.h"

#include "platform/print/PrinterError.h"
#include "platform/print/SystemFonts.h"
#include "platform/text/Cp1252.h"

#include <QDir>
#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <cups/cups.h>

namespace platform {

CupsQueueOutput::~CupsQueueOutput() { abortJob(); }

PrinterList CupsQueueOutput::installedPrinters()
{
    PrinterList list;
    const QStringList names = QPrinterInfo::availablePrinterNames();
    const QString defaultName = QPrinterInfo::defaultPrinterName();
    for (const QString& name : names) {
        // A default name not among the listed printers leaves defaultIndex at -1.
        if (name == defaultName)
            list.defaultIndex = static_cast<int>(list.names.size());
        list.names.push_back(toCp1252(name));
    }
    return list;
}

Canvas& CupsQueueOutput::beginJob(const JobSettings& settings)
{
    const QPrinterInfo info = QPrinterInfo::printerInfo(fromCp1252(settings.printer));
    if (info.isNull())
        throw PrinterError("Printer selected is not valid");
    // Qt knows the printer's paper, printable area and resolution; it only draws the pages here.
    const QPrinter printer(info, QPrinter::HighResolution);
    const QPageLayout layout = printer.pageLayout();

    // The job is built completely and stored in job_ only after its spool file opened, so a throw
    // here leaves job_ as it was.
    auto job = std::make_unique<Job>();
    job->spool.setFileTemplate(QDir::tempPath() + QStringLiteral("/welmor-print-XXXXXX.pdf"));
    if (!job->spool.open())
        throw PrinterError("Cannot create a spool file in " + QDir::tempPath().toStdString() + ": "
                           + job->spool.errorString().toStdString());
    job->queue = fromCp1252(settings.printer).toStdString();
    job->title = fromCp1252(settings.title).toStdString();
    job->media = layout.pageSize().key().toStdString();
    job->drawing = std::make_unique<PdfJob>(job->spool, layout, printer.resolution(), settings);
    job_ = std::move(job);
    return job_->drawing->canvas();
}

void CupsQueueOutput::endJob()
{
    // Moving the job out leaves job_ empty whether submission succeeds or throws.
    auto job = std::move(job_);
    // The drawing is finished and destroyed before the flush, so all of its output is in the spool
    // file when it is submitted.
    job->drawing->finish();
    job->drawing.reset();
    if (!job->spool.flush())
        throw PrinterError("Cannot write the spool file " + job->spool.fileName().toStdString());

    cups_option_t* options = nullptr;
    int optionCount = 0;
    // An empty page size key sends no media option, leaving the paper to the queue's own setting.
    if (!job->media.empty())
        optionCount = cupsAddOption("media", job->media.c_str(), optionCount, &options);
    const int jobId = cupsPrintFile2(CUPS_HTTP_DEFAULT, job->queue.c_str(), job->spool.fileName().toLocal8Bit().constData(),
                                     job->title.c_str(), optionCount, options);
    // The options are freed before the result is checked, so a refused job does not leak them.
    cupsFreeOptions(optionCount, options);
    // cupsPrintFile2 returns job id 0 when the queue does not take the file.
    if (jobId == 0)
        throw PrinterError("Printer " + job->queue + " did not take the job: " + cupsLastErrorString());
}

void CupsQueueOutput::abortJob() noexcept { job_.reset(); }

std::vector<std::string> CupsQueueOutput::fonts() const { return systemFontFamilies(); }

} // namespace platform
