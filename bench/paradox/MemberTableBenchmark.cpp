// Writes a member table of 100,000 rows (31 fields, 322-byte records, memos partly in the .MB),
// then times, each in a process of its own so that peak memory is its own:
//   read   our reader: open, then per row the ~10 fields a member list uses
//   pxlib  pxlib's read of every record (no .MB: pxlib aborts on one)
// Usage: bench_paradox_read [rows [keep]]     all steps in a temporary directory (keep: only write it)
//        bench_paradox_read read|pxlib DIR    one step on DIR/Leden.DB

#include "platform/paradox/Table.h"
#include "tools/paradox_writer/TableWriter.h"

extern "C" {
#include <paradox.h>
}

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

// Passed to posix_spawn so that each step inherits this process's environment.
extern char** environ;

using platform::paradox::FieldType;
using platform::paradox::Table;
using tools::paradox::Cell;
using tools::paradox::Column;

namespace {

using Clock = std::chrono::steady_clock;

double secondsSince(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// The peak resident size of this process since its exec (VmHWM; ru_maxrss would include the
// parent's memory from before the exec).
long peakKiB()
{
    // Returns -1 when the status file cannot be opened or has no VmHWM line.
    std::FILE* status = std::fopen("/proc/self/status", "r");
    if (status == nullptr)
        return -1;
    char line[256];
    long kib = -1;
    while (std::fgets(line, sizeof line, status) != nullptr) {
        // The literal "VmHWM:" in the format makes every other line fail to match, leaving kib
        // unchanged.
        if (std::sscanf(line, "VmHWM: %ld kB", &kib) == 1)
            break;
    }
    std::fclose(status);
    return kib;
}

// Error handler given to PX_new3 that does nothing with pxlib's messages.
void ignorePxlibMessage(pxdoc_t*, int, const char*, void*) {}

// Thirty-one columns in record order; readWithOurReader reads fields by their index here, so 0 to
// 5 are Vernr to Plaats, 21 OpLedenlijst, 22 Aantekeningen and 23 to 25 the first three officers.
const std::vector<Column> memberColumns = {
    {"Vernr", FieldType::Alpha, 4},       {"Lidnr", FieldType::Alpha, 4},        {"Naam", FieldType::Alpha, 20},
    {"Adres", FieldType::Alpha, 30},      {"Postcode", FieldType::Alpha, 7},     {"Plaats", FieldType::Alpha, 22},
    {"XCoord", FieldType::Alpha, 6},      {"YCoord", FieldType::Alpha, 6},       {"Latitude", FieldType::Alpha, 7},
    {"Longitude", FieldType::Alpha, 7},   {"A_Groep", FieldType::Logical, 1},    {"B_Groep", FieldType::Logical, 1},
    {"C_Groep", FieldType::Logical, 1},   {"Jeugdlid", FieldType::Logical, 1},   {"NietOpZondag", FieldType::Logical, 1},
    {"Telefoon1", FieldType::Alpha, 20},  {"Telefoon2", FieldType::Alpha, 20},   {"Fax", FieldType::Alpha, 20},
    {"Mobiel", FieldType::Alpha, 20},     {"Email", FieldType::Alpha, 50},       {"Rekeningnr", FieldType::Alpha, 15},
    {"OpLedenlijst", FieldType::Logical, 1}, {"Aantekeningen", FieldType::Memo, 50}, {"Voorzitter", FieldType::Logical, 1},
    {"Secretaris", FieldType::Logical, 1}, {"Penningmeester", FieldType::Logical, 1}, {"Vluchtpenningmeester", FieldType::Logical, 1},
    {"Overig", FieldType::Logical, 1},    {"Basislid", FieldType::Logical, 1},   {"Jeugdlid2", FieldType::Logical, 1},
    {"Donateur", FieldType::Logical, 1},
};

// Each row must hold one cell per column of memberColumns, in the same order. Vernr is 100 + i /
// 1000, so row 2345 gets "0102" and Lidnr "0345".
std::vector<std::vector<Cell>> memberRows(int count)
{
    std::vector<std::vector<Cell>> rows;
    rows.reserve(static_cast<std::size_t>(count));
    char buffer[64];
    for (int i = 0; i < count; ++i) {
        std::vector<Cell> row;
        row.reserve(memberColumns.size());
        std::snprintf(buffer, sizeof buffer, "%04d", 100 + i / 1000);
        row.emplace_back(std::string(buffer));
        std::snprintf(buffer, sizeof buffer, "%04d", i % 1000);
        row.emplace_back(std::string(buffer));
        row.emplace_back("Lid nummer " + std::to_string(i));
        row.emplace_back("Duivenstraat " + std::to_string(i % 300 + 1));
        row.emplace_back(std::string("1234 AB"));
        row.emplace_back(std::string("Apeldoorn"));
        row.emplace_back(std::string("123456"));
        row.emplace_back(std::string("654321"));
        row.emplace_back(std::string("52.2112"));
        row.emplace_back(std::string("5.9699"));
        // The five logicals A_Groep to NietOpZondag; row 1 has only C_Groep (b = 2) set.
        for (int b = 0; b < 5; ++b)
            row.emplace_back((i + b) % 3 == 0);
        row.emplace_back(std::string("055-1234567"));
        // Empty cells for Telefoon2 and Fax.
        row.emplace_back(std::monostate{});
        row.emplace_back(std::monostate{});
        row.emplace_back(std::string("06-12345678"));
        row.emplace_back("lid" + std::to_string(i) + "@example.nl");
        row.emplace_back(std::string("NL00BANK0123456"));
        row.emplace_back(i % 7 != 0);
        // One row in ten gets a short memo and one in ten a memo of 120 characters, more than the
        // column's 50; the rest have none.
        switch (i % 10) {
        case 0: row.emplace_back("Betaalt contant, " + std::to_string(i)); break;
        case 1: row.emplace_back(std::string(120, 'x')); break;
        default: row.emplace_back(std::monostate{}); break;
        }
        // The eight logicals Voorzitter to Donateur, each true where (i + b) is a multiple of 5.
        for (int b = 0; b < 8; ++b)
            row.emplace_back((i + b) % 5 == 0);
        rows.push_back(std::move(row));
    }
    return rows;
}

int readWithOurReader(const std::filesystem::path& file)
{
    const auto start = Clock::now();
    const Table table = Table::open(file);
    const double opened = secondsSince(start);
    // Seven text fields (including the memo) and four logicals make the 11 fields the report
    // names.
    const int textFields[] = {0, 1, 2, 3, 4, 5, 22};
    const int logicalFields[] = {21, 23, 24, 25};
    std::size_t bytes = 0;
    std::size_t ticked = 0;
    // The sums of text bytes and ticks are printed, so every value read ends up in the output.
    for (std::size_t record = 0; record < table.recordCount(); ++record) {
        for (int field : textFields)
            bytes += table.text(record, field).size();
        for (int field : logicalFields)
            ticked += table.logical(record, field) ? 1 : 0;
    }
    const double total = secondsSince(start);
    std::printf("our reader: open %.4f s, open + 11 fields of %zu rows %.4f s, peak %ld KiB (%zu text bytes, %zu ticks)\n", opened,
                table.recordCount(), total, peakKiB(), bytes, ticked);
    return 0;
}

int readWithPxlib(const std::filesystem::path& file)
{
    const auto start = Clock::now();
    // pxlib is booted before its document is made.
    PX_boot();
    // Without its .MB pxlib reports every memo stored there; the messages would only cost time.
    pxdoc_t* doc = PX_new3(ignorePxlibMessage, nullptr, nullptr, nullptr, nullptr);
    if (PX_open_file(doc, file.c_str()) < 0) {
        std::fprintf(stderr, "pxlib cannot open %s\n", file.c_str());
        return 1;
    }
    const int records = PX_get_num_records(doc);
    const int fields = PX_get_num_fields(doc);
    for (int record = 0; record < records; ++record) {
        // Each record comes back as an allocated array; every value, its string for alpha and memo
        // fields, and the array itself are returned to pxlib's own free.
        pxval_t** values = PX_retrieve_record(doc, record);
        for (int field = 0; field < fields; ++field) {
            if ((values[field]->type == pxfAlpha || values[field]->type == pxfMemoBLOb) && values[field]->value.str.val != nullptr)
                doc->free(doc, values[field]->value.str.val);
            doc->free(doc, values[field]);
        }
        doc->free(doc, values);
    }
    PX_close(doc);
    PX_delete(doc);
    std::printf("pxlib: every record of %d rows %.4f s, peak %ld KiB\n", records, secondsSince(start), peakKiB());
    return 0;
}

// Starts this same program through /proc/self/exe with the step and the directory, so the step
// runs as a fresh process with its own peak memory; returns its exit code, or 1 when it cannot
// start or does not end normally.
int runStep(const char* self, const char* step, const std::filesystem::path& dir)
{
    const std::string directory = dir.string();
    char* argv[] = {const_cast<char*>(self), const_cast<char*>(step), const_cast<char*>(directory.c_str()), nullptr};
    pid_t child = 0;
    if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, argv, environ) != 0)
        return 1;
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

} // namespace

int main(int argc, char** argv)
{
    // Step mode, as started by runStep: one reader on DIR/Leden.DB.
    if (argc == 3 && (std::string(argv[1]) == "read" || std::string(argv[1]) == "pxlib")) {
        const std::filesystem::path file = std::filesystem::path(argv[2]) / "Leden.DB";
        return std::string(argv[1]) == "pxlib" ? readWithPxlib(file) : readWithOurReader(file);
    }
    const int rows = argc > 1 ? std::atoi(argv[1]) : 100000;
    // mkdtemp replaces the X's in place, and the path is then taken from the array.
    char pattern[] = "/tmp/bench-paradox-XXXXXX";
    if (mkdtemp(pattern) == nullptr)
        return 1;
    const std::filesystem::path dir = pattern;
    const auto cells = memberRows(rows);
    // The timing covers only the writer, not building the rows.
    const auto start = Clock::now();
    tools::paradox::writeTable(dir / "Leden.DB", memberColumns, 2, cells, {12, 1252, 4});
    std::printf("writer: %d rows in %.3f s; Leden.DB %ju bytes, Leden.MB %ju bytes\n", rows, secondsSince(start),
                static_cast<std::uintmax_t>(std::filesystem::file_size(dir / "Leden.DB")),
                static_cast<std::uintmax_t>(std::filesystem::file_size(dir / "Leden.MB")));
    std::fflush(stdout);
    // Any second argument keeps the written table and skips the reads.
    if (argc > 2) {
        std::printf("kept in %s\n", dir.c_str());
        return 0;
    }
    int failed = 0;
    // Three rounds that alternate the two readers; the exit codes are ORed, so any failed step
    // makes the program's result nonzero.
    for (int run = 0; run < 3; ++run) {
        failed |= runStep(argv[0], "read", dir);
        failed |= runStep(argv[0], "pxlib", dir);
    }
    // The directory is removed even when a step failed.
    std::filesystem::remove_all(dir);
    return failed;
}
