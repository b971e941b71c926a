#pragma once
// The large clubs the benchmarks read: associations of 400 fictional members each.

#include <filesystem>

namespace bench {

inline constexpr int kMembersPerAssociation = 400;

// Writes "Leden.DB" (+ .MB, .PX) and "~Veren.db" (+ .px) in `directory` for `members` members
// (a multiple of 400, at most 1,000,000: association numbers have four digits). Most members
// are basisleden; each association has its three officers, and some members are donateurs,
// jeugdleden, marked for the list, or hold no status at all (so the selection drops them).
// About one in six has a memo; one in thirty a memo longer than its leader, stored in the .MB.
// Blocks are 4 KiB, as the engine makes them, unless the table needs more than a block number
// can count: then 8 KiB.
void writeBenchClub(const std::filesystem::path& directory, int members);

} // namespace bench
