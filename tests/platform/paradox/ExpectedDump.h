#pragma once
// The expected content of a sample table, as the dumps in tests/fixtures/paradox/expected/ state
// it: header summary, field list and every row.

#include <filesystem>
#include <string>
#include <vector>

namespace paradox_test {

struct ExpectedField {
    std::string name;
    char letter;    // the type letter: A D S I $ N L M B F O G T @ + # Y
    int size;
    bool key;
};

// One cell as the dump writes it.
struct ExpectedCell {
    enum class Kind { Null, Text, Bytes, Token } kind = Kind::Null;
    std::string text;       // Text: Windows-1252; Token: as written (numbers, dates, booleans)
    std::size_t size = 0;   // Bytes
    std::string md5;        // Bytes, lower-case hex
};

struct ExpectedDump {
    std::filesystem::path table;      // relative to tests/fixtures/paradox/
    int fileVersion = 0;
    int codePage = 0;                 // 437 where the header has none
    bool encrypted = false;
    std::size_t records = 0;
    std::vector<ExpectedField> fields;
    std::vector<std::vector<ExpectedCell>> rows;
};

// Parses a dump; throws std::runtime_error naming the line it cannot read.
ExpectedDump readExpectedDump(const std::filesystem::path& file);

std::string md5Hex(const std::string& bytes);

} // namespace paradox_test
