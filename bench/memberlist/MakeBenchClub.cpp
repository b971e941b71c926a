// Writes the benchmarks' large club into the directory given, once: a separate program, so that
// the memory of writing it does not count in the figures of reading it.

#include "bench/memberlist/BenchClub.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        bench::writeBenchClub(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
