#pragma once
// The two tables of the member-list program with their fields: the member table "Leden.DB"
// (read only) and the association table "~Veren.db", created empty when it is missing.

#include "platform/db/Dataset.h"

#include <vector>

namespace memberlist {

struct MemberTable {
    MemberTable();

    platform::db::Dataset tbLeden;
    platform::db::Field tbLedenVernr, tbLedenLidnr, tbLedenNaam, tbLedenAdres, tbLedenPostcode, tbLedenPlaats;
    platform::db::Field tbLedenLatitude, tbLedenLongitude;
    platform::db::Field tbLedenA_Groep, tbLedenB_Groep, tbLedenC_Groep, tbLedenJeugdlid, tbLedenNietOpZondag;
    platform::db::Field tbLedenTelefoon1, tbLedenTelefoon2, tbLedenFax, tbLedenMobiel, tbLedenEmail, tbLedenRekeningnr;
    platform::db::Field tbLedenOpLedenlijst, tbLedenAantekeningen;
    platform::db::Field tbLedenVoorzitter, tbLedenSecretaris, tbLedenPenningmeester, tbLedenVluchtpenningmeester;
    platform::db::Field tbLedenOverig, tbLedenBasislid, tbLedenJeugdlid2, tbLedenDonateur;
};

struct AssociationTable {
    AssociationTable();

    platform::db::Dataset tbVerenigingen;
    platform::db::Field tbVerenigingenVerenigingsnummer, tbVerenigingenVerenigingsnaam;
    platform::db::Field tbVerenigingenVerenigingsplaats, tbVerenigingenOrganisatie;

    // The fields the table is created with; the first is its primary key.
    static std::vector<platform::paradox::FieldDef> fieldDefinitions();
    // Creates the table empty with its primary index when the file is missing, then opens it.
    void openCreatingWhenMissing();
};

} // namespace memberlist
