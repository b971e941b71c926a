#pragma once
// Figures for the benchmarks: best wall-clock times, peak memory, file sizes, and the rows of
// the table the run script prints.

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>

#include <sys/resource.h>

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
