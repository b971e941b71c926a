// Writes the benchmarks' large club into the directory given, once: a separate program, so that
// the memory of writing it does not count in the figures of reading it.
//   bench_make_club DIRECTORY [MEMBERS]      (default 100,000 members)

#include "bench/memberlist/BenchClub.h"

#include <cstdio>
#include <cstdlib>
#include <exception>

int main(int argc, char** argv)
{
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: %s DIRECTORY [MEMBERS]\n", argv[0]);
        return 2;
    }
    const int members = argc == 3 ? std::atoi(argv[2]) : 100000;
    if (members < bench::kMembersPerAssociation || members > 1000000 || members % bench::kMembersPerAssociation != 0) {
        std::fprintf(stderr, "%s: MEMBERS must be a multiple of 400 up to 1000000\n", argv[0]);
        return 2;
    }
    try {
        std::filesystem::create_directories(argv[1]);
        bench::writeBenchClub(argv[1], members);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
