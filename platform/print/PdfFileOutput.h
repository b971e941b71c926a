#pragma once
// Print jobs written as PDF files: each job replaces the file when it ends, and a dropped or
// failed job leaves the previous file as it was.

#include "platform/print/PdfJob.h"
#include "platform/print/PrintOutput.h"

#include <QSaveFile>

#include <filesystem>
#include <memory>

namespace platform {

class PdfFileOutput : public PrintOutput {
public:
    // The paper of every job: A4 with no margins, so the printable area is the whole sheet,
    // at `resolution` device pixels per inch.
    explicit PdfFileOutput(std::filesystem::path file, int resolution);
    ~PdfFileOutput() override;

    // Throws PrinterError naming the file when it cannot be created.
    Canvas& beginJob(const JobSettings& settings) override;
    // Throws PrinterError naming the file when it cannot be written.
    void endJob() override;
    void abortJob() noexcept override;
    std::vector<std::string> fonts() const override;

private:
    std::filesystem::path file_;
    int resolution_;
    std::unique_ptr<QSaveFile> saving_;
    std::unique_ptr<PdfJob> job_;
};

} // namespace platform
