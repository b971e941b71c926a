#include "memberlist/MemberList.h"

#include "memberlist/FixedWidth.h"

namespace memberlist {

const std::array<Column, kColumnCount> kColumns{{
    {0, "Ver", 5},
    {1, "Lid", 5},
    {2, "Naam", 21},
    {3, "Adres", 26},
    {4, "PC", 8},
    {5, "Plaats", 21},
    {6, "Latitude", 11},
    {7, "Longitude", 11},
    {8, "Telefoon", 21},
    {9, "Telefoon", 21},
    {11, "Fax", 21},
    {10, "Mobiel", 21},
    {12, "Email", 51},
    {13, "Rekeningnr", 16},
    {14, "Status", 9},
    {15, "Grp", 5},
    {16, "NOZ", 4},
    {17, "Aantekeningen", 21},
}};

namespace {

std::string flagLetters(std::initializer_list<std::pair<const char*, const platform::db::Field*>> flags)
{
    std::string letters;
    for (const auto& [letter, field] : flags) {
        if (field->asBoolean())
            letters += letter;
    }
    return letters;
}

// The value of one column for the member on the current row, before it is brought to width.
std::string columnValue(int item, const MemberListOptions& options, const MemberTable& m)
{
    switch (item) {
    case 0: return VulAan(VulAan("", m.tbLedenVernr.asString(), 4, " "), options.itemChecked[1] ? "." : " ", 1, " ");
    case 1: return VulAan(VulAan("", m.tbLedenLidnr.asString(), 4, " "), " ", 1, " ");
    case 2: return m.tbLedenNaam.asString();
    case 3: return m.tbLedenAdres.asString();
    case 4: return FormatteerPostcode(m.tbLedenPostcode.asString());
    case 5: return m.tbLedenPlaats.asString();
    case 6: return FormatteerCoordinaat(m.tbLedenLatitude.asString());
    case 7: return FormatteerCoordinaat(m.tbLedenLongitude.asString());
    case 8: return m.tbLedenTelefoon1.asString();
    case 9: return m.tbLedenTelefoon2.asString();
    case 10: return m.tbLedenMobiel.asString();
    case 11: return m.tbLedenFax.asString();
    case 12: return m.tbLedenEmail.asString();
    case 13: return m.tbLedenRekeningnr.asString();
    case 14:
        return flagLetters({{"V", &m.tbLedenVoorzitter}, {"S", &m.tbLedenSecretaris}, {"P", &m.tbLedenPenningmeester},
                            {"p", &m.tbLedenVluchtpenningmeester}, {"O", &m.tbLedenOverig}, {"B", &m.tbLedenBasislid},
                            {"J", &m.tbLedenJeugdlid2}, {"D", &m.tbLedenDonateur}});
    case 15:
        return flagLetters({{"A", &m.tbLedenA_Groep}, {"B", &m.tbLedenB_Groep}, {"C", &m.tbLedenC_Groep},
                            {"D", &m.tbLedenJeugdlid}});
    case 16: return m.tbLedenNietOpZondag.asBoolean() ? " J" : "";
    case 17: return m.tbLedenAantekeningen.asString().substr(0, 20);
    default: return {};
    }
}

std::size_t rowWidth(const MemberListOptions& options)
{
    std::size_t width = 0;
    for (const Column& column : kColumns) {
        if (options.itemChecked[static_cast<std::size_t>(column.item)])
            width += static_cast<std::size_t>(column.width);
    }
    return width;
}

} // namespace

std::string FormatteerCoordinaat(std::string_view coordinate)
{
    if (coordinate.empty())
        return std::string(10, ' ');
    std::string result;
    result.reserve(10);
    auto piece = [&](std::size_t from, std::size_t length) {
        if (from < coordinate.size())
            result.append(coordinate.substr(from, length));
    };
    piece(0, 2);
    result += ':';
    piece(2, 2);
    result += ':';
    piece(4, 2);
    result += ',';
    piece(6, 1);
    return result;
}

std::string columnHeadLine(const MemberListOptions& options)
{
    FixedWidthLine line(rowWidth(options));
    for (const Column& column : kColumns) {
        if (options.itemChecked[static_cast<std::size_t>(column.item)])
            line.add(column.head, column.width);
    }
    return std::move(line).take();
}

std::string memberRow(const MemberListOptions& options, const MemberTable& members)
{
    FixedWidthLine row(rowWidth(options));
    for (const Column& column : kColumns) {
        if (options.itemChecked[static_cast<std::size_t>(column.item)])
            row.add(columnValue(column.item, options, members), column.width);
    }
    return std::move(row).take();
}

std::string associationHeading(const std::string& number, AssociationTable& associations)
{
    std::string heading = "Vereniging: " + number;
    if (associations.tbVerenigingen.findKey({number})) {
        heading = VulAan(heading + " ", associations.tbVerenigingenVerenigingsnaam.asString(), 24, " ");
        heading = VulAan(heading + " ", associations.tbVerenigingenVerenigingsplaats.asString(), 19, " ");
        heading = VulAan(heading + " ", associations.tbVerenigingenOrganisatie.asString(), 20, " ");
    }
    return heading;
}

void buildMemberList(const SelectionCriteria& criteria, const MemberListOptions& options, MemberTable& members,
                     AssociationTable& associations, platform::StringList& lines)
{
    lines.clear();
    const std::string heads = columnHeadLine(options);
    std::string previousNumber;
    walkSelection(criteria, members, [&] {
        const std::string number = members.tbLedenVernr.asString();
        if (number != previousNumber) {
            if (options.splitPerAssociation) {
                if (!previousNumber.empty())
                    lines.add(kSeparatorLine);
                lines.add(associationHeading(number, associations));
                lines.add("");
                lines.add(heads);
                lines.add("");
            }
            previousNumber = number;
        }
        lines.add(memberRow(options, members));
    });
}

} // namespace memberlist
