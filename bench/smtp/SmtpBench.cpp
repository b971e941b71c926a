// Sends one message with a 20 MB attachment to a local aiosmtpd sink with this client, with curl
// (the same message, already MIME-encoded, with --upload-file) and with Python's smtplib, each in
// a process of its own, and prints the wall time and peak memory (maximum resident set) of each.
//
//   smtp_bench [--megabytes N] [--runs N]
//   smtp_bench --send PORT FILE        (the child that sends with this client)
#include "resultsend/SmtpProt/SmtpProt.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QTimer>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

extern char** environ;

namespace {

const std::filesystem::path kSource = WELMOR_SOURCE_DIR;
const std::string kPython = "/usr/bin/python3";

struct Measurement {
    double seconds;
    long peakKilobytes;
    int status;
};

// Runs a program to its end; its wall time and its peak resident memory as the kernel counts it.
Measurement measure(const std::vector<std::string>& command)
{
    std::vector<char*> argv;
    for (const auto& word : command)
        argv.push_back(const_cast<char*>(word.c_str()));
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t child = 0;
    if (posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return {0, 0, -1};
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    return {elapsed.count(), usage.ru_maxrss, WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

void setUpClient(smtp::TSmtpCli& client, const std::string& port, const std::string& file)
{
    client.Host = "127.0.0.1";
    client.Port = port;
    client.SignOn = "pigeon-club";
    client.FromName = "club@example.com";
    client.HdrFrom = "Club <club@example.com>";
    client.HdrTo = "first@centre.test";
    client.HdrSubject = "Inzending auto-uitslag Welmor";
    client.RcptName().add("first@centre.test");
    client.RcptName().add("second@centre.test");
    client.MailMessage().add("Inzending via Pellora versie 1.0");
    client.MailMessage().add("");
    client.EmailFiles().add(file);
}

// The child: Open, Mail and Quit as the result sender runs them; exit code 0 when sent.
int sendWithThisClient(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    smtp::TSmtpCli client;
    setUpClient(client, argv[2], argv[3]);
    int result = 1;
    client.OnRequestDone = [&](smtp::TCustomSmtpClient&, smtp::TSmtpRequest type, std::uint16_t code) {
        if (type == smtp::smtpOpen) {
            if (code != 0) {
                std::cerr << "open failed: " << client.ErrorMessage() << "\n";
                app.exit(1);
                return;
            }
            client.Mail();
        } else if (type == smtp::smtpMail) {
            result = code;
            if (code != 0)
                std::cerr << "mail failed: " << client.ErrorMessage() << "\n";
            client.Quit();
        } else if (type == smtp::smtpQuit) {
            app.exit(result == 0 ? 0 : 1);
        }
    };
    QTimer::singleShot(0, [&] { client.Open(); });
    return app.exec();
}

struct Server {
    QProcess process;
    std::string port;
    Server(const std::string& directory, bool sink)
    {
        QStringList arguments{QString::fromStdString((kSource / "tests/support/smtp/aiosmtpd_server.py").string()),
                              "--dir", QString::fromStdString(directory)};
        if (sink)
            arguments << "--sink";
        process.start(QString::fromStdString(kPython), arguments);
        process.waitForStarted();
        while (!process.canReadLine() && process.waitForReadyRead(15000)) {
        }
        port = process.readLine().trimmed().mid(5).toStdString();
    }
    ~Server()
    {
        process.closeWriteChannel();
        if (!process.waitForFinished(5000))
            process.kill();
    }
};

void report(const std::string& name, std::vector<Measurement> runs)
{
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    long peak = 0;
    bool ok = true;
    for (const auto& run : runs) {
        peak = std::max(peak, run.peakKilobytes);
        ok = ok && run.status == 0;
    }
    std::printf("%-28s %8.3f s (median of %zu, best %.3f)  peak %7.1f MB%s\n", name.c_str(), runs[runs.size() / 2].seconds,
                runs.size(), runs.front().seconds, peak / 1024.0, ok ? "" : "  FAILED");
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--send")
        return sendWithThisClient(argc, argv);
    std::size_t megabytes = 20;
    int runs = 3;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::string(argv[i]) == "--megabytes")
            megabytes = std::stoul(argv[i + 1]);
        else if (std::string(argv[i]) == "--runs")
            runs = std::stoi(argv[i + 1]);
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const std::string dir = work.path().toStdString();
    const std::string file = dir + "/D0000001.zip";
    {
        std::ofstream out(file, std::ios::binary);
        std::mt19937_64 random(1);
        std::vector<std::uint64_t> block(8192);
        for (std::size_t written = 0; written < megabytes * 1024 * 1024; written += block.size() * 8) {
            for (auto& word : block)
                word = random();
            out.write(reinterpret_cast<const char*>(block.data()), static_cast<std::streamsize>(block.size() * 8));
        }
    }
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();

    // The message exactly as this client sends it, stored once, is what curl uploads.
    std::string encoded;
    {
        std::filesystem::create_directories(dir + "/stored");
        Server storing(dir + "/stored", false);
        if (measure({self, "--send", storing.port, file}).status != 0) {
            std::cerr << "this client could not send the message\n";
            return 1;
        }
        encoded = dir + "/stored/0001.eml";
    }

    Server sink(dir, true);
    std::printf("one message, %zu MB attachment (%.1f MB as sent), aiosmtpd sink on 127.0.0.1:%s\n", megabytes,
                std::filesystem::file_size(encoded) / 1048576.0, sink.port.c_str());
    std::vector<Measurement> ours, curl, smtplib, swaks;
    for (int run = 0; run < runs; ++run) {
        ours.push_back(measure({self, "--send", sink.port, file}));
        curl.push_back(measure({"curl", "-s", "smtp://127.0.0.1:" + sink.port, "--mail-from", "club@example.com", "--mail-rcpt",
                                "first@centre.test", "--mail-rcpt", "second@centre.test", "--upload-file", encoded}));
        smtplib.push_back(measure({kPython, (kSource / "bench/smtp/smtplib_send.py").string(), sink.port, file}));
        if (std::system("command -v swaks > /dev/null 2>&1") == 0)
            swaks.push_back(measure({"swaks", "--silent", "2", "--server", "127.0.0.1", "--port", sink.port, "--from",
                                     "club@example.com", "--to", "first@centre.test,second@centre.test", "--attach", file}));
    }
    report("SmtpProt (TSmtpCli)", ours);
    report("curl --upload-file", curl);
    report("Python smtplib", smtplib);
    if (!swaks.empty())
        report("swaks --attach", swaks);
    return 0;
}
