#pragma once
// The result sender as a test runs it: the program's objects in a temporary start directory,
// with a key file of their own, and the status texts the window shows.

#include "resultsend/Pellora.h"
#include "tests/support/TempDir.h"

#include <QString>

#include <chrono>
#include <filesystem>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace Ui {
class TfmHoofd;
}

// Status texts and box texts as GoogleTest shows them in a failure.
inline void PrintTo(const QString& text, std::ostream* out) { *out << '"' << text.toStdString() << '"'; }

namespace resultsend_testing {

class PelloraRun {
public:
    // Writes "Pellora.cfg" with `settingsLines` (CR LF after each) unless there are none, makes
    // the start directory current, then the program's objects.
    explicit PelloraRun(const std::vector<std::string>& settingsLines = {},
                        std::chrono::milliseconds watchdogInterval = resultsend::kWatchdogInterval);
    ~PelloraRun();

    resultsend::TfmHoofd& form() { return program->fmHoofd; }
    Ui::TfmHoofd& ui();
    const std::filesystem::path& startDirectory() const { return startDir.path(); }
    std::filesystem::path keyFile() const { return config / "Welmor" / "Pellora.key"; }

    // Stores the command-line text as main() does, shows the window and handles events until its
    // first activation has been handled (and any box it showed answered). False when it never came.
    bool start(const std::string& commandLine = {});

    // The lines of "Pellora.cfg" in the start directory, split as the program splits them.
    std::vector<std::string> savedSettings() const;

    testing_support::TempDir startDir;
    testing_support::TempDir config;
    std::unique_ptr<testing_support::CurrentDirectory> here;
    std::unique_ptr<resultsend::Pellora> program;
    std::vector<QString> statusTexts;
};

} // namespace resultsend_testing
