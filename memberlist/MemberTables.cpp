/*
 * Binds each table's Field objects by name to its Dataset and, for the association table,
 * describes the fields its file is created with. openCreatingWhenMissing is the only place a file
 * is created; the member table is only bound here.
 */
#include "memberlist/MemberTables.h"

#include "platform/files/Paths.h"

namespace memberlist {

using platform::paradox::FieldDef;
using platform::paradox::FieldType;

// Members are constructed in declaration order, and tbLeden is declared before every field, so
// each field is handed a dataset that is already built.
MemberTable::MemberTable()
    : tbLeden("tbLeden", "Leden.DB")
    , tbLedenVernr(tbLeden, "Vernr")
    , tbLedenLidnr(tbLeden, "Lidnr")
    , tbLedenNaam(tbLeden, "Naam")
    , tbLedenAdres(tbLeden, "Adres")
    , tbLedenPostcode(tbLeden, "Postcode")
    , tbLedenPlaats(tbLeden, "Plaats")
    , tbLedenLatitude(tbLeden, "Latitude")
    , tbLedenLongitude(tbLeden, "Longitude")
    , tbLedenA_Groep(tbLeden, "A_Groep")
    , tbLedenB_Groep(tbLeden, "B_Groep")
    , tbLedenC_Groep(tbLeden, "C_Groep")
    , tbLedenJeugdlid(tbLeden, "Jeugdlid")
    , tbLedenNietOpZondag(tbLeden, "NietOpZondag")
    , tbLedenTelefoon1(tbLeden, "Telefoon1")
    , tbLedenTelefoon2(tbLeden, "Telefoon2")
    , tbLedenFax(tbLeden, "Fax")
    , tbLedenMobiel(tbLeden, "Mobiel")
    , tbLedenEmail(tbLeden, "Email")
    , tbLedenRekeningnr(tbLeden, "Rekeningnr")
    , tbLedenOpLedenlijst(tbLeden, "OpLedenlijst")
    , tbLedenAantekeningen(tbLeden, "Aantekeningen")
    , tbLedenVoorzitter(tbLeden, "Voorzitter")
    , tbLedenSecretaris(tbLeden, "Secretaris")
    , tbLedenPenningmeester(tbLeden, "Penningmeester")
    , tbLedenVluchtpenningmeester(tbLeden, "Vluchtpenningmeester")
    , tbLedenOverig(tbLeden, "Overig")
    , tbLedenBasislid(tbLeden, "Basislid")
    , tbLedenJeugdlid2(tbLeden, "Jeugdlid2")
    , tbLedenDonateur(tbLeden, "Donateur")
{
}

AssociationTable::AssociationTable()
    : tbVerenigingen("tbVerenigingen", "~Veren.db")
    , tbVerenigingenVerenigingsnummer(tbVerenigingen, "Verenigingsnummer")
    , tbVerenigingenVerenigingsnaam(tbVerenigingen, "Verenigingsnaam")
    , tbVerenigingenVerenigingsplaats(tbVerenigingen, "Verenigingsplaats")
    , tbVerenigingenOrganisatie(tbVerenigingen, "Organisatie")
{
}

std::vector<FieldDef> AssociationTable::fieldDefinitions()
{
    // Each is an Alpha field of the given width; Verenigingsnummer comes first because the table
    // is keyed on its first field.
    return {
        {"Verenigingsnummer", FieldType::Alpha, 4},
        {"Verenigingsnaam", FieldType::Alpha, 24},
        {"Verenigingsplaats", FieldType::Alpha, 19},
        {"Organisatie", FieldType::Alpha, 20},
    };
}

void AssociationTable::openCreatingWhenMissing()
{
    // An existing file is opened as it stands, with its records and layout kept; only a missing
    // file is created, and the 1 keys it on its first field.
    if (!platform::isFile(tbVerenigingen.filePath()))
        tbVerenigingen.createTable(fieldDefinitions(), 1);
    tbVerenigingen.open();
}

} // namespace memberlist
