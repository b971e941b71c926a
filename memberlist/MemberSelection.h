#pragma once
// Which members the outputs hold: all associations or one, and only members with at least one
// of the ticked functions or the print mark.

#include "memberlist/MemberTables.h"

#include <functional>
#include <string>

namespace memberlist {

// What the main window's selection controls say.
struct SelectionCriteria {
    bool oneAssociation = false;      // "Vereniging" chosen rather than "Alle"
    std::string associationNumber;    // compared exactly with Vernr
    bool voorzitter = true;
    bool secretaris = true;
    bool penningmeester = true;
    bool vluchtpenningmeester = true;
    bool basislid = true;
    bool donateur = true;
    bool overig = true;
    bool gemarkeerd = true;           // "Voor afdrukken gemarkeerd": the field OpLedenlijst
};

// True when the member on the current row of the table passes the criteria. The association
// number is compared character by character, nothing trimmed; a flag is read only when its box
// is ticked.
bool LidGeselecteerd(const SelectionCriteria& criteria, const MemberTable& members);

// Walks the member table from its first row to its end in key order and calls `visit` for each
// selected member, with the table on that member's row. Errors of the table go to the caller.
void walkSelection(const SelectionCriteria& criteria, MemberTable& members, const std::function<void()>& visit);

} // namespace memberlist
