/*
 * Builds a member with the given numbers and name, a fixed address, postcode and place, and
 * `Basislid` set.
 */
#include "tests/memberlist/MemberTableFixture.h"

namespace memberlist_testing {

Member basicMember(std::string vernr, std::string lidnr, std::string naam)
{
    Member m;
    m.Vernr = std::move(vernr);
    m.Lidnr = std::move(lidnr);
    m.Naam = std::move(naam);
    m.Adres = "Kerkstraat 1";
    m.Postcode = "1234AB";
    m.Plaats = "Ergenshuizen";
    m.Basislid = true;
    return m;
}

} // namespace memberlist_testing
