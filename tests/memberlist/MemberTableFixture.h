#pragma once
// Member and association tables for the tests, written as real Paradox files.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace memberlist_testing {

// One row of "Leden.DB". Texts are Windows-1252; nullopt writes a NULL.
struct Member {
    std::optional<std::string> Vernr, Lidnr, Naam, Adres, Postcode, Plaats, XCoord, YCoord, Latitude, Longitude;
    std::optional<bool> A_Groep, B_Groep, C_Groep, Jeugdlid, NietOpZondag;
    std::optional<std::string> Telefoon1, Telefoon2, Fax, Mobiel, Email, Rekeningnr;
    std::optional<bool> OpLedenlijst;
    std::optional<std::string> Aantekeningen;
    std::optional<bool> Voorzitter, Secretaris, Penningmeester, Vluchtpenningmeester, Overig, Basislid, Jeugdlid2, Donateur;
};

// A member with the given numbers and name, an address, and Basislid set.
Member basicMember(std::string vernr, std::string lidnr, std::string naam);

struct Association {
    std::string Verenigingsnummer, Verenigingsnaam, Verenigingsplaats, Organisatie;
};

struct TableOptions {
    int codePage = 1252;
};

// Writes "Leden.DB" (with "Leden.MB") in `directory`, keyed on Vernr and Lidnr; the members are
// written in the order given, which the caller keeps in key order.
void writeMemberTable(const std::filesystem::path& directory, const std::vector<Member>& members,
                      TableOptions options = {});

// Writes "~Veren.db" in `directory`, keyed on Verenigingsnummer.
void writeAssociationTable(const std::filesystem::path& directory, const std::vector<Association>& associations);

} // namespace memberlist_testing
