// Sends one message with this client, with curl (the same message as this client sends it,
// stored once, with --upload-file), with swaks (the same stored message as its DATA) and with
// Python's smtplib (the same MIME message built by its email package), each in a fresh process,
// and prints the wall time and peak memory (maximum resident set) of each, with the ratio to
// curl. The servers: a fast sink of the bench's own (fast_sink.py, 256 KB a read) and aiosmtpd
// (tests/support/smtp/aiosmtpd_server.py --sink), both on 127.0.0.1.
//
//   smtp_bench [--sizes 0,1,20,100] [--runs N] [--servers fast,aiosmtpd]
//   smtp_bench --send PORT FILE        (the child that sends with this client; "-": no file,
//                                       an empty message)
//
// A size is the attachment's size in MB; 0 is the empty message: the header lines, no body.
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
#include <sstream>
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
    if (file == "-")
        return;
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

// A server process that prints "PORT <n>" once it listens and ends when its input closes.
struct Server {
    QProcess process;
    std::string port;
    explicit Server(const QStringList& arguments)
    {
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

QStringList aiosmtpdArguments(const std::string& directory, bool sink)
{
    QStringList arguments{QString::fromStdString((kSource / "tests/support/smtp/aiosmtpd_server.py").string()), "--dir",
                          QString::fromStdString(directory)};
    if (sink)
        arguments << "--sink";
    return arguments;
}

QStringList fastSinkArguments() { return {QString::fromStdString((kSource / "bench/smtp/fast_sink.py").string())}; }

struct Summary {
    double median = 0;
    double best = 0;
    long peakKilobytes = 0;
    bool ok = true;
};

Summary summarise(std::vector<Measurement> runs)
{
    std::sort(runs.begin(), runs.end(), [](const auto& a, const auto& b) { return a.seconds < b.seconds; });
    Summary summary{runs[runs.size() / 2].seconds, runs.front().seconds, 0, true};
    for (const auto& run : runs) {
        summary.peakKilobytes = std::max(summary.peakKilobytes, run.peakKilobytes);
        summary.ok = summary.ok && run.status == 0;
    }
    return summary;
}

void report(const std::string& name, const Summary& summary, const Summary& curl)
{
    std::printf("  %-22s %8.3f s  best %7.3f s  peak %6.1f MB  %5.2fx curl%s\n", name.c_str(), summary.median, summary.best,
                summary.peakKilobytes / 1024.0, summary.median / curl.median, summary.ok ? "" : "  FAILED");
}

std::vector<std::string> splitCommas(const std::string& text)
{
    std::vector<std::string> words;
    std::stringstream in(text);
    for (std::string word; std::getline(in, word, ',');)
        if (!word.empty())
            words.push_back(word);
    return words;
}

void writeRandomFile(const std::string& file, std::size_t megabytes)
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

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::string(argv[1]) == "--send")
        return sendWithThisClient(argc, argv);
    std::vector<std::string> sizes = {"0", "1", "20", "100"};
    std::vector<std::string> servers = {"fast", "aiosmtpd"};
    int runs = 5;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--sizes")
            sizes = splitCommas(argv[i + 1]);
        else if (option == "--servers")
            servers = splitCommas(argv[i + 1]);
        else if (option == "--runs")
            runs = std::max(1, std::stoi(argv[i + 1]));
    }
    QCoreApplication app(argc, argv);
    QTemporaryDir work;
    const std::string dir = work.path().toStdString();
    const std::string self = std::filesystem::canonical("/proc/self/exe").string();
    const bool haveSwaks = std::system("command -v swaks > /dev/null 2>&1") == 0;
    if (!haveSwaks)
        std::printf("(swaks is not installed: scripts/install-deps installs it)\n");

    for (const std::string& size : sizes) {
        const std::size_t megabytes = std::stoul(size);
        const std::string file = megabytes == 0 ? std::string("-") : dir + "/D" + size + ".zip";
        if (megabytes > 0)
            writeRandomFile(file, megabytes);

        // The message exactly as this client sends it, stored once, is what curl and swaks send.
        const std::string stored = dir + "/stored-" + size;
        std::filesystem::create_directories(stored);
        {
            Server storing(aiosmtpdArguments(stored, false));
            if (measure({self, "--send", storing.port, file}).status != 0) {
                std::cerr << "this client could not send the message\n";
                return 1;
            }
        }
        const std::string encoded = stored + "/0001.eml";

        for (const std::string& kind : servers) {
            Server server(kind == "fast" ? fastSinkArguments() : aiosmtpdArguments(dir, true));
            const std::string url = "smtp://127.0.0.1:" + server.port;
            std::vector<Measurement> ours, curl, swaks, smtplib;
            for (int run = 0; run < runs; ++run) {
                ours.push_back(measure({self, "--send", server.port, file}));
                curl.push_back(measure({"curl", "-s", url, "--mail-from", "club@example.com", "--mail-rcpt", "first@centre.test",
                                        "--mail-rcpt", "second@centre.test", "--upload-file", encoded}));
                if (haveSwaks)
                    swaks.push_back(measure({"swaks", "--silent", "2", "--server", "127.0.0.1", "--port", server.port, "--helo",
                                             "pigeon-club", "--from", "club@example.com", "--to",
                                             "first@centre.test,second@centre.test", "--data", "@" + encoded}));
                std::vector<std::string> python = {kPython, (kSource / "bench/smtp/smtplib_send.py").string(), server.port};
                if (megabytes > 0)
                    python.push_back(file);
                smtplib.push_back(measure(python));
            }
            std::printf("%s (%.1f MB as sent), %s on 127.0.0.1, %d runs each, median:\n",
                        megabytes == 0 ? "empty message" : (size + " MB attachment").c_str(),
                        std::filesystem::file_size(encoded) / 1048576.0,
                        kind == "fast" ? "fast sink (256 KB reads)" : "aiosmtpd sink", runs);
            const Summary curlSummary = summarise(curl);
            report("SmtpProt (TSmtpCli)", summarise(ours), curlSummary);
            report("curl --upload-file", curlSummary, curlSummary);
            if (haveSwaks)
                report("swaks --data", summarise(swaks), curlSummary);
            report("Python smtplib", summarise(smtplib), curlSummary);
            std::fflush(stdout);
        }
        std::filesystem::remove_all(stored);
        if (megabytes > 0)
            std::filesystem::remove(file);
    }
    return 0;
}
