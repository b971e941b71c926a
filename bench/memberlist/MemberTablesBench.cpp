// The address file and the member list of the large club, beside pxlib reading every record of
// the same table and a plain read of the file into memory.
//   bench_member_tables DIRECTORY     (a directory written by bench_make_club)

#include "bench/memberlist/Measure.h"
#include "memberlist/AddressFile.h"
#include "memberlist/MemberList.h"

// pxlib is a C library whose header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <cstdio>
#include <fstream>
#include <stdexcept>

namespace {

constexpr int kRuns = 7;

// All that "Selecteer" on "Etiketten" does before it starts the label printer: open the table, walk
// and select, format, write the file.
std::size_t buildAddressFile(const std::filesystem::path& club)
{
    memberlist::MemberTable members;
    members.tbLeden.setDatabaseName(club.string());
    members.tbLeden.open();
    platform::StringList lines;
    memberlist::buildAddressLines(memberlist::SelectionCriteria{}, members, lines);
    lines.saveToFile(club / memberlist::kAddressFileName);
    return lines.count();
}

// "Selecteer" on "Ledenlijst" with all 18 columns ticked, split per association.
std::size_t buildFullMemberList(const std::filesystem::path& club)
{
    memberlist::MemberTable members;
    members.tbLeden.setDatabaseName(club.string());
    members.tbLeden.open();
    memberlist::AssociationTable associations;
    associations.tbVerenigingen.setDatabaseName(club.string());
    associations.tbVerenigingen.open();
    memberlist::MemberListOptions options;
    options.itemChecked.fill(true);
    platform::StringList lines;
    memberlist::buildMemberList(memberlist::SelectionCriteria{}, options, members, associations, lines);
    return lines.count();
}

// Every record through pxlib. No blob file is set: pxlib aborts when it opens one, and the
// records hold the memo pointers all the same.
std::size_t readWithPxlib(const std::filesystem::path& table)
{
    pxdoc_t* doc = PX_new();
    if (doc == nullptr || PX_open_file(doc, table.c_str()) < 0)
        throw std::runtime_error("pxlib cannot open " + table.string());
    const int count = PX_get_num_records(doc);
    std::string record(static_cast<std::size_t>(PX_get_recordsize(doc)), '\0');
    for (int i = 0; i < count; ++i) {
        if (PX_get_record(doc, i, record.data()) == nullptr)
            throw std::runtime_error("pxlib cannot read record " + std::to_string(i));
    }
    PX_close(doc);
    PX_delete(doc);
    return static_cast<std::size_t>(count);
}

std::size_t readWholeFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::string bytes(std::filesystem::file_size(file), '\0');
    if (!in.read(bytes.data(), static_cast<std::streamsize>(bytes.size())))
        throw std::runtime_error("cannot read " + file.string());
    return bytes.size();
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s DIRECTORY\n", argv[0]);
        return 2;
    }
    const std::filesystem::path club = argv[1];
    const std::filesystem::path table = club / "Leden.DB";
    try {
        using namespace bench;
        const double tableBytes = fileBytes(table);
        const double startPeak = peakResidentBytes();
        const Figures plain = bestInFreshProcesses(kRuns, [&] { return readWholeFile(table); });
        const Figures pxlib = bestInFreshProcesses(kRuns, [&] { return readWithPxlib(table); });
        const Figures ours = bestInFreshProcesses(kRuns, [&] { return buildAddressFile(club); });
        const Figures list = bestInFreshProcesses(kRuns, [&] { return buildFullMemberList(club); });

        const auto count = [](double value) { return std::to_string(static_cast<long long>(value)); };
        row("table Leden.DB", megabytes(tableBytes), count(pxlib.count) + " records");
        row("memo file Leden.MB", megabytes(fileBytes(club / "Leden.MB")));
        row("plain read of Leden.DB into memory", seconds(plain.seconds));
        row("pxlib: PX_get_record for every record", seconds(pxlib.seconds));
        row("ours: address file (open, select, write)", seconds(ours.seconds),
            count(ours.count) + " addresses, " + megabytes(fileBytes(club / memberlist::kAddressFileName)));
        row("ratio ours / pxlib", ratio(ours.seconds / pxlib.seconds),
            std::string(goal(ours.seconds <= pxlib.seconds / 2)) + " (<= 0.50)");
        row("peak memory of the address file", megabytes(ours.peakBytes),
            ratio(ours.peakBytes / tableBytes) + " x table, " + goal(ours.peakBytes < 2 * tableBytes)
                + " (< 2 x); " + megabytes(startPeak) + " before it");
        row("ours: member list, all 18 columns", seconds(list.seconds), count(list.count) + " lines");
        row("ratio member list / address file", ratio(list.seconds / ours.seconds),
            std::string(goal(list.seconds <= 1.5 * ours.seconds)) + " (<= 1.50)");
        row("peak memory of the member list", megabytes(list.peakBytes), ratio(list.peakBytes / tableBytes) + " x table");
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
