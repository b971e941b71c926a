#pragma once
// Member and association tables for the tests, written as real Paradox files.

#include "tools/member_tables/MemberTableWriter.h"

namespace memberlist_testing {

using tools::members::Association;
using tools::members::Member;
using tools::members::TableOptions;
using tools::members::writeAssociationTable;
using tools::members::writeMemberTable;

// A member with the given numbers and name, an address, and Basislid set.
Member basicMember(std::string vernr, std::string lidnr, std::string naam);

} // namespace memberlist_testing
