/*
 * Builds the member list. The ticked columns fix both the width of each row and the head line.
 * Rows come from walkSelection in table order. When splitting is on, a change of association
 * number adds a separator (after the first group), the association heading and the column heads.
 * MemberRowPlan writes each member's row into a line made at the full row width.
 */
#include "memberlist/MemberList.h"

#include "memberlist/FixedWidth.h"
#include "memberlist/MemberRow.h"

namespace memberlist {

// Two columns share the head "Telefoon". Fax (item 11) stands before Mobiel (item 10), so item
// numbers are not positions.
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

std::size_t rowWidth(const MemberListOptions& options)
{
    std::size_t width = 0;
    // Example: with only Ver and Lid ticked the width is 5 + 5 = 10.
    for (const Column& column : kColumns) {
        if (options.itemChecked[static_cast<std::size_t>(column.item)])
            width += static_cast<std::size_t>(column.width);
    }
    return width;
}

} // namespace

std::string FormatteerCoordinaat(std::string_view coordinate)
{
    // 10 blanks match the width of a full "DD:MM:SS,t".
    if (coordinate.empty())
        return std::string(10, ' ');
    std::string result;
    result.reserve(10);
    // A piece that starts past the text adds nothing. For example, "12345" gives "12", ":", "34",
    // ":", "5", "," and no tenth, which makes "12:34:5,".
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
    // Made at the summed width, so adding the heads needs no growth.
    FixedWidthLine line(rowWidth(options));
    for (const Column& column : kColumns) {
        if (options.itemChecked[static_cast<std::size_t>(column.item)])
            line.add(column.head, column.width);
    }
    return std::move(line).take();
}

std::string associationHeading(const std::string& number, AssociationTable& associations)
{
    std::string heading = "Vereniging: " + number;
    // When the number is not found, the heading is the number alone.
    if (associations.tbVerenigingen.findKey({number})) {
        // Each field gets one blank before it and is padded or cut to its width, so the name fills
        // 24 characters after the number.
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
    // Empty at the start, so the first member always opens a group, and no separator comes before
    // it.
    std::string previousNumber;
    const MemberRowPlan rows(options, members);
    // A row for every member at most, beside which the headings take little room.
    lines.reserve(members.tbLeden.recordCount(), rows.width());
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
            // Kept current even without splitting, though then nothing reads it.
            previousNumber = number;
        }
        rows.writeRow(lines.appendLine(rows.width()));
    });
}

} // namespace memberlist
