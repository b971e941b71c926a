#include "platform/files/FileSaving.h"

#include "platform/files/FileError.h"
#include "platform/files/FileNameText.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <system_error>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

constexpr std::size_t kBufferSize = std::size_t{64} << 10;

// A name for the temporary that no other save uses at the same time: the file's own name, the
// process and a count, so that a left-over temporary after a crash still says whose it was.
std::filesystem::path temporaryName(const std::filesystem::path& target, unsigned attempt)
{
    static std::atomic<unsigned> count{0};
    const auto clock = static_cast<unsigned>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::filesystem::path name = target;
    name += "." + std::to_string(::getpid()) + "-" + std::to_string(count++ ^ (clock & 0xFFFF) ^ attempt) + ".tmp";
    return name;
}

std::filesystem::path whereTheContentGoes(const std::filesystem::path& file)
{
    std::error_code error;
    if (!std::filesystem::is_symlink(std::filesystem::symlink_status(file, error)))
        return file;
    const std::filesystem::path resolved = std::filesystem::weakly_canonical(file, error);
    return error ? file : resolved;
}

} // namespace

FileSaving::FileSaving(std::filesystem::path file)
    : file_(std::move(file))
    , target_(whereTheContentGoes(file_))
{
    // A file its owner made read-only stays as it is, as it did when it was written in place.
    if (::access(target_.c_str(), W_OK) != 0 && errno == EACCES)
        fail("Cannot create file", EACCES);
    for (unsigned attempt = 0; descriptor_ < 0; ++attempt) {
        temporary_ = temporaryName(target_, attempt);
        // 0666: the umask gives a new file the permissions that writing it in place gave.
        descriptor_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (descriptor_ < 0 && (errno != EEXIST || attempt >= 100)) {
            const int reason = errno;
            temporary_.clear();
            fail("Cannot create file", reason);
        }
    }
    struct stat old {};
    if (::stat(target_.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        // The saved file keeps the permissions the old one had.
        if (::fchmod(descriptor_, old.st_mode & 07777) != 0)
            fail("Cannot create file", errno);
    }
    buffer_.reserve(kBufferSize);
}

FileSaving::~FileSaving() { discard(); }

void FileSaving::discard()
{
    if (descriptor_ >= 0)
        ::close(descriptor_);
    descriptor_ = -1;
    if (!temporary_.empty())
        ::unlink(temporary_.c_str());
    temporary_.clear();
}

void FileSaving::fail(const char* what, int errnoValue)
{
    discard();
    throw FileError(std::string(what) + " \"" + fileNameInMessage(file_.string()) + "\": " + std::strerror(errnoValue));
}

void FileSaving::writeAll(std::string_view bytes)
{
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(descriptor_, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            fail("Cannot write file", n < 0 ? errno : EIO);
        written += static_cast<std::size_t>(n);
    }
}

void FileSaving::write(std::string_view bytes)
{
    if (descriptor_ < 0)
        fail("Cannot write file", EBADF);
    if (buffer_.size() + bytes.size() <= kBufferSize) {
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

void FileSaving::commit()
{
    if (descriptor_ < 0)
        fail("Cannot write file", EBADF);
    writeAll(buffer_);
    buffer_.clear();
    if (::fsync(descriptor_) != 0)
        fail("Cannot write file", errno);
    const int descriptor = descriptor_;
    descriptor_ = -1;
    if (::close(descriptor) != 0)
        fail("Cannot write file", errno);
    if (::rename(temporary_.c_str(), target_.c_str()) != 0)
        fail("Cannot write file", errno);
    temporary_.clear();
    // The new name is on the disk only when its folder is: a crash now keeps the new file.
    const std::filesystem::path folder = target_.has_parent_path() ? target_.parent_path() : ".";
    if (const int directory = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); directory >= 0) {
        ::fsync(directory);
        ::close(directory);
    }
}

void saveFile(const std::filesystem::path& file, std::string_view bytes)
{
    FileSaving saving(file);
    saving.write(bytes);
    saving.commit();
}

} // namespace platform
