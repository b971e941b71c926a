#include "platform/files/FileSaving.h"

#include "platform/files/FileNameText.h"
#include "platform/files/RegularFileOpening.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <set>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

using Kind = SaveError::Kind;

// The longest name of a folder entry (NAME_MAX on Linux and the BSDs).
constexpr std::size_t kLongestEntryName = 255;
// A name taken by an earlier save that crashed, or by another process of the same number on a
// shared folder, is passed over for the next count; this many in a row mean something else.
constexpr int kTemporaryNameAttempts = 100;

// How one kind of failure reads.
struct Wording {
    const char* message;   // the file layer's words before the quoted file name; null where its
                           // message reads "<file>: <problem>"
    const char* problem;   // the words of a message "<file>: <problem>", before the reason
};

// The words of every kind of failure, one row a kind.
Wording wordingOf(Kind kind)
{
    switch (kind) {
    case Kind::Create:
        return {"Cannot create file", "cannot create the file"};
    case Kind::CreateTemporary:
        return {"Cannot create a temporary file in the folder of", "cannot create a temporary file in its folder"};
    case Kind::Write:
        return {"Cannot write file", "cannot write the file"};
    case Kind::Replace:
        return {"Cannot write file", "cannot create the file"};
    case Kind::NotRegular:
        break;
    }
    return {nullptr, "not a regular file"};
}

std::string quoted(const std::filesystem::path& file)
{
    return "\"" + fileNameInMessage(file.string()) + "\"";
}

// What a failure in place left behind, after the reason.
std::string incompleteness(bool mayBeIncomplete)
{
    return mayBeIncomplete ? "; the file may be incomplete" : "";
}

std::string problemOf(Kind kind, const std::string& reason, bool mayBeIncomplete)
{
    std::string problem = wordingOf(kind).problem;
    if (!reason.empty())
        problem += ": " + reason;
    return problem + incompleteness(mayBeIncomplete);
}

std::string messageOf(const std::filesystem::path& file, Kind kind, const std::string& reason, bool mayBeIncomplete)
{
    const Wording wording = wordingOf(kind);
    if (wording.message == nullptr)
        return fileNameInMessage(file.string()) + ": " + problemOf(kind, reason, mayBeIncomplete);
    return wording.message + (" " + quoted(file)) + ": " + reason + incompleteness(mayBeIncomplete);
}

// What a failed save of several files left behind: those that had taken their place.
std::string savedWithoutItText(const std::vector<std::filesystem::path>& savedWithoutIt)
{
    if (savedWithoutIt.empty())
        return {};
    std::string text = "; ";
    for (std::size_t i = 0; i < savedWithoutIt.size(); ++i)
        text += (i == 0 ? "" : ", ") + quoted(savedWithoutIt[i]);
    return text + (savedWithoutIt.size() == 1 ? " was saved without it" : " were saved without it");
}

} // namespace

SaveError::SaveError(std::filesystem::path file, Kind kind, const std::string& reason, bool mayBeIncomplete)
    : FileError(messageOf(file, kind, reason, mayBeIncomplete))
    , file_(std::move(file))
    , problem_(problemOf(kind, reason, mayBeIncomplete))
{
}

SaveError::SaveError(const SaveError& failure, const std::vector<std::filesystem::path>& savedWithoutIt)
    : FileError(failure.what() + savedWithoutItText(savedWithoutIt))
    , file_(failure.file_)
    , problem_(failure.problem_ + savedWithoutItText(savedWithoutIt))
{
}

namespace {

// A name for the temporary that no other save uses at the same time: the file's own name, the
// process and a count, so that a left-over temporary after a crash still says whose it was. A
// name near the longest a folder takes is cut short, never inside a UTF-8 character, so that the
// temporary fits wherever the file does.
std::filesystem::path temporaryName(const std::filesystem::path& target)
{
    static std::atomic<unsigned> count{0};
    const std::string suffix = "." + std::to_string(::getpid()) + "-" + std::to_string(count++) + ".tmp";
    std::string name = target.filename().string();
    if (name.size() + suffix.size() > kLongestEntryName) {
        std::size_t length = kLongestEntryName - suffix.size();
        while (length > 0 && (static_cast<unsigned char>(name[length]) & 0xC0) == 0x80)
            --length;
        name.resize(length);
    }
    return target.parent_path() / (name + suffix);
}

std::filesystem::path whereTheContentGoes(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
        return file;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    return error ? file : resolved;
}

// Makes room on the disk for the first `size` bytes of the open file, growing it to that length
// where it is shorter, so that a full disk (ENOSPC, EDQUOT) or a file size limit (EFBIG) is found
// before a byte is written. Returns 0, or the errno of the failure; 0 also where the file system
// cannot tell, having no way to reserve room.
int reserveRoom(int descriptor, std::size_t size)
{
#if defined(__linux__)
    // The system call itself, not posix_fallocate(): where the file system cannot reserve, glibc's
    // stand-in reads the file, which a descriptor open for writing only refuses (EBADF).
    for (;;) {
        if (::fallocate(descriptor, 0, 0, static_cast<off_t>(size)) == 0)
            return 0;
        if (errno != EINTR)
            return errno == EOPNOTSUPP || errno == ENOSYS ? 0 : errno;
    }
#else
    int result;
    do
        result = ::posix_fallocate(descriptor, 0, static_cast<off_t>(size));
    while (result == EINTR);
    return result == EINVAL || result == EOPNOTSUPP ? 0 : result;
#endif
}

// A new or renamed name is on the disk only when its folder is: a crash after this keeps it. A
// folder that cannot be synced (some network file systems) still holds the file, so this reports
// nothing.
void syncFolder(const std::filesystem::path& folder)
{
    if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

// How a file takes its new content.
enum class Placement { Rename, InPlace };

// One file of a save, from its checks until it has taken its place. The content stays the
// caller's: the file keeps a view of it.
class FileBeingSaved {
public:
    // Checks the file and decides how it is saved; then writes and syncs the content in the
    // temporary, or opens the file and reserves the room for the content. Raises SaveError as
    // saveFile() does; the file is then as it was.
    FileBeingSaved(std::filesystem::path file, std::string_view bytes);
    // Before takePlace() has succeeded, removes the temporary, or gives a file reserved in place
    // back its old length where nothing was written to it yet.
    ~FileBeingSaved() { discard(); }
    FileBeingSaved(const FileBeingSaved&) = delete;
    FileBeingSaved& operator=(const FileBeingSaved&) = delete;

    // Renames the temporary over the file, or writes the file in place from its start, cuts it to
    // its new length and syncs it. The folder is not synced. Raises SaveError "Cannot write file"
    // (Replace when the rename fails, Write in place, incomplete once the file has changed).
    void takePlace();
    // After takePlace(): removes a file that was new, and is true; false for one that replaced a
    // file, which cannot be taken back.
    bool takeBack();

    bool writtenInPlace() const { return placement_ == Placement::InPlace; }
    const std::filesystem::path& file() const { return file_; }
    // The folder whose entries the rename changes.
    std::filesystem::path folder() const;

private:
    Placement choosePlacement(const struct stat& old);
    int makeTemporary();
    void writeTemporary(mode_t mode);
    void openInPlace();
    void writeInPlace();
    void writeContent();
    void syncAndClose();
    [[noreturn]] void fail(Kind kind, int errnoValue);
    void discard();

    std::filesystem::path file_;       // as the caller named it, for messages
    std::filesystem::path target_;     // where the content goes: the file, or what its link names
    std::string_view bytes_;
    Placement placement_ = Placement::Rename;
    bool existed_ = false;             // a file stood at target_ when the save began
    std::filesystem::path temporary_;  // by rename, until it takes the file's place
    int descriptor_ = -1;              // the temporary until synced, or the file written in place
    off_t oldSize_ = 0;                // in place: the file's length before the save
    bool reserved_ = false;            // in place: room was asked for, which may lengthen the file
    bool changed_ = false;             // in place: the file no longer holds its old content
};

FileBeingSaved::FileBeingSaved(std::filesystem::path file, std::string_view bytes)
    : file_(std::move(file))
    , target_(whereTheContentGoes(file_))
    , bytes_(bytes)
{
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        existed_ = true;
        if (S_ISDIR(old.st_mode))
            fail(Kind::Replace, EISDIR);
        if (!S_ISREG(old.st_mode))
            fail(Kind::NotRegular, 0);
        // A file its owner made read-only stays as it is, as it did when it was written in place.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            fail(Kind::Create, errno);
    } else if (errno != ENOENT) {
        fail(Kind::Create, errno);
    }

    placement_ = choosePlacement(old);
    if (placement_ == Placement::Rename) {
        writeTemporary(old.st_mode);
        return;
    }
    openInPlace();
    // The one step that can find a full disk before the file changes. Nothing to reserve for an
    // empty content, and fallocate() takes no length of 0.
    if (!bytes_.empty()) {
        reserved_ = true;
        if (const int error = reserveRoom(descriptor_, bytes_.size()); error != 0)
            fail(Kind::Write, error);
    }
}

// The one decision whether the file is replaced by a rename or written in place. A rename is
// taken unless it would change the file for others or the folder takes no new file: it returns
// with the temporary made and open. `old` is what stood at the name, when existed_.
Placement FileBeingSaved::choosePlacement(const struct stat& old)
{
    // A rename would leave the other names of the file with the old content.
    if (existed_ && old.st_nlink > 1)
        return Placement::InPlace;
    if (const int refusal = makeTemporary(); refusal != 0) {
        // A folder that takes no new file from this user may still let the file be written.
        if (existed_ && (refusal == EACCES || refusal == EPERM))
            return Placement::InPlace;
        // A new file fails as the temporary did: the folder does not take it.
        fail(existed_ ? Kind::CreateTemporary : Kind::Create, refusal);
    }
    if (!existed_)
        return Placement::Rename;
    // The temporary is the saver's, in the saver's group or the folder's; seen from it, as the
    // system made it, since the saver may act on files as another user than it runs as. A rename
    // would take the file from another owner, or from a group that the saver may not give it.
    struct stat made {};
    if (::fstat(descriptor_, &made) != 0)
        fail(Kind::Create, errno);
    if (made.st_uid == old.st_uid
        && (made.st_gid == old.st_gid || ::fchown(descriptor_, static_cast<uid_t>(-1), old.st_gid) == 0))
        return Placement::Rename;
    discard();
    return Placement::InPlace;
}

// Makes the temporary, exclusively and never through a link, and keeps it open. Returns 0, or the
// errno of the refusal.
int FileBeingSaved::makeTemporary()
{
    for (int attempt = 1;; ++attempt) {
        const std::filesystem::path name = temporaryName(target_);
        // 0666: the umask gives a new file the permissions that writing it in place gave.
        descriptor_ = ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor_ >= 0) {
            temporary_ = name;
            return 0;
        }
        if (errno != EEXIST || attempt == kTemporaryNameAttempts)
            return errno;
    }
}

void FileBeingSaved::writeTemporary(mode_t mode)
{
    // The file's own permissions; after fchown(), which may clear the set-user and set-group bits.
    if (existed_ && ::fchmod(descriptor_, mode & 07777) != 0)
        fail(Kind::Create, errno);
    writeContent();
    syncAndClose();
}

void FileBeingSaved::openInPlace()
{
    // The content goes where the link pointed when the save began: a link put at that name since
    // is not followed.
    OpenedFile opened = openRegularFile(target_, AtALink::Refuse, Access::Write);
    switch (opened.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::SystemError:
        fail(Kind::Create, opened.error);
    case OpenRefusal::Directory:
        fail(Kind::Create, EISDIR);
    case OpenRefusal::NotRegularFile:
        fail(Kind::NotRegular, 0);
    }
    descriptor_ = opened.descriptor.release();
    oldSize_ = opened.status.st_size;
    // The opener does not block; a regular file is written as usual.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail(Kind::Create, errno);
}

// Writes the whole content from the start of the open file.
void FileBeingSaved::writeContent()
{
    for (std::size_t written = 0; written < bytes_.size();) {
        const ssize_t n = ::pwrite(descriptor_, bytes_.data() + written, bytes_.size() - written, static_cast<off_t>(written));
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(Kind::Write, n < 0 ? errno : EIO);
        if (placement_ == Placement::InPlace)
            changed_ = true;
        written += static_cast<std::size_t>(n);
    }
}

void FileBeingSaved::writeInPlace()
{
    // Cut to the new length: a shorter content leaves nothing of the old behind it.
    writeContent();
    if (::ftruncate(descriptor_, static_cast<off_t>(bytes_.size())) != 0)
        fail(Kind::Write, errno);
    if (oldSize_ != static_cast<off_t>(bytes_.size()))
        changed_ = true;
    syncAndClose();
}

void FileBeingSaved::syncAndClose()
{
    if (::fsync(descriptor_) != 0)
        fail(Kind::Write, errno);
    const int descriptor = std::exchange(descriptor_, -1);
    if (::close(descriptor) != 0)
        fail(Kind::Write, errno);
}

void FileBeingSaved::takePlace()
{
    if (placement_ == Placement::InPlace) {
        writeInPlace();
        return;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail(Kind::Replace, errno);
    temporary_.clear();
}

bool FileBeingSaved::takeBack()
{
    return placement_ == Placement::Rename && !existed_ && ::unlink(target_.c_str()) == 0;
}

std::filesystem::path FileBeingSaved::folder() const
{
    return target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
}

void FileBeingSaved::fail(Kind kind, int errnoValue)
{
    discard();
    throw SaveError(file_, kind, kind == Kind::NotRegular ? std::string() : std::strerror(errnoValue), changed_);
}

void FileBeingSaved::discard()
{
    if (descriptor_ >= 0) {
        // The room reserved and not written to goes back, so that the file is as it was.
        struct stat now {};
        if (reserved_ && !changed_ && ::fstat(descriptor_, &now) == 0 && now.st_size != oldSize_)
            (void)::ftruncate(descriptor_, oldSize_);
        ::close(descriptor_);
        descriptor_ = -1;
    }
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

// Puts the files in their places in the order given, and syncs the folders of those renamed,
// each once. When one fails, takes back those before it that can be, and names the others.
void takePlaces(const std::vector<FileBeingSaved*>& order)
{
    for (std::size_t i = 0; i < order.size(); ++i) {
        try {
            order[i]->takePlace();
        } catch (const SaveError& failure) {
            std::vector<std::filesystem::path> savedWithoutIt;
            for (std::size_t j = 0; j < i; ++j) {
                if (!order[j]->takeBack())
                    savedWithoutIt.push_back(order[j]->file());
            }
            throw SaveError(failure, savedWithoutIt);
        }
    }
    std::set<std::filesystem::path> folders;
    for (const FileBeingSaved* saving : order) {
        if (!saving->writtenInPlace())
            folders.insert(saving->folder());
    }
    for (const auto& folder : folders)
        syncFolder(folder);
}

} // namespace

void saveFile(const std::filesystem::path& file, std::string_view bytes)
{
    FileBeingSaved saving(file, bytes);
    takePlaces({&saving});
}

void saveFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    // Each one written beside itself, or opened and its room reserved, before any takes its place.
    // A deque, as a file being saved does not move.
    std::deque<FileBeingSaved> savings;
    for (const auto& [file, bytes] : files)
        savings.emplace_back(file, bytes);
    // Renamed files first: a file written in place cannot be taken back when a later one fails.
    std::vector<FileBeingSaved*> order;
    for (FileBeingSaved& saving : savings)
        order.push_back(&saving);
    std::stable_partition(order.begin(), order.end(), [](const FileBeingSaved* saving) { return !saving->writtenInPlace(); });
    takePlaces(order);
}

} // namespace platform
