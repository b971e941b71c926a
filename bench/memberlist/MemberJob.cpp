// One job of the member-list benchmark, run as a fresh process by bench_member_tables, so that
// ours and the yardsticks each start as a program does:
//   bench_member_job address DIRECTORY      Ravmoor's "Selecteer" on "Etiketten": the address file
//   bench_member_job list DIRECTORY         "Selecteer" on "Ledenlijst", all 18 columns, split
//   bench_member_job floor-address DIRECTORY BYTES
//   bench_member_job floor-list DIRECTORY BYTES
//                                           the floor of a job: read its input files, write BYTES
//                                           of output (the address file to a file, the list into
//                                           memory, where the program keeps it)
//   bench_member_job pxlib DIRECTORY        pxlib reading every record of Leden.DB
// Prints the records or lines it made and the bytes of its output.

#include "memberlist/AddressFile.h"
#include "memberlist/MemberList.h"
#include "platform/files/TextFiles.h"

// pxlib is a C library whose header declares no C linkage of its own.
extern "C" {
#include <paradox.h>
}

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <string>

namespace {

struct Made {
    std::size_t count = 0;
    std::size_t bytes = 0;
};

std::size_t outputBytes(const platform::StringList& lines)
{
    std::size_t bytes = 0;
    for (std::size_t i = 0; i < lines.count(); ++i)
        bytes += lines[i].size() + 2;
    return bytes;
}

Made addressFile(const std::filesystem::path& club)
{
    memberlist::MemberTable members;
    members.tbLeden.setDatabaseName(club.string());
    members.tbLeden.open();
    platform::StringList lines;
    memberlist::buildAddressLines(memberlist::SelectionCriteria{}, members, lines);
    platform::saveStringList(lines, club / memberlist::kAddressFileName);
    return {lines.count(), outputBytes(lines)};
}

Made memberList(const std::filesystem::path& club)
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
    return {lines.count(), outputBytes(lines)};
}

constexpr std::size_t kPiece = 64 * 1024;

std::size_t readFile(const std::filesystem::path& file, char* buffer)
{
    const int descriptor = open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        throw std::runtime_error("cannot open " + file.string());
    std::size_t total = 0;
    for (;;) {
        const ssize_t got = read(descriptor, buffer, kPiece);
        if (got < 0)
            throw std::runtime_error("cannot read " + file.string());
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    close(descriptor);
    return total;
}

// The least any program doing the job must do: read its input, and write its output.
Made floor(const std::filesystem::path& club, bool list, std::size_t bytes)
{
    const auto buffer = std::make_unique<char[]>(kPiece);
    std::size_t read = readFile(club / "Leden.DB", buffer.get());
    if (list) {
        read += readFile(club / "Leden.MB", buffer.get());
        read += readFile(club / "~Veren.db", buffer.get());
        // The list stays in memory, as the lines of ours do.
        std::string output(bytes, ' ');
        return {read, output.size()};
    }
    std::memset(buffer.get(), ' ', kPiece);
    const std::filesystem::path file = club / "Floor.txt";
    std::FILE* out = std::fopen(file.c_str(), "wb");
    if (out == nullptr)
        throw std::runtime_error("cannot create " + file.string());
    for (std::size_t left = bytes; left > 0;) {
        const std::size_t piece = left < kPiece ? left : kPiece;
        if (std::fwrite(buffer.get(), 1, piece, out) != piece)
            throw std::runtime_error("cannot write " + file.string());
        left -= piece;
    }
    if (std::fclose(out) != 0)
        throw std::runtime_error("cannot write " + file.string());
    return {read, bytes};
}

// No blob file is set: pxlib aborts when it opens one, and the records hold the memo pointers
// all the same.
Made readWithPxlib(const std::filesystem::path& table)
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
    return {static_cast<std::size_t>(count), 0};
}

} // namespace

int main(int argc, char** argv)
{
    const std::string job = argc >= 3 ? argv[1] : "";
    const bool isFloor = job == "floor-address" || job == "floor-list";
    if (argc != (isFloor ? 4 : 3)) {
        std::fprintf(stderr, "usage: %s address|list|pxlib DIRECTORY, or %s floor-address|floor-list DIRECTORY BYTES\n", argv[0],
                     argv[0]);
        return 2;
    }
    const std::filesystem::path club = argv[2];
    try {
        Made made;
        if (job == "address")
            made = addressFile(club);
        else if (job == "list")
            made = memberList(club);
        else if (isFloor)
            made = floor(club, job == "floor-list", std::strtoull(argv[3], nullptr, 10));
        else if (job == "pxlib")
            made = readWithPxlib(club / "Leden.DB");
        else
            throw std::runtime_error("unknown job " + job);
        std::printf("%zu %zu\n", made.count, made.bytes);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
