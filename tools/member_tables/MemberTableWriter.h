#pragma once
// The member table "Leden.DB" and the association table "~Veren.db" with rows, written as real
// Paradox files in the form the club's database engine keeps them.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace tools::members {

// One row of "Leden.DB". Texts are Windows-1252; nullopt writes a NULL.
struct Member {
    std::optional<std::string> Vernr, Lidnr, Naam, Adres, Postcode, Plaats, XCoord, YCoord, Latitude, Longitude;
    std::optional<bool> A_Groep, B_Groep, C_Groep, Jeugdlid, NietOpZondag;
    std::optional<std::string> Telefoon1, Telefoon2, Fax, Mobiel, Email, Rekeningnr;
    std::optional<bool> OpLedenlijst;
    std::optional<std::string> Aantekeningen;
    std::optional<bool> Voorzitter, Secretaris, Penningmeester, Vluchtpenningmeester, Overig, Basislid, Jeugdlid2, Donateur;
};

struct Association {
    std::string Verenigingsnummer, Verenigingsnaam, Verenigingsplaats, Organisatie;
};

struct TableOptions {
    int codePage = 1252;
    std::uint32_t updateTime = 0;   // the time of the last change the header records, Unix seconds; 0 = now
    int blockSizeKiB = 4;           // a table of more than 65,535 blocks of 4 KiB needs larger ones
};

// Writes "Leden.DB" (with "Leden.MB" and "Leden.PX") in `directory`, keyed on Vernr and Lidnr;
// the members are written in the order given, which the caller keeps in key order. A memo longer
// than its 50-character leader goes to the .MB. Throws platform::paradox::ParadoxError when a
// value does not fit its field or a file cannot be written.
void writeMemberTable(const std::filesystem::path& directory, const std::vector<Member>& members,
                      TableOptions options = {});

// Writes "~Veren.db" (with "~Veren.px") in `directory`, keyed on Verenigingsnummer, with the
// fields the member-list program creates it with.
void writeAssociationTable(const std::filesystem::path& directory, const std::vector<Association>& associations,
                           TableOptions options = {});

} // namespace tools::members
