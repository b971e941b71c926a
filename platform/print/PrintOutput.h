#pragma once
// What takes the jobs of a Printer: a PDF file, a CUPS queue, or a test's recorder.

#include "platform/print/Canvas.h"

#include <string>
#include <vector>

namespace platform {

enum class Orientation { Portrait, Landscape };

// What a job is started with.
struct JobSettings {
    std::string printer; // the name of the current printer, Windows-1252
    std::string title;   // the job's title (the document name in the queue and in a PDF)
    Orientation orientation = Orientation::Portrait;

    bool operator==(const JobSettings&) const = default;
};

class PrintOutput {
public:
    virtual ~PrintOutput() = default;

    // Starts a job with its first page open and returns the canvas to draw it on; the canvas
    // stays valid until endJob or abortJob. Throws PrinterError when the job cannot start.
    virtual Canvas& beginJob(const JobSettings& settings) = 0;
    // Hands the finished job over (writes the file, submits it to the queue). Throws
    // PrinterError when that fails; the job is over in either case.
    virtual void endJob() = 0;
    // Drops the job: nothing of it is printed or written. Throws nothing.
    virtual void abortJob() noexcept = 0;

    // The font families this output can print with, in its own order (Windows-1252).
    virtual std::vector<std::string> fonts() const = 0;
};

} // namespace platform
