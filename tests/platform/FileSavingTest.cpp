// The safe save where a rename will not do: what stands in the file's place is no regular file,
// the folder takes no new file, a rename would change the file for others, or several files are
// saved as one and the second cannot take its place.

#include "platform/files/FileSaving.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/Files.h"
#include "tests/support/ForkedChild.h"
#include "tests/support/Permissions.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>
#include <optional>

namespace fs = std::filesystem;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

namespace {

std::vector<std::string> entries(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

std::string errorOf(const std::function<void()>& action)
{
    try {
        action();
    } catch (const platform::FileError& error) {
        return error.what();
    }
    return "no error";
}

struct stat statusOf(const fs::path& file)
{
    struct stat status {};
    EXPECT_EQ(::lstat(file.c_str(), &status), 0) << file << ": " << std::strerror(errno);
    return status;
}

// A folder that nobody but root may add to, holding `file` that everyone may write.
void makeSharedFile(const TempDir& dir, const fs::path& file, const std::string& content)
{
    ::chmod(dir.path().c_str(), 0755);
    writeFile(file, content);
    ::chmod(file.c_str(), 0666);
}

} // namespace

// What stands in the file's place, or where its link points, and is no regular file is left as it
// is, before anything is written: the save does not put a file where a device was.
TEST(FileSaving, OnlyARegularFileIsSaved)
{
    struct Case {
        const char* title;
        // Puts the thing in place of `file`; an empty text, or why it cannot be made here.
        std::function<std::string(const fs::path& dir, const fs::path& file)> make;
        bool directory;
    };
    const auto fifo = [](const fs::path&, const fs::path& file) {
        return ::mkfifo(file.c_str(), 0666) == 0 ? std::string() : std::strerror(errno);
    };
    const auto device = [](const fs::path&, const fs::path& file) {
        return ::mknod(file.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? std::string() : std::strerror(errno);
    };
    const auto linkTo = [](std::function<std::string(const fs::path&, const fs::path&)> make) {
        return [make](const fs::path& dir, const fs::path& file) {
            const std::string why = make(dir, dir / "node");
            if (why.empty())
                fs::create_symlink("node", file);
            return why;
        };
    };
    const auto socketFile = [](const fs::path&, const fs::path& file) {
        const int s = ::socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        std::strncpy(address.sun_path, file.c_str(), sizeof address.sun_path - 1);
        const bool bound = ::bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
        ::close(s);
        return bound ? std::string() : std::strerror(errno);
    };
    const auto folder = [](const fs::path&, const fs::path& file) {
        fs::create_directory(file);
        return std::string();
    };
    const Case cases[] = {
        {"NamedPipe", fifo, false},
        {"LinkToANamedPipe", linkTo(fifo), false},
        {"DeviceNode", device, false},
        {"LinkToADeviceNode", linkTo(device), false},
        {"Socket", socketFile, false},
        {"Folder", folder, true},
        {"LinkToAFolder", linkTo(folder), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        const fs::path file = dir / "Adressen.txt";
        if (const std::string why = c.make(dir.path(), file); !why.empty()) {
            std::cout << c.title << " skipped: cannot be made here: " << why << "\n";
            continue;
        }
        const struct stat before = statusOf(file);
        const std::vector<std::string> names = entries(dir.path());
        EXPECT_EQ(errorOf([&] { platform::saveFile(file, "12  7   Jansen\r\n"); }),
                  c.directory ? "Cannot write file \"" + file.string() + "\": Is a directory"
                              : file.string() + ": not a regular file");
        const struct stat after = statusOf(file);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(entries(dir.path()), names);
    }
}

struct FolderCase {
    const char* title;
    const char* reason;   // why the folder takes no new file
};

void PrintTo(const FolderCase& c, std::ostream* out) { *out << c.title; }

class FolderThatTakesNoNewFile : public testing::TestWithParam<FolderCase> {};

// A club folder on a share, or another user's folder with files the secretary may write: the file
// is written in place, whole and cut to its length, and keeps its name, its permissions and its
// place; a new file there is refused, naming it.
TEST_P(FolderThatTakesNoNewFile, GetsTheFileWrittenInPlace)
{
    TempDir dir;
    const fs::path file = dir / "Adressen.txt";
    makeSharedFile(dir, file, "oud\r\nbestand met een lange regel\r\n");
    const ino_t inode = statusOf(file).st_ino;

    std::optional<testing_support::FileAccessAsNobody> asNobody;
    std::optional<testing_support::ImmutableFolder> immutable;
    if (std::string(GetParam().title) == "AnotherUsersFolder") {
        if (::geteuid() == 0)
            asNobody.emplace();
        else
            ::chmod(dir.path().c_str(), 0555);
    } else {
        immutable.emplace(dir.path());
        if (!immutable->made())
            GTEST_SKIP() << immutable->why();
    }

    for (const std::string& content : {std::string("kort\r\n"), std::string(5000, 'x') + "\r\n"}) {
        platform::saveFile(file, content);
        EXPECT_EQ(readFile(file), content);
    }
    EXPECT_EQ(errorOf([&] { platform::saveFile(dir / "Nieuw.txt", "x"); }),
              "Cannot create file \"" + (dir / "Nieuw.txt").string() + "\": " + GetParam().reason);

    asNobody.reset();
    immutable.reset();
    ::chmod(dir.path().c_str(), 0755);
    EXPECT_EQ(statusOf(file).st_ino, inode);
    EXPECT_EQ(statusOf(file).st_mode & 07777, 0666u);
    EXPECT_EQ(entries(dir.path()), std::vector<std::string>{"Adressen.txt"});
}

INSTANTIATE_TEST_SUITE_P(Cases, FolderThatTakesNoNewFile,
                         testing::Values(FolderCase{"AnotherUsersFolder", "Permission denied"},
                                         FolderCase{"ImmutableFolder", "Operation not permitted"}),
                         [](const testing::TestParamInfo<FolderCase>& c) { return std::string(c.param.title); });

// A rename would give the other names of a file the old content, and a file of another user or
// group to the user who saves it; those files are written in place and stay whose they were.
TEST(FileSaving, AFileARenameWouldChangeForOthersIsWrittenInPlace)
{
    struct Case {
        const char* title;
        bool secondLink;
        uid_t owner;
        gid_t group;
    };
    const Case cases[] = {
        {"SecondHardLink", true, ::geteuid(), ::getegid()},
        {"AnotherOwner", false, testing_support::kNobody, testing_support::kNogroup},
        {"AnotherGroup", false, ::geteuid(), testing_support::kNogroup},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        const fs::path file = dir / "Tessik.cfg";
        writeFile(file, "oud\r\n");
        ::chmod(file.c_str(), 0640);
        if (c.secondLink)
            fs::create_hard_link(file, dir / "kopie.cfg");
        if (::chown(file.c_str(), c.owner, c.group) != 0) {
            std::cout << c.title << " skipped: " << std::strerror(errno) << "\n";
            continue;
        }
        const std::vector<std::string> names = entries(dir.path());
        platform::saveFile(file, "nieuw\r\n");
        EXPECT_EQ(readFile(file), "nieuw\r\n");
        if (c.secondLink) {
            EXPECT_EQ(readFile(dir / "kopie.cfg"), "nieuw\r\n");
        }
        const struct stat after = statusOf(file);
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, 0640u);
        EXPECT_EQ(entries(dir.path()), names);
    }
}

// Written in place, a full disk is found while the room is reserved, before the file changes;
// only a failure after the first byte leaves a file that the message calls incomplete.
TEST(FileSaving, InPlaceAFullDiskIsReportedByName)
{
    struct Case {
        const char* title;
        rlim_t limit;
        std::size_t oldSize;
        std::size_t newSize;
        bool changed;
    };
    const Case cases[] = {
        {"LongerAtTheFirstByte", 0, 14, 9000, false},
        {"LongerPastTheRoom", 4000, 14, 9000, false},
        {"ShorterAtTheFirstByte", 0, 9000, 100, false},
        {"ShorterPastTheRoom", 4000, 9000, 8000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        TempDir dir;
        const fs::path file = dir / "Adressen.txt";
        const std::string old(c.oldSize, 'o');
        writeFile(file, old);
        fs::create_hard_link(file, dir / "link.txt");   // written in place
        std::string message;
        {
            testing_support::FileSizeLimit full(c.limit);
            message = errorOf([&] { platform::saveFile(file, std::string(c.newSize, 'n')); });
        }
        EXPECT_EQ(message, "Cannot write file \"" + file.string() + "\": File too large"
                               + (c.changed ? "; the file may be incomplete" : ""));
        if (!c.changed) {
            EXPECT_EQ(readFile(file), old);
        }
        EXPECT_EQ(entries(dir.path()), (std::vector<std::string>{"Adressen.txt", "link.txt"}));
    }
}

// A file system that cannot reserve room (ramfs) tells nothing of a full disk beforehand: a file
// written in place there is written all the same, whole and cut to its new length.
TEST(FileSaving, InPlaceWhereNoRoomCanBeReservedTheFileIsWrittenAllTheSame)
{
    TempDir dir;
    const fs::path folder = dir / "ramfs";
    fs::create_directory(folder);
    const std::string longer = std::string(5000, 'x') + "\r\n";
    const std::string shorter = "kort\r\n";
    const testing_support::ChildResult child = testing_support::runInChild([&](std::string& report) {
        if (const std::string why = testing_support::mountRamfsOn(folder); !why.empty()) {
            report = why;
            return 77;
        }
        const fs::path file = folder / "Adressen.txt";
        writeFile(file, "oud\r\nbestand met een lange regel\r\n");
        fs::create_hard_link(file, folder / "link.txt");   // written in place
        for (const std::string& content : {longer, shorter}) {
            platform::saveFile(file, content);
            report += readFile(file) == content && readFile(folder / "link.txt") == content ? "whole; " : "not as saved; ";
        }
        for (const std::string& name : entries(folder))
            report += name + " ";
        return 0;
    });
    if (child.exitCode == 77)
        GTEST_SKIP() << child.report;
    ASSERT_EQ(child.exitCode, 0) << child.report;
    EXPECT_EQ(child.report, "whole; whole; Adressen.txt link.txt ");
}

// A folder that takes no temporary for another reason than permission: the file is not written in
// place (a full disk or a process out of files would fail there too), and the message says that
// the temporary is what failed.
TEST(FileSaving, AMessageNamesTheTemporaryWhenThatFailed)
{
#if defined(__SANITIZE_ADDRESS__)
    // The sanitizers' runtime opens a pipe to check the memory of an object it is about to use;
    // with no descriptor left it takes the exception for a broken object.
    GTEST_SKIP() << "needs every descriptor taken, which the sanitizers' own checks cannot bear";
#endif
    TempDir dir;
    const fs::path file = dir / "Pellora.cfg";
    writeFile(file, "oud\r\n");
    rlimit previous {};
    ::getrlimit(RLIMIT_NOFILE, &previous);
    const int next = ::open("/dev/null", O_RDONLY | O_CLOEXEC);   // the lowest free descriptor
    ::close(next);
    rlimit noMoreFiles = previous;
    noMoreFiles.rlim_cur = static_cast<rlim_t>(next);
    ::setrlimit(RLIMIT_NOFILE, &noMoreFiles);
    const std::string message = errorOf([&] { platform::saveFile(file, "nieuw\r\n"); });
    ::setrlimit(RLIMIT_NOFILE, &previous);
    EXPECT_EQ(message, "Cannot create a temporary file in the folder of \"" + file.string() + "\": Too many open files");
    EXPECT_EQ(readFile(file), "oud\r\n");
}

// The temporary's own name is longer than the file's: a name near the longest one a folder takes
// saves all the same.
TEST(FileSaving, ANameNearTheLongestStillSaves)
{
    TempDir dir;
    const fs::path file = dir / (std::string(240, 'a') + "\xc3\xa9\xc3\xa9.txt");
    platform::saveFile(file, "een\r\n");
    platform::saveFile(file, "twee\r\n");
    EXPECT_EQ(readFile(file), "twee\r\n");
    EXPECT_EQ(entries(dir.path()).size(), 1u);
}

// Two files saved as one, and the second cannot take its place (a file mounted over it): a first
// file that was new is removed again; one that replaced an old file cannot be, and the message
// says that it was saved without the second.
TEST(FileSaving, WhenTheSecondOfTwoFilesCannotTakeItsPlace)
{
    for (const bool firstExisted : {false, true}) {
        SCOPED_TRACE(firstExisted ? "the first replaced a file" : "the first was new");
        TempDir dir;
        const fs::path first = dir / "~Veren.db";
        const fs::path second = dir / "~Veren.px";
        if (firstExisted)
            writeFile(first, "old table");
        writeFile(second, "old index");
        writeFile(dir / "mounted", "mounted");
        const testing_support::ChildResult child = testing_support::runInChild([&](std::string& report) {
            if (const std::string why = testing_support::mountFileOver(dir / "mounted", second); !why.empty()) {
                report = why;
                return 77;
            }
            report = errorOf([&] { platform::saveFilesTogether({{first, "new table"}, {second, "new index"}}); });
            return 0;
        });
        if (child.exitCode == 77)
            GTEST_SKIP() << child.report;
        ASSERT_EQ(child.exitCode, 0) << child.report;
        EXPECT_EQ(child.report, "Cannot write file \"" + second.string() + "\": Device or resource busy"
                                    + (firstExisted ? "; \"" + first.string() + "\" was saved without it" : ""));
        EXPECT_EQ(readFile(second), "old index");
        if (firstExisted) {
            EXPECT_EQ(readFile(first), "new table");
        }
        EXPECT_EQ(entries(dir.path()), firstExisted ? (std::vector<std::string>{"mounted", "~Veren.db", "~Veren.px"})
                                                    : (std::vector<std::string>{"mounted", "~Veren.px"}));
    }
}
