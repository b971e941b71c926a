#pragma once
// The member list: a fixed-width text with one row per selected member in the columns the user
// ticked, grouped per association with a heading and the column heads when asked to.

#include "memberlist/MemberSelection.h"
#include "platform/text/StringList.h"

#include <array>
#include <string>

namespace memberlist {

inline constexpr int kColumnCount = 18;

// The columns in the order in which they stand in a row. `item` is the entry of the column
// choice that switches the column on: "Fax" (item 11) comes before "Mobiel" (item 10).
struct Column {
    int item;
    const char* head;
    int width;
};
extern const std::array<Column, kColumnCount> kColumns;

// The line between two associations; a printed list starts a new page at it.
inline constexpr const char* kSeparatorLine =
    "+---------------------------------------------------------------------------------------------------------";

struct MemberListOptions {
    std::array<bool, kColumnCount> itemChecked{};   // by item of the column choice
    bool splitPerAssociation = true;
};

// "DDMMSSt" becomes "DD:MM:SS,t"; a shorter text as far as it reaches; an empty one 10 blanks.
std::string FormatteerCoordinaat(std::string_view coordinate);

// The line of column heads; empty when no column is ticked.
std::string columnHeadLine(const MemberListOptions& options);
// "Vereniging: " and the number, followed by the association's name, place and organisation
// when the association table holds the number.
std::string associationHeading(const std::string& number, AssociationTable& associations);

// Fills `lines` (cleared first) with the member list of the selected members.
void buildMemberList(const SelectionCriteria& criteria, const MemberListOptions& options, MemberTable& members,
                     AssociationTable& associations, platform::StringList& lines);

} // namespace memberlist
