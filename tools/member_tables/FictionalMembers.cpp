/*
 * Makes fictional member data from one 32-bit xorshift state. Every field comes from successive
 * calls to below, so the same seed and the same sequence of calls give the same members. member
 * draws name, address, postcode, place, coordinates, phones, e-mail and account number in a fixed
 * order, then sets the flags of a plain basislid and leaves the memo unset. Any extra call of
 * below or place between members shifts every later draw, and so does a change to a word list,
 * since each list is indexed by below(list size).
 */
#include "tools/member_tables/FictionalMembers.h"

#include <array>
#include <cctype>
#include <string_view>

namespace tools::members {

namespace {

constexpr std::array kInitials{"A.", "B.", "C.", "D.", "E.", "F.", "G.", "H.", "J.", "K.", "L.", "M.", "N.", "P.", "R.", "S.", "T.", "W."};
constexpr std::array kSurnames{
    "Bakker", "Jansen", "de Vries", "van den Berg", "Visser", "Smit", "Meijer", "de Boer", "Mulder", "de Groot",
    "Bos", "Vos", "Peters", "Hendriks", "van Leeuwen", "Dekker", "Brouwer", "de Wit", "Dijkstra", "Smits",
    "de Graaf", "van der Meer", "Kok", "Jacobs", "de Haan", "Vermeulen", "van den Heuvel", "van der Veen",
    "van den Broek", "de Bruijn", "Schouten", "van Beek", "Willems", "van Dijk", "Hoekstra", "Maas", "Verhoeven",
    "Koster", "Prins", "Blom", "Huisman", "Kuipers", "van Wijk", "Post", "Veenstra", "Kramer", "Scholten",
    "van Vliet", "de Ruiter", "Postma", "No\xebl", "Tempelaars", "Wolters", "Hofstede", "ter Horst", "Haverkamp",
};
constexpr std::array kStreetStarts{"Kerk", "Dorps", "School", "Molen", "Wilhelmina", "Juliana", "Oranje", "Linden",
                                   "Eiken", "Beuken", "Kastanje", "Duiven", "Post", "Hoofd", "Spoor", "Stations",
                                   "Tuin", "Veld", "Zuider", "Brink"};
constexpr std::array kStreetEnds{"straat", "laan", "weg", "plein", "pad", "singel", "dijk", "hof"};
constexpr std::array kPlaceStarts{"Haver", "Linde", "Molen", "Broek", "Beek", "Zand", "Heide", "Wester", "Ooster",
                                  "Klaver", "Ganze", "Eikel", "Ruigen", "Vossen"};
constexpr std::array kPlaceEnds{"woude", "drecht", "hoven", "dam", "horst", "veen", "wijk", "loo", "meer", "zijl",
                                "kerk", "sloot", "berg", "dorp"};
constexpr std::array kMailDomains{"example.com", "example.net", "example.org"};

template <typename List>
std::string pick(const List& list, unsigned index)
{
    return list[index % list.size()];
}

// Keeps only letters, lowercased, so "van den Berg" gives "vandenberg" and the initials "A.B."
// give "ab"; whether a byte above 127 counts as a letter depends on the C locale.
std::string mailName(const std::string& surname)
{
    std::string name;
    for (const char c : surname) {
        if (std::isalpha(static_cast<unsigned char>(c)))
            name += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return name;
}

} // namespace

// Pads with zeros up to four characters, so 7 gives "0007"; a longer number such as 12345 is
// returned whole.
std::string fourDigits(int number)
{
    std::string digits = std::to_string(number);
    return digits.size() < 4 ? std::string(4 - digits.size(), '0') + digits : digits;
}

// The three shifts never turn a nonzero state into zero, and the constructor maps a seed of 0 to
// 1. From state 1 the state becomes 270369, so below(10) returns 9. The state advances even when
// bound is 0.
unsigned FictionalMembers::below(unsigned bound)
{
    // xorshift32: small, fast and the same on every system.
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return bound == 0 ? 0 : state_ % bound;
}

std::string FictionalMembers::digits(int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += static_cast<char>('0' + below(10));
    return text;
}

// Picks one of 20 × 8 street names and a house number from 1 to 180; in one case of eight a letter
// a to d follows the number, as in "Molenweg 3b".
std::string FictionalMembers::street()
{
    std::string street = pick(kStreetStarts, below(kStreetStarts.size())) + pick(kStreetEnds, below(kStreetEnds.size()));
    street += " " + std::to_string(1 + below(180));
    if (below(8) == 0)
        street += static_cast<char>('a' + below(4));
    return street;
}

std::string FictionalMembers::place()
{
    return pick(kPlaceStarts, below(kPlaceStarts.size())) + pick(kPlaceEnds, below(kPlaceEnds.size()));
}

// Four digits from 1000 to 9999, a space in one case of six, then two letters, giving 6 or 7
// characters.
std::string FictionalMembers::postcode()
{
    std::string code = std::to_string(1000 + below(9000));
    if (below(6) == 0)
        code += ' ';
    // The letters Dutch postcodes are made of: no F, I, O, Q, U or Y.
    constexpr std::string_view letters = "ABCDEGHJKLMNPRSTVWXZ";
    code += letters[below(letters.size())];
    code += letters[below(letters.size())];
    return code;
}

// Seven characters: two for the degrees (firstDegree up to firstDegree + degrees - 1), two each
// for minutes and seconds below 60, and one for tenths; twoDigits needs values below 100.
std::string FictionalMembers::coordinate(unsigned firstDegree, unsigned degrees)
{
    // DDMMSSt: degrees, minutes, seconds and tenths of a second.
    const auto twoDigits = [](unsigned value) { return std::string(1, static_cast<char>('0' + value / 10)) + static_cast<char>('0' + value % 10); };
    return twoDigits(firstDegree + below(degrees)) + twoDigits(below(60)) + twoDigits(below(60)) + digits(1);
}

Member FictionalMembers::member(const std::string& vernr, const std::string& lidnr)
{
    Member m;
    m.Vernr = vernr;
    m.Lidnr = lidnr;
    const std::string surname = pick(kSurnames, below(kSurnames.size()));
    std::string initials = pick(kInitials, below(kInitials.size()));
    if (below(3) == 0)
        initials += pick(kInitials, below(kInitials.size()));
    // Cut to 20 characters, the width of the table's Naam field.
    m.Naam = (initials + " " + surname).substr(0, 20);
    m.Adres = street();
    m.Postcode = postcode();
    m.Plaats = place();
    m.XCoord = digits(6);
    m.YCoord = digits(6);
    // One member in four gets no coordinates and keeps Latitude and Longitude unset; latitude
    // degrees fall in 51 to 53 and longitude degrees in 3 to 6.
    if (below(4) != 0) {
        m.Latitude = coordinate(51, 3);
        m.Longitude = coordinate(3, 4);
    }
    m.A_Groep = below(2) == 0;
    m.B_Groep = below(3) == 0;
    m.C_Groep = below(5) == 0;
    m.Jeugdlid = false;
    m.NietOpZondag = below(12) == 0;
    m.Telefoon1 = "0" + std::to_string(100 + below(900)) + "-" + digits(6);
    if (below(4) == 0)
        m.Telefoon2 = "0" + std::to_string(10 + below(90)) + "-" + digits(7);
    if (below(10) == 0)
        m.Fax = "0" + std::to_string(100 + below(900)) + "-" + digits(6);
    if (below(3) != 0)
        m.Mobiel = "06-" + digits(8);
    if (below(3) != 0)
        m.Email = mailName(initials) + "." + mailName(surname) + "@" + pick(kMailDomains, below(kMailDomains.size()));
    m.Rekeningnr = below(5) == 0 ? "P" + digits(7) : digits(9);
    // Every status ends up false except Basislid, so a caller sets board, youth and donor flags
    // itself after this call.
    m.OpLedenlijst = false;
    m.Voorzitter = m.Secretaris = m.Penningmeester = m.Vluchtpenningmeester = false;
    m.Overig = m.Jeugdlid2 = m.Donateur = false;
    m.Basislid = true;
    return m;
}

} // namespace tools::members
