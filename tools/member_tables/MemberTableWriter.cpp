/*
 * Turns Member and Association values into rows of cells and passes them, with a column list, to
 * the generic Paradox table writer; an unset optional becomes an empty cell, which the writer
 * stores as NULL. The member columns are listed here, and each row builds its cells in the same
 * order, so the two lists must change together. The association columns come from the member-list
 * program's own field definitions.
 */
#include "tools/member_tables/MemberTableWriter.h"

#include "memberlist/MemberTables.h"
#include "tools/paradox_writer/TableWriter.h"

namespace tools::members {

using platform::paradox::FieldType;
using tools::paradox::Cell;
using tools::paradox::Column;

namespace {

// An empty string stays a text cell rather than becoming a NULL; only nullopt gives the empty
// cell.
Cell text(const std::optional<std::string>& value)
{
    return value ? Cell(*value) : Cell(std::monostate{});
}

Cell flag(const std::optional<bool>& value)
{
    return value ? Cell(*value) : Cell(std::monostate{});
}

tools::paradox::WriterOptions writerOptions(const TableOptions& options)
{
    tools::paradox::WriterOptions writer;
    writer.codePage = options.codePage;
    writer.updateTime = options.updateTime;
    writer.blockSizeKiB = options.blockSizeKiB;
    return writer;
}

} // namespace

void writeMemberTable(const std::filesystem::path& directory, const std::vector<Member>& members, TableOptions options)
{
    // Cell i of each row goes into column i, and the encoder checks sizes, so a Naam of 21
    // characters or a Postcode of 8 throws.
    const std::vector<Column> columns = {
        {"Vernr", FieldType::Alpha, 4}, {"Lidnr", FieldType::Alpha, 4}, {"Naam", FieldType::Alpha, 20},
        {"Adres", FieldType::Alpha, 30}, {"Postcode", FieldType::Alpha, 7}, {"Plaats", FieldType::Alpha, 22},
        {"XCoord", FieldType::Alpha, 6}, {"YCoord", FieldType::Alpha, 6}, {"Latitude", FieldType::Alpha, 7},
        {"Longitude", FieldType::Alpha, 7}, {"A_Groep", FieldType::Logical, 1}, {"B_Groep", FieldType::Logical, 1},
        {"C_Groep", FieldType::Logical, 1}, {"Jeugdlid", FieldType::Logical, 1}, {"NietOpZondag", FieldType::Logical, 1},
        {"Telefoon1", FieldType::Alpha, 20}, {"Telefoon2", FieldType::Alpha, 20}, {"Fax", FieldType::Alpha, 20},
        {"Mobiel", FieldType::Alpha, 20}, {"Email", FieldType::Alpha, 50}, {"Rekeningnr", FieldType::Alpha, 15},
        // The engine's memo of size 50: a leader of 50 characters, and 10 bytes that place the rest in the .MB.
        {"OpLedenlijst", FieldType::Logical, 1}, {"Aantekeningen", FieldType::Memo, 60},
        {"Voorzitter", FieldType::Logical, 1}, {"Secretaris", FieldType::Logical, 1},
        {"Penningmeester", FieldType::Logical, 1}, {"Vluchtpenningmeester", FieldType::Logical, 1},
        {"Overig", FieldType::Logical, 1}, {"Basislid", FieldType::Logical, 1}, {"Jeugdlid2", FieldType::Logical, 1},
        {"Donateur", FieldType::Logical, 1},
    };
    std::vector<std::vector<Cell>> rows;
    rows.reserve(members.size());
    for (const Member& m : members) {
        rows.push_back({text(m.Vernr), text(m.Lidnr), text(m.Naam), text(m.Adres), text(m.Postcode), text(m.Plaats),
                        text(m.XCoord), text(m.YCoord), text(m.Latitude), text(m.Longitude), flag(m.A_Groep),
                        flag(m.B_Groep), flag(m.C_Groep), flag(m.Jeugdlid), flag(m.NietOpZondag), text(m.Telefoon1),
                        text(m.Telefoon2), text(m.Fax), text(m.Mobiel), text(m.Email), text(m.Rekeningnr),
                        flag(m.OpLedenlijst), text(m.Aantekeningen), flag(m.Voorzitter), flag(m.Secretaris),
                        flag(m.Penningmeester), flag(m.Vluchtpenningmeester), flag(m.Overig), flag(m.Basislid),
                        flag(m.Jeugdlid2), flag(m.Donateur)});
    }
    // A key count of 2 makes Vernr and Lidnr, the first two columns, the key; this is why the rows
    // must come sorted on those two.
    tools::paradox::writeTable(directory / "Leden.DB", columns, 2, rows, writerOptions(options));
}

void writeAssociationTable(const std::filesystem::path& directory, const std::vector<Association>& associations,
                           TableOptions options)
{
    std::vector<Column> columns;
    // Takes column names, types and sizes as they are defined, so this table has the same layout
    // as the one the program creates.
    for (const auto& field : memberlist::AssociationTable::fieldDefinitions())
        columns.push_back({field.name, field.type, field.size});
    std::vector<std::vector<Cell>> rows;
    for (const Association& a : associations)
        rows.push_back({a.Verenigingsnummer, a.Verenigingsnaam, a.Verenigingsplaats, a.Organisatie});
    // A key count of 1 makes the first column, the association number, the key.
    tools::paradox::writeTable(directory / "~Veren.db", columns, 1, rows, writerOptions(options));
}

} // namespace tools::members
