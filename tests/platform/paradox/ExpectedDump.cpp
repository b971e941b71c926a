/*
 * Parses a text dump that states a sample table's expected content into an ExpectedDump.
 * readExpectedDump reads the lines once, in order: a title line gives the table path, a header
 * line gives the file version, record count, code page and encryption, and a field line becomes
 * ExpectedField entries. A rows line then announces how many of the following lines hold rows.
 * Each row line is cut into cells by splitCells, and parseCell classifies each cell: unquote turns
 * quoted texts into Windows-1252, and byte cells shrink to a size and an MD5 that can be compared
 * with md5Hex of the bytes actually read.
 */
#include "tests/platform/paradox/ExpectedDump.h"

#include "platform/text/Cp1252.h"
#include "tests/support/Files.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QString>

#include <regex>
#include <sstream>
#include <stdexcept>

namespace paradox_test {

namespace {

// Only the first 120 characters of the line go into the message, so a long row cannot flood it.
std::runtime_error unreadable(const std::filesystem::path& file, const std::string& line)
{
    return std::runtime_error(file.string() + ": cannot read the line \"" + line.substr(0, 120) + "\"");
}

// Splits a row line at the " | " between cells; texts escape their own '|' as "\|".
std::vector<std::string> splitCells(const std::string& line)
{
    std::vector<std::string> cells;
    std::size_t start = 0;
    std::size_t i = 0;
    // While inText is set, " | " belongs to the text and does not split the cell.
    bool inText = false;
    while (i < line.size()) {
        const char c = line[i];
        if (inText) {
            if (c == '\\') {
                // Skips both the backslash and the escaped character, so "\"" never closes the
                // text and "\|" never splits the cell.
                i += 2;
                continue;
            }
            // A quote closes the text only when the line ends or " | " follows it; in "a"b" | 1
            // the first cell is the whole "a"b".
            if (c == '"' && (i + 1 == line.size() || line.compare(i + 1, 3, " | ") == 0))
                inText = false;
            ++i;
            continue;
        }
        // A quote opens a text only as the first character of a cell; anywhere else it is an
        // ordinary character.
        if (c == '"' && i == start) {
            inText = true;
            ++i;
            continue;
        }
        if (line.compare(i, 3, " | ") == 0) {
            cells.push_back(line.substr(start, i - start));
            i += 3;
            start = i;
            continue;
        }
        ++i;
    }
    // The last cell runs to the end of the line, so an empty line still gives one empty cell.
    cells.push_back(line.substr(start));
    return cells;
}

// A quoted text with its escapes, as Windows-1252; the dump is UTF-8 and \xNN names a code point.
std::string unquote(const std::string& quoted)
{
    QString text;
    // Drops the enclosing quotes; parseCell calls this only for cells of at least two characters.
    const std::string body = quoted.substr(1, quoted.size() - 2);
    std::string pending;
    // Raw bytes wait in pending so multi-byte UTF-8 sequences decode whole; flushing before each
    // \x keeps the code point in its place.
    const auto flush = [&] {
        text += QString::fromUtf8(pending.data(), static_cast<qsizetype>(pending.size()));
        pending.clear();
    };
    for (std::size_t i = 0; i < body.size(); ++i) {
        // A backslash as the last character is kept literally.
        if (body[i] != '\\' || i + 1 == body.size()) {
            pending.push_back(body[i]);
            continue;
        }
        const char e = body[++i];
        switch (e) {
        case 'n': pending.push_back('\n'); break;
        case 'r': pending.push_back('\r'); break;
        case 't': pending.push_back('\t'); break;
        case 'x':
            flush();
            // Two hex digits give a code point from 0 to 255, for example \xe9 adds U+00E9;
            // std::stoi throws if they are not hex.
            text += QChar(static_cast<char16_t>(std::stoi(body.substr(i + 1, 2), nullptr, 16)));
            i += 2;
            break;
        default: pending.push_back(e); break;
        }
    }
    flush();
    return platform::toCp1252(text);
}

ExpectedCell parseCell(const std::string& cell)
{
    ExpectedCell result;
    // Large byte values appear as a size-and-MD5 summary; the head part must be hex but is not
    // kept.
    static const std::regex bytesPattern(R"(<(\d+) bytes md5=([0-9a-f]+) head=[0-9a-f]*>)");
    std::smatch match;
    if (cell == "NULL") {
        result.kind = ExpectedCell::Kind::Null;
    } else if (cell.size() >= 2 && cell.front() == '"' && cell.back() == '"') {
        result.kind = ExpectedCell::Kind::Text;
        result.text = unquote(cell);
    } else if (cell.rfind("0x", 0) == 0) {
        result.kind = ExpectedCell::Kind::Bytes;
        // Inline hex is reduced to the same form as the summary: 0x0a0b gives size 2 and the MD5
        // of those two bytes, so tests compare only the size and md5 of byte cells.
        const QByteArray bytes = QByteArray::fromHex(QByteArray::fromStdString(cell.substr(2)));
        result.size = static_cast<std::size_t>(bytes.size());
        result.md5 = md5Hex(bytes.toStdString());
    } else if (std::regex_match(cell, match, bytesPattern)) {
        result.kind = ExpectedCell::Kind::Bytes;
        result.size = std::stoul(match[1].str());
        result.md5 = match[2].str();
    } else {
        result.kind = ExpectedCell::Kind::Token;
        result.text = cell;
    }
    return result;
}

std::vector<ExpectedField> parseFields(const std::string& list)
{
    std::vector<ExpectedField> fields;
    // An item such as "1. Code A4 key" gives the name Code, the letter 'A', the size 4 and key
    // true; the greedy name group lets names contain spaces.
    static const std::regex fieldPattern(R"(\d+\. (.+) ([ADSI$NLMBFOGT@+#Y])(\d+)( key)?)");
    std::size_t start = 0;
    // The loop uses <= so an empty list still yields one item, which fails the pattern and throws.
    // Once start passes the end after the last separator, the loop stops.
    while (start <= list.size()) {
        std::size_t end = list.find(" | ", start);
        if (end == std::string::npos)
            end = list.size();
        const std::string item = list.substr(start, end - start);
        std::smatch match;
        if (!std::regex_match(item, match, fieldPattern))
            throw std::runtime_error("cannot read the field \"" + item + "\"");
        fields.push_back(ExpectedField{match[1].str(), match[2].str()[0], std::stoi(match[3].str()), match[4].matched});
        start = end + 3;
    }
    return fields;
}

} // namespace

std::string md5Hex(const std::string& bytes)
{
    // toHex yields lower-case hex, the form ExpectedCell::md5 is compared in.
    return QCryptographicHash::hash(QByteArray::fromStdString(bytes), QCryptographicHash::Md5).toHex().toStdString();
}

ExpectedDump readExpectedDump(const std::filesystem::path& file)
{
    std::istringstream in(testing_support::readFile(file));
    ExpectedDump dump;
    std::string line;
    std::size_t rowsToRead = 0;
    bool inRows = false;
    static const std::regex tablePattern(R"(# Expected content of (\S+).*)");
    static const std::regex headerPattern(
        R"(header: .*\(id (\d+)\).* records (\d+), code page (\d+|-)[^,]*,.* encrypted (yes|no),.*)");
    while (std::getline(in, line)) {
        std::smatch match;
        if (inRows) {
            // Once the announced number of row lines has been read, parsing stops and later lines
            // are ignored.
            if (rowsToRead == 0)
                break;
            // Each row line starts with a label ending in ": ", which is dropped before the cells
            // are split.
            const std::size_t colon = line.find(": ");
            if (colon == std::string::npos)
                throw unreadable(file, line);
            std::vector<ExpectedCell> row;
            for (const std::string& cell : splitCells(line.substr(colon + 2)))
                row.push_back(parseCell(cell));
            dump.rows.push_back(std::move(row));
            --rowsToRead;
        } else if (std::regex_match(line, match, tablePattern)) {
            dump.table = match[1].str();
        } else if (line.rfind("header: ", 0) == 0) {
            if (!std::regex_match(line, match, headerPattern))
                throw unreadable(file, line);
            dump.fileVersion = std::stoi(match[1].str());
            dump.records = std::stoul(match[2].str());
            dump.codePage = match[3].str() == "-" ? 437 : std::stoi(match[3].str());
            dump.encrypted = match[4].str() == "yes";
        } else if (line.rfind("fields (header): ", 0) == 0) {
            // The 17 is the length of the "fields (header): " prefix.
            dump.fields = parseFields(line.substr(17));
        } else if (line.rfind("rows (java): ", 0) == 0) {
            // The 13 is the length of the "rows (java): " prefix; a count that is not a number
            // makes std::stoul throw.
            rowsToRead = std::stoul(line.substr(13));
            inRows = true;
            if (rowsToRead == 0)
                break;
        }
    }
    // If the file ends early, there may be fewer rows than announced; that case is not an error
    // here.
    if (dump.table.empty() || dump.fields.empty())
        throw std::runtime_error(file.string() + ": no table or no fields found");
    return dump;
}

} // namespace paradox_test
