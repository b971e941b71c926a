/*
 * Drives a private CUPS server through the fixture script: each operation runs the script with a
 * verb and the temporary directory, and any failure becomes std::runtime_error. The constructor
 * starts the server and points CUPS_SERVER and the CUPS library at its socket, after noting any
 * earlier CUPS_SERVER. The destructor stops the server and restores both.
 */
#include "tests/support/CupsServer.h"

#include <QProcess>

#include <cups/cups.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>

namespace testing_support {

namespace {
const char* const serverVariable = "CUPS_SERVER";
}

std::optional<std::string> CupsServer::unavailable()
{
    if (geteuid() != 0)
        return "a private CUPS server with the cups-pdf backend needs root";
    return std::nullopt;
}

CupsServer::CupsServer(const std::string& queue)
{
    // Read before the setenv below overwrites it, so that the destructor can put it back.
    if (const char* previous = std::getenv(serverVariable))
        previousServer_ = previous;
    run({"start", dir_.path().string(), queue});
    setenv(serverVariable, server().c_str(), 1);
    // The CUPS library notes the server once per thread; tell it of the new one.
    cupsSetServer(server().c_str());
}

CupsServer::~CupsServer()
{
    try {
        // A destructor must not throw, so a failed stop is swallowed here.
        run({"stop", dir_.path().string()});
    } catch (const std::exception&) {
        // Nothing more to do: the fixture's watcher stops the server once this process is gone.
    }
    if (previousServer_)
        setenv(serverVariable, previousServer_->c_str(), 1);
    else
        unsetenv(serverVariable);
    // With nullptr, the CUPS library picks its default server again, which follows the restored
    // variable.
    cupsSetServer(nullptr);
}

void CupsServer::addQueue(const std::string& queue) { run({"add-queue", dir_.path().string(), queue}); }

void CupsServer::setDefault(const std::string& queue) { run({"default", dir_.path().string(), queue}); }

void CupsServer::reject(const std::string& queue) { run({"reject", dir_.path().string(), queue}); }

std::string CupsServer::server() const { return (dir_.path() / "cups.sock").string(); }

std::vector<std::filesystem::path> CupsServer::waitForPdfFiles(std::size_t count, int seconds) const
{
    // The script prints one path per line: "a.pdf\nb.pdf\n" gives two paths, and the empty piece
    // after the last newline is skipped by the end > start test.
    const std::string listed = run({"wait", dir_.path().string(), std::to_string(count), std::to_string(seconds)});
    std::vector<std::filesystem::path> files;
    std::size_t start = 0;
    while (start < listed.size()) {
        std::size_t end = listed.find('\n', start);
        if (end == std::string::npos)
            end = listed.size();
        if (end > start)
            files.emplace_back(listed.substr(start, end - start));
        start = end + 1;
    }
    return files;
}

std::string CupsServer::run(const std::vector<std::string>& arguments) const
{
    QStringList list;
    for (const std::string& argument : arguments)
        list << QString::fromStdString(argument);
    QProcess process;
    process.start(QStringLiteral(WELMOR_CUPS_FIXTURE_SCRIPT), list);
    // The limit is two minutes; a time-out, a crash or a nonzero exit all throw, with the script's
    // standard error and Qt's process error in the message.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0) {
        process.kill();
        throw std::runtime_error("cups-fixture.sh " + list.join(QLatin1Char(' ')).toStdString() + " failed: "
                                 + process.readAllStandardError().toStdString() + process.errorString().toStdString());
    }
    return process.readAllStandardOutput().toStdString();
}

} // namespace testing_support
