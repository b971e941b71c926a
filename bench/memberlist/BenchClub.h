#pragma once
// The large club the benchmarks read: 250 associations of 400 fictional members each.

#include <filesystem>

namespace bench {

inline constexpr int kAssociations = 250;
inline constexpr int kMembersPerAssociation = 400;

// Writes "Leden.DB" (+ .MB, .PX) and "~Veren.db" (+ .px) in `directory`. Most members are
// basisleden; each association has its three officers, and some members are donateurs,
// jeugdleden, marked for the list, or hold no status at all (so the selection drops them).
// About one in six has a memo; one in thirty a memo longer than its leader, stored in the .MB.
void writeBenchClub(const std::filesystem::path& directory);

} // namespace bench
