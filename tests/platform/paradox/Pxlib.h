#pragma once
// Reading a table with pxlib, the independent reader of the tests. Never for tables with an .MB:
// the packaged pxlib aborts when it opens one.

#include <filesystem>
#include <string>
#include <vector>

namespace paradox_test {

struct PxlibCell {
    bool isNull = true;
    std::string text;      // alpha and bytes as stored (the table's code page)
    long integer = 0;      // short, long, autoincrement, logical, date, time
    double number = 0;     // number, currency, timestamp
};

struct PxlibTable {
    int fileVersion = 0;
    int records = 0;
    int keyFields = 0;
    int codePage = 0;
    std::vector<std::string> fieldNames;
    std::vector<std::vector<PxlibCell>> rows;
    std::vector<std::string> errors;   // what pxlib reported while reading
};

// Throws std::runtime_error with pxlib's messages when it cannot open the file.
PxlibTable readWithPxlib(const std::filesystem::path& file);

// pxlib's own check of a primary index against its table: the errors it reports (none = accepted).
std::vector<std::string> pxlibIndexErrors(const std::filesystem::path& dbFile, const std::filesystem::path& pxFile);

} // namespace paradox_test
