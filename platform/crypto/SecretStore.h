#pragma once
// The per-user secret store: a secret (a password) turned into one printable line that only the
// same user, with the same key, can turn back into the secret.
//
// The key is 32 random bytes in a key file that belongs to the user and that nobody else may read
// (mode 0600, in a folder of mode 0700), made on the first protect(). A protected line is
//
//     "sodium1:" + base64(nonce || ciphertext)
//
// with libsodium's crypto_secretbox (XSalsa20-Poly1305) under a fresh random nonce per line, so
// that a damaged or foreign line is recognised as such and never decrypts to garbage.
//
// A key file that another user owns, that the group or others may read or write, that is not a
// regular file or that has the wrong size is refused: protect() raises SecretStoreError and
// reveal() gives no secret. The key file's folder is made private (0700) when others may read or
// write it, and refused when it belongs to another user. The store never writes, logs or traces a
// secret.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::crypto {

// A key file that cannot be made, read or trusted, or libsodium that cannot start. The message
// names the key file and the reason, in English, and never holds a secret.
class SecretStoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SecretStore {
public:
    // The printable prefix that tells a protected line from a plain one.
    static constexpr std::string_view kPrefix = "sodium1:";

    // A store whose key lives in `keyFile`; nothing is read or made before it is needed.
    explicit SecretStore(std::filesystem::path keyFile);
    ~SecretStore();
    SecretStore(const SecretStore&) = delete;
    SecretStore& operator=(const SecretStore&) = delete;

    // The key file of `program` in the user's configuration folder:
    // $XDG_CONFIG_HOME/Welmor/<program>.key, or ~/.config/Welmor/<program>.key without it.
    static std::filesystem::path userKeyFile(std::string_view program);

    const std::filesystem::path& keyFile() const { return keyFile_; }

    // True when `line` is in the protected form (it begins with kPrefix).
    static bool isProtected(std::string_view line);

    // The protected line of `secret`. Makes the key file when there is none yet. Raises
    // SecretStoreError when the key file cannot be made or read or is refused.
    std::string protect(std::string_view secret);

    // The secret of a protected line; nothing when the line is damaged, was made with another
    // key, or there is no key file (a missing key file is not made here). Raises SecretStoreError
    // with the reason when the key file is there but refused (other users may read it, ...).
    std::optional<std::string> reveal(std::string_view line);

private:
    using Key = std::array<unsigned char, 32>;
    // Reads the key, making it first when `make` is set and there is no key file.
    const Key& key(bool make);
    void makeKeyFile();
    void readKeyFile();
    // Makes the key file's folder, if it is there, the user's alone; raises SecretStoreError when
    // it is another user's or cannot be made private.
    void secureFolder() const;

    std::filesystem::path keyFile_;
    Key key_{};
    bool haveKey_ = false;
};

} // namespace platform::crypto
