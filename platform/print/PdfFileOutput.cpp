/*
 * Writes each print job as a PDF through a QSaveFile, so the target file is replaced only when
 * endJob commits it. beginJob opens the save file and starts a PdfJob drawing into it. endJob
 * finishes the PDF and then commits it, while abortJob cancels the save. The job writes into the
 * save file, so it is always released before the save file is committed or cancelled.
 */
#include "platform/print/PdfFileOutput.h"

#include "platform/print/PrinterError.h"
#include "platform/print/SystemFonts.h"

#include <QPageLayout>

namespace platform {

PdfFileOutput::PdfFileOutput(std::filesystem::path file, int resolution)
    : file_(std::move(file))
    , resolution_(resolution)
{
}

PdfFileOutput::~PdfFileOutput() { abortJob(); }

Canvas& PdfFileOutput::beginJob(const JobSettings& settings)
{
    auto saving = std::make_unique<QSaveFile>(QString::fromStdString(file_.string()));
    if (!saving->open(QIODevice::WriteOnly))
        throw PrinterError("Cannot create the PDF file " + file_.string() + ": "
                           + saving->errorString().toStdString());
    const QPageLayout a4(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                         QPageLayout::Millimeter);
    // The job is made before saving_ takes the file. If PdfJob throws, the local unique_ptr
    // destroys the uncommitted QSaveFile and the previous file stays as it was.
    job_ = std::make_unique<PdfJob>(*saving, a4, resolution_, settings);
    saving_ = std::move(saving);
    return job_->canvas();
}

void PdfFileOutput::endJob()
{
    // Both members are moved out first, so the output holds no job even when finish or commit
    // throws, and the destructor's abortJob then finds nothing to cancel.
    auto job = std::move(job_);
    auto saving = std::move(saving_);
    job->finish();
    // The job draws on the save file, so it is destroyed before the file is committed.
    job.reset();
    if (!saving->commit())
        throw PrinterError("Cannot write the PDF file " + file_.string() + ": "
                           + saving->errorString().toStdString());
}

void PdfFileOutput::abortJob() noexcept
{
    // The job goes first because it writes to saving_. cancelWriting then makes the QSaveFile
    // discard its contents.
    job_.reset();
    if (saving_)
        saving_->cancelWriting();
    saving_.reset();
}

std::vector<std::string> PdfFileOutput::fonts() const { return systemFontFamilies(); }

} // namespace platform
