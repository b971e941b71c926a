// Writes the demo club's member table "Leden.DB" (+ .MB, .PX) and association table "~Veren.db"
// (+ .px) into the directory given: some 40 fictional members in three associations, the same on
// every run.
//   make-demo-club DIRECTORY

#include "tools/member_tables/FictionalMembers.h"

#include <array>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <filesystem>
#include <string>
#include <vector>

namespace {

using tools::members::Association;
using tools::members::Member;
using tools::members::fourDigits;

struct Town {
    const char* name;
    int postcodeFrom;   // the first four digits of the town's postcodes
};

struct DemoAssociation {
    const char* number;
    int members;
    std::array<Town, 3> towns;   // members live in and around the association's town, the first
};

constexpr std::array kAssociations{
    DemoAssociation{"0412", 15, {{{"Haverwoude", 7941}, {"Lindeveen", 7944}, {"Broekhorst", 7948}}}},
    DemoAssociation{"0413", 14, {{{"Molendrecht", 8331}, {"Zandwijk", 8334}, {"Klaverloo", 8336}}}},
    DemoAssociation{"0415", 11, {{{"Ganzezijl", 9204}, {"Heidekerk", 9206}, {"Oosterdam", 9207}}}},
};

// A member of the association with number `lidnr` (from 1), as FictionalMembers makes one, living
// in one of the association's towns.
Member demoMember(const DemoAssociation& association, int lidnr, tools::members::FictionalMembers& random)
{
    Member m = random.member(association.number, fourDigits(lidnr));
    const Town& town = association.towns[random.below(2) == 0 ? 0 : random.below(3)];
    m.Plaats = town.name;
    const std::string letters = m.Postcode->substr(m.Postcode->size() - 2);
    m.Postcode = std::to_string(town.postcodeFrom + static_cast<int>(random.below(3))) + (random.below(6) == 0 ? " " : "") + letters;
    return m;
}

// The board and the other statuses: every association has its voorzitter, secretaris and
// penningmeester as members 1 to 3; the rest are basisleden with a few exceptions.
void setStatus(Member& m, const DemoAssociation& association, int lidnr)
{
    const std::string number = association.number;
    m.Basislid = lidnr > 3;
    m.Voorzitter = lidnr == 1;
    m.Secretaris = lidnr == 2;
    m.Penningmeester = lidnr == 3;
    m.Vluchtpenningmeester = number == "0412" && lidnr == 4;
    m.OpLedenlijst = lidnr <= 3 || lidnr % 5 == 0;
    const bool jeugdlid = lidnr == association.members - 1 || (number == "0413" && lidnr == 7);
    m.Jeugdlid = m.Jeugdlid2 = jeugdlid;
    if (lidnr == association.members && number != "0415") {   // the last of two associations gives money only
        m.Basislid = false;
        m.Donateur = true;
    }
    if (number == "0415" && lidnr == 6) {                       // helps with the races, not a flyer
        m.Basislid = false;
        m.Overig = true;
    }
}

std::vector<Member> demoMembers()
{
    tools::members::FictionalMembers random(412);
    std::vector<Member> members;
    for (const DemoAssociation& association : kAssociations) {
        for (int lidnr = 1; lidnr <= association.members; ++lidnr) {
            Member m = demoMember(association, lidnr, random);
            setStatus(m, association, lidnr);
            members.push_back(std::move(m));
        }
    }
    auto member = [&](const std::string& vernr, int lidnr) -> Member& {
        for (Member& m : members) {
            if (*m.Vernr == vernr && *m.Lidnr == fourDigits(lidnr))
                return m;
        }
        throw std::logic_error("no demo member " + vernr + "." + fourDigits(lidnr));
    };
    // The cases a user of the demo should meet.
    member("0412", 5).Aantekeningen = "Hok verhuisd\r\nnaar de Molenweg 3";         // a line break in the first 20 characters
    member("0412", 8).Aantekeningen = "Lid sinds 1987. Clubkampioen in 2019 en 2021; haalt de ringen altijd zelf op "
                                      "bij de secretaris.";                           // longer than the leader: in the .MB
    member("0413", 2).Aantekeningen = "Contributie 2024 betaald";
    member("0413", 9).Postcode = std::nullopt;                                       // the postcode is not known
    member("0415", 4).Aantekeningen = "Opgezegd per 1 januari";                      // no status left: never selected
    member("0415", 4).Basislid = false;
    member("0415", 4).OpLedenlijst = false;
    return members;
}

std::vector<Association> demoAssociations()
{
    // "0415" is missing, as an association a secretary has not entered yet.
    return {
        {"0412", "PV De Luchtbode", "Haverwoude", "Afdeling 5 Oost"},
        {"0413", "PV Snelle Wieken", "Molendrecht", "Afdeling 5 Oost"},
    };
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    try {
        const std::filesystem::path directory = argv[1];
        // A fixed time of the last change, so that the files come out the same on every run.
        const tools::members::TableOptions options{1252, 1709251200};   // 2024-03-01
        tools::members::writeMemberTable(directory, demoMembers(), options);
        tools::members::writeAssociationTable(directory, demoAssociations(), options);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
