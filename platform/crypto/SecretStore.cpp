/*
 * Holds one 32-byte key per store and loads it only when first needed, through key(). That call
 * starts libsodium, makes the key file's folder private and reads the key file after checking its
 * owner, mode and size. When the file is absent and protect() is asking, it creates the file with
 * fresh random bytes. Once held, the key is cached in key_ with haveKey_, so the files are looked
 * at only until then, and the destructor wipes it. protect() seals a secret under a random nonce
 * and prints nonce and box in base64 behind kPrefix; reveal() undoes each step and gives nothing
 * for a line that fails any of them.
 */
#include "platform/crypto/SecretStore.h"

#include "platform/files/FileNameText.h"
#include "platform/files/RegularFileOpening.h"

#include <sodium.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::crypto {

namespace {

// Key is a std::array of 32 bytes, so the library's key size must match it for k.data() to be a
// whole key.
static_assert(crypto_secretbox_KEYBYTES == 32);

void startSodium()
{
    if (sodium_init() < 0)
        throw SecretStoreError("The cryptography library libsodium cannot be started");
}

// Single quotes around the name as a message shows it in Windows-1252.
std::string quoted(const std::filesystem::path& file) { return "'" + platform::fileNameInMessage(file.string()) + "'"; }

[[noreturn]] void fail(const std::string& what, const std::filesystem::path& file, int errnoValue)
{
    throw SecretStoreError(what + " " + quoted(file) + ": " + std::strerror(errnoValue));
}

// Falls back from a non-empty HOME to the password entry of the real user, and to "/" when neither
// gives a folder.
std::filesystem::path homeDirectory()
{
    if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
        return home;
    if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr)
        return entry->pw_dir;
    return "/";
}

} // namespace

SecretStore::SecretStore(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

// Runs whether or not a key was ever loaded; an unloaded key_ is still its zero-initialised bytes.
SecretStore::~SecretStore() { sodium_memzero(key_.data(), key_.size()); }

std::filesystem::path SecretStore::userKeyFile(std::string_view program)
{
    std::filesystem::path folder;
    // The XDG base-directory rules ignores a relative XDG_CONFIG_HOME.
    if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/')
        folder = config;
    else
        folder = homeDirectory() / ".config";
    // For example, XDG_CONFIG_HOME=/tmp/cfg and program "mail" give /tmp/cfg/<folder>/mail.key.
    return folder / "Welmor" / (std::string(program) + ".key");
}

// Only the prefix is checked: a line with the prefix but broken base64 counts as protected, and
// reveal() then gives nothing.
bool SecretStore::isProtected(std::string_view line) { return line.starts_with(kPrefix); }

const SecretStore::Key& SecretStore::key(bool make)
{
    // Once a key is held, no file is touched again, so later changes to the key file have no
    // effect on this store.
    if (haveKey_)
        return key_;
    startSodium();
    // Before the read, so the folder is made private before the key inside it is looked at.
    secureFolder();
    readKeyFile();
    // readKeyFile() returns without a key only when the file does not exist; every other problem
    // has thrown by now.
    if (!haveKey_ && make)
        makeKeyFile();
    if (!haveKey_)
        throw SecretStoreError("There is no key file " + quoted(keyFile_));
    return key_;
}

void SecretStore::secureFolder() const
{
    const std::filesystem::path folder = keyFile_.parent_path();
    if (folder.empty())
        return;
    // A missing folder means there is no key file either; readKeyFile() then finds ENOENT too.
    const FileDescriptor directory(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directory) {
        if (errno == ENOENT)
            return;   // made private when the key file is made
        fail("Cannot open the folder of the key file", folder, errno);
    }
    struct stat status {};
    if (::fstat(directory.get(), &status) != 0)
        fail("Cannot examine the folder of the key file", folder, errno);
    if (status.st_uid != ::geteuid())
        throw SecretStoreError("The folder " + quoted(folder) + " of the key file belongs to another user");
    // Others who may list the folder see that there is a key; others who may write it can swap it.
    if ((status.st_mode & 077) != 0 && ::fchmod(directory.get(), status.st_mode & 07700) != 0)
        fail("Cannot make the folder of the key file private (chmod 700)", folder, errno);
}

void SecretStore::readKeyFile()
{
    // A link in the key file's place is refused: it could show the key to whoever made it.
    const OpenedFile opened = openRegularFile(keyFile_, AtALink::Refuse);
    // Only a missing file is quiet; any other system error, such as a link in its place, is
    // raised.
    if (opened.refusal == OpenRefusal::SystemError) {
        if (opened.error == ENOENT)
            return;
        fail("Cannot open the key file", keyFile_, opened.error);
    }
    if (!opened)
        throw SecretStoreError("The key file " + quoted(keyFile_) + ": not a regular file");
    const struct stat& status = opened.status;
    const int descriptor = opened.descriptor.get();
    if (status.st_uid != ::geteuid())
        throw SecretStoreError("The key file " + quoted(keyFile_) + " belongs to another user");
    // A key that others could have read protects nothing any more.
    if ((status.st_mode & 077) != 0)
        throw SecretStoreError("The key file " + quoted(keyFile_) +
                               " can be read or written by other users; allow only its owner (chmod 600)");
    // The size comes from fstat: a 31- or 33-byte file is refused before anything is read.
    if (status.st_size != static_cast<off_t>(key_.size()))
        throw SecretStoreError("The key file " + quoted(keyFile_) + " is damaged: it must hold " +
                               std::to_string(key_.size()) + " bytes");
    std::size_t got = 0;
    // read() may return fewer bytes than asked, so the loop goes on until all 32 are in. A 0
    // before that means the file shrank after fstat.
    while (got < key_.size()) {
        const ssize_t n = ::read(descriptor, key_.data() + got, key_.size() - got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // The half-read key is wiped before the error leaves, so no partial key stays in key_.
            sodium_memzero(key_.data(), key_.size());
            if (n == 0)
                throw SecretStoreError("The key file " + quoted(keyFile_) + " is damaged: it ends early");
            fail("Cannot read the key file", keyFile_, errno);
        }
        got += static_cast<std::size_t>(n);
    }
    haveKey_ = true;
}

void SecretStore::makeKeyFile()
{
    const std::filesystem::path folder = keyFile_.parent_path();
    if (!folder.empty()) {
        std::error_code error;
        // Only the parents are made here, with default permissions and any error ignored; the
        // mkdir below then reports a failure.
        std::filesystem::create_directories(folder.parent_path(), error);
        // The key's own folder is private when this store makes it; an existing one was made
        // private before the key file was looked for.
        if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST)
            fail("Cannot make the folder of the key file", keyFile_, errno);
    }
    // O_EXCL with O_NOFOLLOW makes the call fail on any existing entry, a link included, instead
    // of writing through it.
    const FileDescriptor file(::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (!file) {
        if (errno == EEXIST) {   // made by another run of the program in the meantime
            // Another run's file then goes through the same checks as one found at first.
            readKeyFile();
            return;
        }
        fail("Cannot make the key file", keyFile_, errno);
    }
    Key fresh;
    randombytes_buf(fresh.data(), fresh.size());
    std::size_t written = 0;
    while (written < fresh.size()) {
        const ssize_t n = ::write(file.get(), fresh.data() + written, fresh.size() - written);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            // A write of 0 bytes gives no errno, so EIO stands as the reason.
            const int reason = n < 0 ? errno : EIO;
            sodium_memzero(fresh.data(), fresh.size());
            ::unlink(keyFile_.c_str());
            fail("Cannot write the key file", keyFile_, reason);
        }
        written += static_cast<std::size_t>(n);
    }
    if (::fsync(file.get()) != 0) {
        const int reason = errno;
        sodium_memzero(fresh.data(), fresh.size());
        ::unlink(keyFile_.c_str());
        fail("Cannot write the key file", keyFile_, reason);
    }
    // key_ is set only after the file is synced, so a failure leaves the store without a key.
    key_ = fresh;
    sodium_memzero(fresh.data(), fresh.size());
    haveKey_ = true;
}

std::string SecretStore::protect(std::string_view secret)
{
    const Key& k = key(true);
    // The layout is nonce, then the authentication tag, then the ciphertext; crypto_secretbox_easy
    // writes tag and ciphertext together after the nonce.
    std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + secret.size());
    unsigned char* nonce = box.data();
    randombytes_buf(nonce, crypto_secretbox_NONCEBYTES);
    crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES,
                          reinterpret_cast<const unsigned char*>(secret.data()), secret.size(), nonce, k.data());
    std::string text(sodium_base64_ENCODED_LEN(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
    sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
    text.resize(std::strlen(text.c_str()));
    return std::string(kPrefix) + text;
}

std::optional<std::string> SecretStore::reveal(std::string_view line)
{
    if (!isProtected(line))
        return std::nullopt;
    const std::string_view text = line.substr(kPrefix.size());
    if (text.empty())
        return std::nullopt;
    // Base64 never decodes to more bytes than it has characters, so text.size() is always enough
    // room.
    std::vector<unsigned char> box(text.size());
    std::size_t length = 0;
    const char* end = nullptr;
    // sodium_base642bin needs the library started even when no key is needed yet.
    startSodium();
    // A line with characters after the base64, which stop the decoder early, is refused through
    // the end check.
    if (sodium_base642bin(box.data(), box.size(), text.data(), text.size(), nullptr, &length, &end,
                          sodium_base64_VARIANT_ORIGINAL) != 0 ||
        end != text.data() + text.size())
        return std::nullopt;
    // 40 bytes is the shortest box, the one an empty secret gives.
    if (length < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
        return std::nullopt;
    const Key* k = nullptr;
    try {
        k = &key(false);
    } catch (const SecretStoreError&) {
        // Without a key file the line was made by another user or the key is lost: it cannot be
        // read, which is all there is to say. A key file that is there but refused is the user's
        // to mend, so its reason goes on.
        std::error_code error;
        // symlink_status sees a dangling link as present, so such a file keeps its error instead
        // of reading as no key file.
        if (!std::filesystem::exists(std::filesystem::symlink_status(keyFile_, error)))
            return std::nullopt;
        throw;
    }
    const std::size_t cipherLength = length - crypto_secretbox_NONCEBYTES;
    std::string secret(cipherLength - crypto_secretbox_MACBYTES, '\0');
    // Fails for a line sealed with another key or altered in any byte, since the tag no longer
    // matches.
    if (crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(secret.data()), box.data() + crypto_secretbox_NONCEBYTES,
                                   cipherLength, box.data(), k->data()) != 0)
        return std::nullopt;
    return secret;
}

} // namespace platform::crypto
