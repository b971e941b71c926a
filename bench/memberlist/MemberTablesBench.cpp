// The address file and the member list of a large club, each job a fresh process as the
// yardsticks are: warm (the files in the page cache) and cold (after a pause, with the club's
// files dropped from the page cache), beside the floor of the job (reading its input and
// writing its output) and pxlib reading every record of the same table.
//   bench_member_tables DIRECTORY JOB-PROGRAM [--goals]
//     (a club written by bench_make_club; bench_member_job). With --goals the figures are judged
//     against the goals, which hold for a club of 100,000 members; larger clubs are measured only.

#include "bench/memberlist/Measure.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int kWarmRuns = 7;
constexpr int kColdRuns = 3;

struct Run {
    double seconds = 0;
    double peakBytes = 0;
    std::size_t count = 0;
    std::size_t bytes = 0;
};

// Runs the job program once with `arguments` and measures it from fork to exit.
Run runOnce(const std::string& program, const std::vector<std::string>& arguments)
{
    int channel[2];
    if (pipe(channel) != 0)
        throw std::runtime_error("cannot make a pipe");
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(program.c_str()));
    for (const std::string& argument : arguments)
        argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    std::fflush(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child < 0)
        throw std::runtime_error("cannot fork");
    if (child == 0) {
        dup2(channel[1], STDOUT_FILENO);
        close(channel[0]);
        close(channel[1]);
        execv(program.c_str(), argv.data());
        _exit(127);
    }
    close(channel[1]);
    std::string output;
    char buffer[256];
    for (ssize_t got; (got = read(channel[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, static_cast<std::size_t>(got));
    close(channel[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        throw std::runtime_error("the job " + arguments.front() + " failed");
    Run run;
    run.seconds = took.count();
    run.peakBytes = static_cast<double>(usage.ru_maxrss) * 1024.0;
    if (std::sscanf(output.c_str(), "%zu %zu", &run.count, &run.bytes) != 2)
        throw std::runtime_error("the job " + arguments.front() + " printed no figures");
    return run;
}

// Drops the club's files from the page cache (their pages are clean: nothing is lost) and lets
// the machine settle, so that the next run reads them from the disk.
void makeCold(const std::filesystem::path& club)
{
    for (const auto& entry : std::filesystem::directory_iterator(club)) {
        const int descriptor = open(entry.path().c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0)
            continue;
        fdatasync(descriptor);
        posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED);
        close(descriptor);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
}

struct Figures {
    Run warm;   // the best run; its peak memory the largest of the runs
    Run cold;
};

Figures measure(const std::string& program, const std::vector<std::string>& arguments, const std::filesystem::path& club)
{
    const auto keep = [](Run& best, const Run& run, bool first) {
        if (first || run.seconds < best.seconds) {
            const double peak = best.peakBytes;
            best = run;
            best.peakBytes = peak;
        }
        if (run.peakBytes > best.peakBytes)
            best.peakBytes = run.peakBytes;
    };
    Figures figures;
    runOnce(program, arguments);   // the files and the program into the page cache
    for (int run = 0; run < kWarmRuns; ++run)
        keep(figures.warm, runOnce(program, arguments), run == 0);
    for (int run = 0; run < kColdRuns; ++run) {
        makeCold(club);
        keep(figures.cold, runOnce(program, arguments), run == 0);
    }
    return figures;
}

std::string bothSeconds(const Figures& figures)
{
    return bench::seconds(figures.warm.seconds) + " " + bench::seconds(figures.cold.seconds);
}

std::string bothRatios(const Figures& ours, const Figures& theirs)
{
    return bench::ratio(ours.warm.seconds / theirs.warm.seconds) + " " + bench::ratio(ours.cold.seconds / theirs.cold.seconds);
}

std::string count(std::size_t value) { return std::to_string(value); }

// The verdict on a goal and the goal itself, or nothing where the figures are not judged.
std::string judged(bool withGoals, bool met, const std::string& limit)
{
    return withGoals ? std::string(bench::goal(met)) + " (" + limit + ")" : std::string();
}

} // namespace

int main(int argc, char** argv)
{
    const bool withGoals = argc == 4 && std::string(argv[3]) == "--goals";
    if (argc != 3 && !withGoals) {
        std::fprintf(stderr, "usage: %s DIRECTORY JOB-PROGRAM [--goals]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path club = argv[1];
    const std::string program = argv[2];
    const std::string dir = club.string();
    try {
        using namespace bench;
        const double tableBytes = fileBytes(club / "Leden.DB");

        const Figures address = measure(program, {"address", dir}, club);
        const Figures addressFloor = measure(program, {"floor-address", dir, count(address.warm.bytes)}, club);
        const Figures list = measure(program, {"list", dir}, club);
        const Figures listFloor = measure(program, {"floor-list", dir, count(list.warm.bytes)}, club);
        // pxlib finds a record by walking the blocks from the first, so its time grows with the
        // square of the table: at a million members one run would take minutes.
        const bool withPxlib = tableBytes < 50e6;
        const Figures pxlib = withPxlib ? measure(program, {"pxlib", dir}, club) : Figures{};

        row("table Leden.DB", megabytes(tableBytes));
        row("memo file Leden.MB", megabytes(fileBytes(club / "Leden.MB")));
        std::printf("  %-46s %14s   %s\n", "", "warm    cold", "");
        row("floor: read Leden.DB, write the address file", bothSeconds(addressFloor), megabytes(static_cast<double>(address.warm.bytes)));
        row("ours: address file (open, select, write)", bothSeconds(address), count(address.warm.count) + " addresses");
        const bool addressMet = address.warm.seconds <= 3 * addressFloor.warm.seconds && address.cold.seconds <= 3 * addressFloor.cold.seconds;
        row("ratio address file / floor", bothRatios(address, addressFloor), judged(withGoals, addressMet, "<= 3.00"));
        const double addressAbove = address.warm.peakBytes - addressFloor.warm.peakBytes;
        // The floor's peak is the program at rest: its libraries and a block to read into.
        const bool memoryMet = addressAbove <= static_cast<double>(address.warm.bytes) + 2e6;
        row("peak memory of the address file", megabytes(address.warm.peakBytes),
            megabytes(addressAbove) + " above the floor's " + megabytes(addressFloor.warm.peakBytes) + " = "
                + ratio(addressAbove / static_cast<double>(address.warm.bytes)) + " x the output"
                + (withGoals ? "; " : "") + judged(withGoals, memoryMet, "<= output + 2 MB"));
        row("floor: read the tables and memos, list in memory", bothSeconds(listFloor), megabytes(static_cast<double>(list.warm.bytes)));
        row("ours: member list, all 18 columns", bothSeconds(list), count(list.warm.count) + " lines");
        row("ratio member list / floor", bothRatios(list, listFloor));
        const bool listMet = list.warm.seconds <= 1.5 * address.warm.seconds && list.cold.seconds <= 1.5 * address.cold.seconds;
        row("ratio member list / address file", bothRatios(list, address), judged(withGoals, listMet, "<= 1.50"));
        const double listAbove = list.warm.peakBytes - listFloor.warm.peakBytes;
        row("peak memory of the member list", megabytes(list.warm.peakBytes),
            megabytes(listAbove) + " above the floor's " + megabytes(listFloor.warm.peakBytes) + " (which holds the list)");
        if (withPxlib)
            row("pxlib: PX_get_record for every record", bothSeconds(pxlib), "ours / pxlib " + bothRatios(address, pxlib));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
