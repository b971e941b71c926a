/*
 * Runs the result sender inside a test. The constructor writes the settings file into a temporary
 * start directory, makes that directory current, builds the program with a key file under its own
 * temporary directory, and records each status text the main form shows. start shows the window
 * and waits for the first status text. savedSettings reads the file back.
 */
#include "tests/resultsend/PelloraRun.h"

#include "platform/files/TextFiles.h"
#include "platform/text/StringList.h"
#include "tests/support/EventLoop.h"
#include "tests/support/Files.h"

namespace resultsend_testing {

PelloraRun::PelloraRun(const std::vector<std::string>& settingsLines, std::chrono::milliseconds watchdogInterval)
{
    if (!settingsLines.empty()) {
        std::string text;
        for (const std::string& line : settingsLines)
            text += line + "\r\n";
        testing_support::writeFile(startDir / "Pellora.cfg", text);
    }
    // The directory is made current after the settings file exists and before the program is
    // built, so the program is created with it already current.
    here = std::make_unique<testing_support::CurrentDirectory>(startDir.path());
    program = std::make_unique<resultsend::Pellora>(keyFile(), watchdogInterval);
    // The lambda captures this, so the connection must not outlive the run; the destructor removes
    // the program first.
    QObject::connect(&program->fmHoofd, &resultsend::TfmHoofd::statusTextShown,
                     [this](const QString& text) { statusTexts.push_back(text); });
}

PelloraRun::~PelloraRun()
{
    // The program goes before the current-directory guard, so its objects are gone while the start
    // directory is still current.
    program.reset();
    here.reset();
}

Ui::TfmHoofd& PelloraRun::ui() { return form().controls(); }

bool PelloraRun::start(const std::string& commandLine)
{
    form().Opdrachtregel = commandLine;
    form().show();
    form().activateWindow();
    // The first status text is the one the first activation shows.
    return testing_support::waitUntil([this] { return !statusTexts.empty(); }, 10000);
}

std::vector<std::string> PelloraRun::savedSettings() const
{
    platform::StringList lines;
    lines = platform::readStringList(startDir / "Pellora.cfg");
    return lines.lines();
}

} // namespace resultsend_testing
