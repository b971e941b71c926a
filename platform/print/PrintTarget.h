#pragma once
// Where a Printer finds its printers and sends its jobs: the system's printers, a PDF file, or
// an output of the caller's own (a test's recorder). A program's main() picks the target; the
// forms and the layout code only see the Printer.

#include "platform/print/PrintOutput.h"

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

class PrintTarget {
public:
    // The device resolution of PDF file output, in pixels per inch: a device pixel is 72/600 of
    // a PDF point.
    static constexpr int pdfResolution = 600;

    // The printers installed on this system (CUPS on Linux), in the order and with the default
    // that the system gives; each job goes to the current printer.
    static PrintTarget installedPrinters();

    // Every job is written as a PDF file to `file`, replacing the file when the job ends: A4 with
    // the whole sheet printable, at pdfResolution. The printer list is `printers`, the system's
    // default the one at `defaultIndex` (-1: none is the default); their names are only shown.
    // Throws std::invalid_argument for a default index outside -1 .. size - 1.
    static PrintTarget pdfFile(std::filesystem::path file, std::vector<std::string> printers = {"PDF"},
                               int defaultIndex = 0);

    // Every job goes to `output`, which must outlive the Printers made with this target. The list
    // is as for pdfFile.
    static PrintTarget output(PrintOutput& output, std::vector<std::string> printers = {"Printer"},
                              int defaultIndex = 0);

    // pdfFile with the file named by the environment variable WELMOR_PRINT_TO_PDF when it is set
    // and not empty, otherwise installedPrinters(). It lets a whole program run on a machine
    // without printers, or under a test that reads back what it printed.
    static PrintTarget fromEnvironment();

    enum class Kind { InstalledPrinters, PdfFile, Output };
    Kind kind() const { return kind_; }
    const std::filesystem::path& file() const { return file_; }
    PrintOutput* customOutput() const { return output_; }
    // The list given to pdfFile or output (empty for installed printers: the system has it).
    const std::vector<std::string>& printers() const { return printers_; }
    int defaultIndex() const { return defaultIndex_; }

private:
    PrintTarget(Kind kind, std::filesystem::path file, PrintOutput* output, std::vector<std::string> printers,
                int defaultIndex);

    Kind kind_;
    std::filesystem::path file_;
    PrintOutput* output_ = nullptr;
    std::vector<std::string> printers_;
    int defaultIndex_ = -1;
};

} // namespace platform
