#include "platform/files/FileSaving.h"

#include "platform/files/FileNameText.h"
#include "platform/files/RegularFileOpening.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <memory>
#include <set>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} << 10;
// The longest name of a folder entry (NAME_MAX on Linux and the BSDs).
constexpr std::size_t kLongestEntryName = 255;

std::string quoted(const std::filesystem::path& file)
{
    return "\"" + fileNameInMessage(file.string()) + "\"";
}

std::string messageFor(const std::filesystem::path& file, SaveError::Step step, const std::string& reason)
{
    switch (step) {
    case SaveError::Step::Create:
        return "Cannot create file " + quoted(file) + ": " + reason;
    case SaveError::Step::CreateTemporary:
        return "Cannot create a temporary file in the folder of " + quoted(file) + ": " + reason;
    case SaveError::Step::Write:
    case SaveError::Step::Replace:
        return "Cannot write file " + quoted(file) + ": " + reason;
    case SaveError::Step::NotRegular:
        break;
    }
    return fileNameInMessage(file.string()) + ": not a regular file";
}

// What a failure left behind, after its reason.
std::string consequencesOf(bool mayBeIncomplete, const std::vector<std::filesystem::path>& savedWithoutIt)
{
    std::string text;
    if (mayBeIncomplete)
        text += "; the file may be incomplete";
    if (!savedWithoutIt.empty()) {
        text += "; ";
        for (std::size_t i = 0; i < savedWithoutIt.size(); ++i)
            text += (i == 0 ? "" : ", ") + quoted(savedWithoutIt[i]);
        text += savedWithoutIt.size() == 1 ? " was saved without it" : " were saved without it";
    }
    return text;
}

// A name for the temporary that no other save uses at the same time: the file's own name, the
// process and a count, so that a left-over temporary after a crash still says whose it was. A
// name near the longest a folder takes is cut short, never inside a UTF-8 character, so that the
// temporary fits wherever the file does.
std::filesystem::path temporaryName(const std::filesystem::path& target, unsigned attempt)
{
    static std::atomic<unsigned> count{0};
    const auto clock = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    const std::string suffix = "." + std::to_string(::getpid()) + "-" + std::to_string(count++ ^ (clock & 0xFFFF) ^ attempt) + ".tmp";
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

} // namespace

SaveError::SaveError(std::filesystem::path file, Step step, std::string reason, bool mayBeIncomplete,
                     std::vector<std::filesystem::path> savedWithoutIt)
    : FileError(messageFor(file, step, reason) + consequencesOf(mayBeIncomplete, savedWithoutIt))
    , file_(std::move(file))
    , step_(step)
    , reason_(std::move(reason))
    , mayBeIncomplete_(mayBeIncomplete)
    , savedWithoutIt_(std::move(savedWithoutIt))
{
}

std::string SaveError::consequences() const
{
    return consequencesOf(mayBeIncomplete_, savedWithoutIt_);
}

FileSaving::FileSaving(std::filesystem::path file)
    : file_(std::move(file))
    , target_(whereTheContentGoes(file_))
{
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0) {
        existed_ = true;
        if (S_ISDIR(old.st_mode))
            fail(SaveError::Step::Replace, EISDIR);
        if (!S_ISREG(old.st_mode))
            fail(SaveError::Step::NotRegular, 0);
        // A file its owner made read-only stays as it is, as it did when it was written in place.
        if (::faccessat(AT_FDCWD, target_.c_str(), W_OK, AT_EACCESS) != 0)
            fail(SaveError::Step::Create, errno);
    } else if (errno != ENOENT) {
        fail(SaveError::Step::Create, errno);
    }
    // A rename would leave the other names of the file with the old content.
    if (existed_ && old.st_nlink > 1) {
        openInPlace();
        return;
    }
    if (!makeTemporary()) {
        openInPlace();
        return;
    }
    if (existed_)
        keepOwnerAndPermissions(old.st_uid, old.st_gid, old.st_mode);
    if (!inPlace_)
        buffer_.reserve(kBufferSize);
}

FileSaving::~FileSaving() { discard(); }

bool FileSaving::makeTemporary()
{
    for (unsigned attempt = 0;; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        // 0666: the umask gives a new file the permissions that writing it in place gave.
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor_ >= 0)
            return true;
        const int reason = errno;
        temporary_.clear();
        if (reason == EEXIST && attempt < 100)
            continue;
        // A folder that takes no new file from this user may still let the file be written.
        if (existed_ && (reason == EACCES || reason == EPERM))
            return false;
        // A new file fails as the temporary did: the folder does not take it.
        fail(existed_ ? SaveError::Step::CreateTemporary : SaveError::Step::Create, reason);
    }
}

// The temporary is the saver's, in the saver's group or the folder's: the file keeps its
// permissions, its group where the saver may give it, and otherwise it is written in place, so
// that a rename does not take it from its owner or its group.
void FileSaving::keepOwnerAndPermissions(unsigned owner, unsigned group, unsigned mode)
{
    struct stat made {};
    if (::fstat(descriptor_, &made) != 0)
        fail(SaveError::Step::Create, errno);
    if (made.st_uid != owner || (made.st_gid != group && ::fchown(descriptor_, static_cast<uid_t>(-1), group) != 0)) {
        openInPlace();
        return;
    }
    if (::fchmod(descriptor_, mode & 07777) != 0)
        fail(SaveError::Step::Create, errno);
}

void FileSaving::openInPlace()
{
    discard();
    inPlace_ = true;
    // The content goes where the link pointed when the save began: a link put at that name since
    // is not followed.
    OpenedFile opened = openRegularFile(target_, AtALink::Refuse, Access::Write);
    switch (opened.refusal) {
    case OpenRefusal::None:
        break;
    case OpenRefusal::SystemError:
        fail(SaveError::Step::Create, opened.error);
    case OpenRefusal::Directory:
        fail(SaveError::Step::Create, EISDIR);
    case OpenRefusal::NotRegularFile:
        fail(SaveError::Step::NotRegular, 0);
    }
    descriptor_ = opened.descriptor.release();
    oldSize_ = opened.status.st_size;
    // The opener does not block; a regular file is written as usual.
    const int flags = ::fcntl(descriptor_, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor_, F_SETFL, flags & ~O_NONBLOCK) != 0)
        fail(SaveError::Step::Create, errno);
}

void FileSaving::discard()
{
    if (descriptor_ >= 0) {
        // Room reserved in place and not written to goes back, so that the file is as it was.
        if (inPlace_ && reserved_ && !changed_)
            (void)::ftruncate(descriptor_, static_cast<off_t>(oldSize_));
        ::close(descriptor_);
    }
    descriptor_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void FileSaving::fail(SaveError::Step step, int errnoValue)
{
    discard();
    throw SaveError(file_, step, step == SaveError::Step::NotRegular ? std::string() : std::strerror(errnoValue),
                    changed_, {});
}

void FileSaving::writeAll(std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail(SaveError::Step::Write, n < 0 ? errno : EIO);
        if (inPlace_)
            changed_ = true;
        written += static_cast<std::size_t>(n);
    }
}

void FileSaving::write(std::string_view bytes)
{
    if (descriptor_ < 0)
        fail(SaveError::Step::Write, EBADF);
    // In place nothing is written before the whole content is known: the file stays as it was
    // until the save is committed.
    if (inPlace_ || buffer_.size() + bytes.size() <= kBufferSize) {
        buffer_.append(bytes);
        return;
    }
    writeAll(buffer_);
    buffer_.clear();
    if (bytes.size() >= kBufferSize)
        writeAll(bytes);
    else
        buffer_.append(bytes);
}

void FileSaving::finishWriting()
{
    if (descriptor_ < 0 || placed_)
        fail(SaveError::Step::Write, EBADF);
    if (inPlace_) {
        // Reserving the room is the one step that can find a full disk before the file changes;
        // a file system that cannot reserve it is written all the same.
        if (buffer_.empty())
            return;
        reserved_ = true;
        int result;
        do
            result = ::posix_fallocate(descriptor_, 0, static_cast<off_t>(buffer_.size()));
        while (result == EINTR);
        if (result == ENOSPC || result == EFBIG || result == EDQUOT)
            fail(SaveError::Step::Write, result);
        return;
    }
    writeAll(buffer_);
    buffer_.clear();
    syncAndClose();
}

void FileSaving::syncAndClose()
{
    if (::fsync(descriptor_) != 0)
        fail(SaveError::Step::Write, errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        fail(SaveError::Step::Write, errno);
}

void FileSaving::writeInPlace()
{
    // Written from the start, then cut to the new length: a shorter content leaves nothing of
    // the old behind it.
    writeAll(buffer_);
    if (::ftruncate(descriptor_, static_cast<off_t>(buffer_.size())) != 0)
        fail(SaveError::Step::Write, errno);
    if (oldSize_ != static_cast<long long>(buffer_.size()))
        changed_ = true;
    syncAndClose();
    buffer_.clear();
}

void FileSaving::putInPlace()
{
    if (inPlace_) {
        if (descriptor_ < 0)
            fail(SaveError::Step::Write, EBADF);
        writeInPlace();
    } else {
        if (temporary_.empty())
            fail(SaveError::Step::Write, EBADF);
        if (::rename(temporary_.c_str(), target_.c_str()) != 0)
            fail(SaveError::Step::Replace, errno);
        temporary_.clear();
    }
    placed_ = true;
}

bool FileSaving::takeBack()
{
    if (!placed_ || inPlace_ || existed_)
        return false;
    return ::unlink(target_.c_str()) == 0;
}

std::filesystem::path FileSaving::folder() const
{
    return target_.has_parent_path() ? target_.parent_path() : std::filesystem::path(".");
}

void FileSaving::commit()
{
    finishWriting();
    putInPlace();
    if (!inPlace_)
        syncFolder(folder());
}

void saveFile(const std::filesystem::path& file, std::string_view bytes)
{
    FileSaving saving(file);
    saving.write(bytes);
    saving.commit();
}

void saveFilesTogether(const std::vector<std::pair<std::filesystem::path, std::string>>& files)
{
    std::vector<std::unique_ptr<FileSaving>> savings;
    for (const auto& [file, bytes] : files) {
        savings.push_back(std::make_unique<FileSaving>(file));
        savings.back()->write(bytes);
    }
    for (const auto& saving : savings)
        saving->finishWriting();
    // Renamed files first: a file written in place cannot be taken back when a later one fails.
    std::vector<FileSaving*> order;
    for (const bool inPlace : {false, true}) {
        for (const auto& saving : savings) {
            if (saving->inPlace_ == inPlace)
                order.push_back(saving.get());
        }
    }
    for (std::size_t i = 0; i < order.size(); ++i) {
        try {
            order[i]->putInPlace();
        } catch (const SaveError& error) {
            std::vector<std::filesystem::path> savedWithoutIt;
            for (std::size_t j = 0; j < i; ++j) {
                if (!order[j]->takeBack())
                    savedWithoutIt.push_back(order[j]->file_);
            }
            throw SaveError(error.file(), error.step(), error.reason(), error.mayBeIncomplete(), std::move(savedWithoutIt));
        }
    }
    std::set<std::filesystem::path> folders;
    for (const FileSaving* saving : order) {
        if (!saving->inPlace_)
            folders.insert(saving->folder());
    }
    for (const auto& folder : folders)
        syncFolder(folder);
}

} // namespace platform
