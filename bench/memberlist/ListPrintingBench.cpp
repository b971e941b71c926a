// Printing a 5,000-line member list of 120 characters a line to PDF through the program's own
// printing, beside enscript + ps2pdf turning the same text into PDF; and whether the text of our
// PDF can be found again (pdftotext).
//   bench_list_printing DIRECTORY     (a scratch directory)

#include "bench/memberlist/Measure.h"
#include "memberlist/ListPrinting.h"
#include "platform/print/SystemFonts.h"
#include "tools/member_tables/FictionalMembers.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace {

constexpr int kRuns = 5;
constexpr int kLines = 5000;

// Rows like those of a member list: numbers, name, address, postcode, place, phone, account.
std::vector<std::string> listLines()
{
    tools::members::FictionalMembers random;
    std::vector<std::string> lines;
    for (int i = 1; i <= kLines; ++i) {
        const tools::members::Member m = random.member(std::to_string(1000 + i / 400), std::to_string(i % 400));
        char line[256];
        std::snprintf(line, sizeof line, "%-4s.%-4s %-20s %-30s %-7s %-22s %-11s %15s", m.Vernr->c_str(),
                      m.Lidnr->c_str(), m.Naam->c_str(), m.Adres->c_str(), m.Postcode->c_str(), m.Plaats->c_str(),
                      m.Telefoon1->c_str(), m.Rekeningnr->c_str());
        lines.emplace_back(line);
        if (lines.back().size() != 120)
            throw std::logic_error("a list line of " + std::to_string(lines.back().size()) + " characters");
    }
    return lines;
}

void run(const std::string& command)
{
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("failed: " + command);
}

std::string readFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Runs of blanks as one: pdftotext places words, not the blanks between them.
std::string withSingleBlanks(std::string_view text)
{
    std::string result;
    for (const char c : text) {
        const char blank = (c == '\n' || c == '\r' || c == '\f') ? ' ' : c;
        if (blank != ' ' || (!result.empty() && result.back() != ' '))
            result += blank;
    }
    return result;
}

std::string quoted(const std::filesystem::path& file)
{
    return "'" + file.string() + "'";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    platform::substituteMissingFixedPitchFamilies();   // as Ravmoor does at its start
    const std::filesystem::path dir = argv[1];
    try {
        using namespace bench;
        std::filesystem::create_directories(dir);
        const std::vector<std::string> lines = listLines();
        const std::filesystem::path ours = dir / "list-ours.pdf";
        const std::filesystem::path text = dir / "list.txt";
        const std::filesystem::path postscript = dir / "list.ps";
        const std::filesystem::path theirs = dir / "list-enscript.pdf";
        {
            std::ofstream out(text, std::ios::binary);
            for (const std::string& line : lines)
                out << line << '\n';
        }

        // Landscape, where a line of 120 characters at 8 points fits the sheet, for both.
        const double printing = bestSeconds(kRuns, [&] {
            platform::Printer printer(platform::PrintTarget::pdfFile(ours));
            memberlist::DrukLijstAf(printer, lines, platform::Orientation::Landscape, "8");
        });
        const double enscript = bestSeconds(kRuns, [&] {
            run("enscript -q -B -r -M A4 -f Courier8 -o " + quoted(postscript) + " " + quoted(text));
            run("ps2pdf " + quoted(postscript) + " " + quoted(theirs));
        });

        run("pdftotext " + quoted(ours) + " " + quoted(dir / "list-ours.txt"));
        const std::string found = withSingleBlanks(readFile(dir / "list-ours.txt"));
        const std::string sought = withSingleBlanks(lines[kLines / 2]);
        const bool searchable = found.find(sought) != std::string::npos;

        row("ours: DrukLijstAf to PDF, 5,000 lines", seconds(printing), megabytes(fileBytes(ours)));
        row("enscript + ps2pdf, the same text", seconds(enscript), megabytes(fileBytes(theirs)));
        row("ratio ours / (enscript + ps2pdf)", ratio(printing / enscript), std::string(goal(printing < enscript)) + " (< 1.00)");
        row("pdftotext finds line 2,500 in our PDF", searchable ? "yes" : "no", goal(searchable));
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
