#pragma once
// Figures for the benchmarks: best wall-clock times, peak memory, file sizes, and the rows of
// the table the run script prints.

#include <chrono>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <stdexcept>
#include <string>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace bench {

// The shortest of `runs` wall-clock times of `work`, in seconds: the run least disturbed by the
// rest of the machine.
template <typename Work>
double bestSeconds(int runs, Work&& work)
{
    double best = 0;
    for (int run = 0; run < runs; ++run) {
        const auto start = std::chrono::steady_clock::now();
        work();
        const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
        if (run == 0 || took.count() < best)
            best = took.count();
    }
    return best;
}

// The process's peak resident set size so far, in bytes.
inline double peakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024.0;
}

struct Figures {
    double seconds = 0;      // the best run
    double peakBytes = 0;    // the largest peak resident set of a run's process
    double count = 0;        // what the work returned (records, lines), for the table
};

// Runs `work` (returning a count) `runs` times, each in a fresh process forked from this small
// one. Every run then starts from the memory a program starts with: none is served by memory an
// earlier run freed, which would flatter whichever measurement came later. Throws
// std::runtime_error when a run fails (its message is on stderr).
template <typename Work>
Figures bestInFreshProcesses(int runs, Work&& work)
{
    Figures figures;
    for (int run = 0; run < runs; ++run) {
        int channel[2];
        if (pipe(channel) != 0)
            throw std::runtime_error("cannot make a pipe");
        std::fflush(nullptr);
        const pid_t child = fork();
        if (child < 0)
            throw std::runtime_error("cannot fork");
        if (child == 0) {
            close(channel[0]);
            Figures mine;
            try {
                const auto start = std::chrono::steady_clock::now();
                mine.count = static_cast<double>(work());
                const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
                mine.seconds = took.count();
                mine.peakBytes = peakResidentBytes();
            } catch (const std::exception& error) {
                std::fprintf(stderr, "%s\n", error.what());
                _exit(1);
            }
            const bool sent = write(channel[1], &mine, sizeof mine) == static_cast<ssize_t>(sizeof mine);
            _exit(sent ? 0 : 1);
        }
        close(channel[1]);
        Figures theirs;
        const bool received = read(channel[0], &theirs, sizeof theirs) == static_cast<ssize_t>(sizeof theirs);
        close(channel[0]);
        int status = 0;
        waitpid(child, &status, 0);
        if (!received || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
            throw std::runtime_error("a measured run failed");
        if (run == 0 || theirs.seconds < figures.seconds)
            figures.seconds = theirs.seconds;
        if (theirs.peakBytes > figures.peakBytes)
            figures.peakBytes = theirs.peakBytes;
        figures.count = theirs.count;
    }
    return figures;
}

inline double fileBytes(const std::filesystem::path& file)
{
    return static_cast<double>(std::filesystem::file_size(file));
}

// One row of the figures table: what was measured, the figure, and a remark (a goal, a count).
inline void row(const std::string& what, const std::string& figure, const std::string& remark = "")
{
    std::printf("  %-46s %14s   %s\n", what.c_str(), figure.c_str(), remark.c_str());
    std::fflush(stdout);
}

inline std::string seconds(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.3f s", value);
    return text;
}

inline std::string megabytes(double bytes)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.1f MB", bytes / 1e6);
    return text;
}

inline std::string ratio(double value)
{
    char text[32];
    std::snprintf(text, sizeof text, "%.2f", value);
    return text;
}

inline const char* goal(bool met)
{
    return met ? "goal met" : "GOAL MISSED";
}

} // namespace bench
