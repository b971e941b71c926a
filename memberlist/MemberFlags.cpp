/*
 * Reads a member's logical flags straight from the table's row bytes. MemberFlagReader finds each
 * flag's byte offset once, read copies the bytes of the current row, and MemberFlags turns each
 * byte into true or false. A byte it cannot decide, such as kAskTheField, is read through the
 * field instead.
 */
#include "memberlist/MemberFlags.h"

namespace memberlist {

namespace {
// A byte no logical field holds: the flag is then read through its field.
constexpr unsigned char kAskTheField = 0x01;
} // namespace

const platform::db::Field& flagField(const MemberTable& m, MemberFlag flag)
{
    switch (flag) {
    case MemberFlag::Voorzitter: return m.tbLedenVoorzitter;
    case MemberFlag::Secretaris: return m.tbLedenSecretaris;
    case MemberFlag::Penningmeester: return m.tbLedenPenningmeester;
    case MemberFlag::Vluchtpenningmeester: return m.tbLedenVluchtpenningmeester;
    case MemberFlag::Overig: return m.tbLedenOverig;
    case MemberFlag::Basislid: return m.tbLedenBasislid;
    case MemberFlag::Jeugdlid2: return m.tbLedenJeugdlid2;
    case MemberFlag::Donateur: return m.tbLedenDonateur;
    case MemberFlag::A_Groep: return m.tbLedenA_Groep;
    case MemberFlag::B_Groep: return m.tbLedenB_Groep;
    case MemberFlag::C_Groep: return m.tbLedenC_Groep;
    case MemberFlag::Jeugdlid: return m.tbLedenJeugdlid;
    case MemberFlag::NietOpZondag: return m.tbLedenNietOpZondag;
    case MemberFlag::OpLedenlijst: return m.tbLedenOpLedenlijst;
    }
    // Reached only for a value outside the enumeration.
    return m.tbLedenOpLedenlijst;
}

MemberFlagReader::MemberFlagReader(const MemberTable& members) : members_(members)
{
    // With the table closed every offset stays -1, so every flag is asked of its field.
    const bool open = members.tbLeden.active();
    for (std::size_t i = 0; i < kMemberFlagCount; ++i) {
        offsets_[i] = -1;
        if (!open)
            continue;
        const platform::paradox::FieldStorage& storage = flagField(members, static_cast<MemberFlag>(i)).storage();
        // Only logical fields are read raw; a field of another type keeps -1.
        if (storage.type == platform::paradox::FieldType::Logical)
            offsets_[i] = storage.offset;
    }
}

MemberFlags MemberFlagReader::read() const
{
    MemberFlags flags(members_);
    const unsigned char* row = members_.tbLeden.rowBytes();
    for (std::size_t i = 0; i < kMemberFlagCount; ++i)
        flags.bytes_[i] = row != nullptr && offsets_[i] >= 0 ? row[offsets_[i]] : kAskTheField;
    return flags;
}

bool MemberFlags::askField(MemberFlag flag) const
{
    // The field is read on the table's current row at the moment of the call, so it must still be
    // the member's row.
    return flagField(members_, flag).asBoolean();
}

} // namespace memberlist
