/*
 * Turns the member-list options into a per-column plan once, then fills a blank, full-width row
 * for the member table's current row by writing each planned column at its own offset. The
 * constructor walks kColumns in order and keeps only the ticked items. Each kept item gets a
 * conversion, its source field, an offset equal to the widths of the ticked columns before it, and
 * a length. writeRow dispatches on the conversion and never moves the table, so one plan serves
 * every member as the caller steps through the table.
 */
#include "memberlist/MemberRow.h"

#include "memberlist/FixedWidth.h"

#include <cstring>
#include <utility>

namespace memberlist {

namespace {

// Copies at most length bytes and no terminator, so a shorter value leaves the row's blanks after
// it, and a longer one is cut: "1234 AB" into 6 gives "1234 A".
void writeCut(std::string_view value, char* out, std::size_t length)
{
    std::memcpy(out, value.data(), value.size() < length ? value.size() : length);
}

// FormatteerCoordinaat of a field's text, made from the first seven characters it shows.
std::string coordinateOf(const platform::db::Field& coordinate)
{
    // writeText fills at most these 7 bytes and its returned count bounds the view, so only what
    // it wrote reaches FormatteerCoordinaat.
    char text[7];
    return FormatteerCoordinaat(std::string_view(text, coordinate.writeText(text, sizeof text)));
}

// The letters of the flags that are set, in order.
using FlagLetter = std::pair<char, platform::db::Field MemberTable::*>;

template <std::size_t N>
void writeLetters(const MemberTable& members, const FlagLetter (&letters)[N], char* out)
{
    // Letters of set flags are packed from the column start in table order, with no gap for a
    // clear flag: Voorzitter and Donateur set give "VD".
    for (const auto& [letter, flag] : letters) {
        if ((members.*flag).asBoolean())
            *out++ = letter;
    }
}

constexpr FlagLetter kStatusLetters[] = {
    {'V', &MemberTable::tbLedenVoorzitter}, {'S', &MemberTable::tbLedenSecretaris},
    {'P', &MemberTable::tbLedenPenningmeester}, {'p', &MemberTable::tbLedenVluchtpenningmeester},
    {'O', &MemberTable::tbLedenOverig}, {'B', &MemberTable::tbLedenBasislid},
    {'J', &MemberTable::tbLedenJeugdlid2}, {'D', &MemberTable::tbLedenDonateur},
};
constexpr FlagLetter kGroupLetters[] = {
    {'A', &MemberTable::tbLedenA_Groep}, {'B', &MemberTable::tbLedenB_Groep},
    {'C', &MemberTable::tbLedenC_Groep}, {'D', &MemberTable::tbLedenJeugdlid},
};

} // namespace

MemberRowPlan::MemberRowPlan(const MemberListOptions& options, const MemberTable& m) : members_(m)
{
    for (const Column& column : kColumns) {
        if (!options.itemChecked[static_cast<std::size_t>(column.item)])
            continue;
        // width_ advances by this declared width below, whatever length the case sets. So a column
        // of width 30 that follows ticked columns of 5 and 4 starts at offset 9.
        const auto width = static_cast<std::size_t>(column.width);
        PlannedColumn planned{Conversion::Text, nullptr, width_, width, false};
        switch (column.item) {
        case 0:
            // The association number takes 4 bytes and is followed by a dot only when the Lidnr
            // column is ticked too.
            planned = {Conversion::Number, &m.tbLedenVernr, width_, 4, options.itemChecked[1]};
            break;
        case 1: planned = {Conversion::Number, &m.tbLedenLidnr, width_, 4, false}; break;
        case 2: planned.field = &m.tbLedenNaam; break;
        case 3: planned.field = &m.tbLedenAdres; break;
        case 4: planned = {Conversion::Postcode, &m.tbLedenPostcode, width_, width, false}; break;
        case 5: planned.field = &m.tbLedenPlaats; break;
        case 6: planned = {Conversion::Coordinate, &m.tbLedenLatitude, width_, width, false}; break;
        case 7: planned = {Conversion::Coordinate, &m.tbLedenLongitude, width_, width, false}; break;
        case 8: planned.field = &m.tbLedenTelefoon1; break;
        case 9: planned.field = &m.tbLedenTelefoon2; break;
        case 10: planned.field = &m.tbLedenMobiel; break;
        case 11: planned.field = &m.tbLedenFax; break;
        case 12: planned.field = &m.tbLedenEmail; break;
        case 13: planned.field = &m.tbLedenRekeningnr; break;
        case 14: planned.conversion = Conversion::StatusLetters; break;
        case 15: planned.conversion = Conversion::GroupLetters; break;
        case 16: planned.conversion = Conversion::NietOpZondag; break;
        case 17:
            // The notes show their first 20 characters.
            planned.field = &m.tbLedenAantekeningen;
            planned.length = 20;
            break;
        default: break;
        }
        columns_.push_back(planned);
        width_ += width;
    }
}

void MemberRowPlan::writeRow(std::span<char> row) const
{
    for (const PlannedColumn& column : columns_) {
        char* const out = row.data() + column.offset;
        switch (column.conversion) {
        case Conversion::Text:
            column.field->writeText(out, column.length);
            break;
        case Conversion::Number:
            column.field->writeText(out, column.length);
            if (column.numberDot)
                out[column.length] = '.';
            break;
        case Conversion::Postcode: writeCut(postcodeOf(*column.field), out, column.length); break;
        case Conversion::Coordinate: writeCut(coordinateOf(*column.field), out, column.length); break;
        case Conversion::StatusLetters: writeLetters(members_, kStatusLetters, out); break;
        case Conversion::GroupLetters: writeLetters(members_, kGroupLetters, out); break;
        case Conversion::NietOpZondag:
            if (members_.tbLedenNietOpZondag.asBoolean())
                out[1] = 'J';
            break;
        }
    }
}

} // namespace memberlist
