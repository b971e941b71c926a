#pragma once
// A private CUPS server for one test (cups-fixture.sh): cupsd with its own configuration,
// socket and spool in a temporary directory, and cups-pdf queues that write every job as a PDF
// file there. While it runs, CUPS_SERVER and this process's CUPS library point at it, so a
// platform::Printer made with PrintTarget::installedPrinters() lists its queues and prints to
// them. It needs root (the cups-pdf backend runs only as root): check unavailable() first.

#include "tests/support/TempDir.h"

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace testing_support {

class CupsServer {
public:
    // Why no server can be started here (not root), or nothing when one can.
    static std::optional<std::string> unavailable();

    // Starts cupsd with the queue `queue`, which is not the default printer. Throws
    // std::runtime_error with the fixture's message when that fails.
    explicit CupsServer(const std::string& queue = "Welmor-PDF");
    // Stops cupsd and points CUPS_SERVER back where it was.
    ~CupsServer();
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    void addQueue(const std::string& queue);
    void setDefault(const std::string& queue);
    // Makes the queue refuse new jobs.
    void reject(const std::string& queue);

    // The value of CUPS_SERVER: the server's socket.
    std::string server() const;
    // Waits until no job is pending and `count` PDF files have been written; returns them oldest
    // first. Throws std::runtime_error, with the pending jobs and the server's log, on time-out.
    std::vector<std::filesystem::path> waitForPdfFiles(std::size_t count, int seconds = 60) const;

private:
    std::string run(const std::vector<std::string>& arguments) const;

    TempDir dir_;
    std::optional<std::string> previousServer_;
};

} // namespace testing_support
