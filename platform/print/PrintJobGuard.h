#pragma once
// A print job held for the lifetime of a scope: begun when the guard is made, dropped when the
// scope is left before the job was ended (an error while it was drawn), so that nothing half-done
// is printed and the next job can begin.

namespace platform {

class Printer;

class PrintJobGuard {
public:
    // Begins a job on `printer` (Printer::beginDoc, whose errors reach the caller; there is no
    // job to drop then).
    explicit PrintJobGuard(Printer& printer);
    // Drops the job unless it was ended.
    ~PrintJobGuard();
    PrintJobGuard(const PrintJobGuard&) = delete;
    PrintJobGuard& operator=(const PrintJobGuard&) = delete;

    // Ends the job and hands it over (Printer::endDoc). A job whose hand-over fails is over all
    // the same: the error reaches the caller and nothing is dropped afterwards.
    void end();

private:
    Printer& printer_;
    bool ended_ = false;
};

} // namespace platform
