#pragma once
// Fictional members with Dutch-looking names, streets and places, the same for the same seed:
// the demo club and the benchmarks' large tables are made of them.

#include "tools/member_tables/MemberTableWriter.h"

#include <cstdint>
#include <string>

namespace tools::members {

// A member or association number as the club writes it: four digits, "0007".
std::string fourDigits(int number);

class FictionalMembers {
public:
    explicit FictionalMembers(std::uint32_t seed = 20240611u) : state_(seed == 0 ? 1u : seed) {}

    // A basislid of association `vernr` with number `lidnr`: name, street address, postcode
    // (mostly "1234AB", now and then "1234 AB"), place, coordinates, phone numbers, e-mail,
    // account number and group letters. No memo and no other status flag.
    Member member(const std::string& vernr, const std::string& lidnr);

    // A fictional place name, e.g. "Haverwoude".
    std::string place();
    // A whole number in [0, bound), for choices of the caller's own.
    unsigned below(unsigned bound);

private:
    std::string street();
    std::string postcode();
    std::string coordinate(unsigned firstDegree, unsigned degrees);
    std::string digits(int count);

    std::uint32_t state_;
};

} // namespace tools::members
