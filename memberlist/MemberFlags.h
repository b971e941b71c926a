#pragma once
// The logical fields of one member, taken from the member's stored row at once: the selection
// and the list's status columns then ask for them without reading the table again.

#include "memberlist/MemberTables.h"

#include <array>
#include <cstddef>

namespace memberlist {

enum class MemberFlag : std::size_t {
    Voorzitter, Secretaris, Penningmeester, Vluchtpenningmeester, Overig, Basislid, Jeugdlid2, Donateur,
    A_Groep, B_Groep, C_Groep, Jeugdlid, NietOpZondag, OpLedenlijst,
};
inline constexpr std::size_t kMemberFlagCount = 14;

class MemberFlags;

// Where the flags lie in the member table's rows, found once for a walk over the open table.
class MemberFlagReader {
public:
    explicit MemberFlagReader(const MemberTable& members);
    // The flags of the member on the current row.
    MemberFlags read() const;

private:
    friend class MemberFlags;
    const MemberTable& members_;
    std::array<int, kMemberFlagCount> offsets_{};   // -1: the field itself is asked (not logical, table closed)
};

class MemberFlags {
public:
    // The flag as Field::asBoolean gives it: NULL reads as false. Whatever asBoolean reports (an
    // impossible value, a field of another type, no current row) it reports here, and only when
    // the flag is asked for, as a field read would.
    bool operator[](MemberFlag flag) const
    {
        const unsigned char byte = bytes_[static_cast<std::size_t>(flag)];
        if (byte == 0x81)
            return true;
        if (byte == 0x80 || byte == 0)
            return false;
        return askField(flag);
    }

private:
    friend class MemberFlagReader;
    explicit MemberFlags(const MemberTable& members) : members_(members) {}
    bool askField(MemberFlag flag) const;

    const MemberTable& members_;
    std::array<unsigned char, kMemberFlagCount> bytes_{};
};

// The field that holds `flag`.
const platform::db::Field& flagField(const MemberTable& members, MemberFlag flag);

} // namespace memberlist
