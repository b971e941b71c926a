/*
 * Builds the three kinds of print target through named factories that share one private
 * constructor, which checks the default index against the printer list. fromEnvironment chooses
 * between a PDF file and the installed printers.
 */
#include "platform/print/PrintTarget.h"

#include <cstdlib>
#include <stdexcept>

namespace platform {

PrintTarget::PrintTarget(Kind kind, std::filesystem::path file, PrintOutput* output,
                         std::vector<std::string> printers, int defaultIndex)
    : kind_(kind)
    , file_(std::move(file))
    , output_(output)
    , printers_(std::move(printers))
    , defaultIndex_(defaultIndex)
{
    // Valid indices run from -1 (no default) to size - 1. With the default list {"PDF"} that is -1
    // or 0, and an empty list allows only -1.
    if (defaultIndex_ < -1 || defaultIndex_ >= static_cast<int>(printers_.size()))
        throw std::invalid_argument("the default printer index " + std::to_string(defaultIndex_)
                                    + " is outside the list of " + std::to_string(printers_.size())
                                    + " printers");
}

PrintTarget PrintTarget::installedPrinters() { return PrintTarget(Kind::InstalledPrinters, {}, nullptr, {}, -1); }

PrintTarget PrintTarget::pdfFile(std::filesystem::path file, std::vector<std::string> printers, int defaultIndex)
{
    return PrintTarget(Kind::PdfFile, std::move(file), nullptr, std::move(printers), defaultIndex);
}

PrintTarget PrintTarget::output(PrintOutput& output, std::vector<std::string> printers, int defaultIndex)
{
    return PrintTarget(Kind::Output, {}, &output, std::move(printers), defaultIndex);
}

PrintTarget PrintTarget::fromEnvironment()
{
    const char* file = std::getenv("WELMOR_PRINT_TO_PDF");
    // An empty value counts as unset, so the system's printers are used.
    if (file != nullptr && *file != '\0')
        return pdfFile(file);
    return installedPrinters();
}

} // namespace platform
