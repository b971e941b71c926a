#pragma once
// A real SMTP server for a test: Debian's aiosmtpd (tests/support/smtp/aiosmtpd_server.py, run
// with /usr/bin/python3) on a free loopback port, with AUTH LOGIN, PLAIN and CRAM-MD5 for one
// user, storing every message it accepts in a temporary directory. Started by the constructor,
// stopped by the destructor.
//
//     SmtpServerFixture server({.user = "tim", .password = "secret"});
//     client.Host = "127.0.0.1";
//     client.Port = std::to_string(server.port());
//     ... send ...
//     StoredMessage message = server.message(0);
//     ParsedMessage parsed = server.parse(message);

#include "tests/support/TempDir.h"

#include <QProcess>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// One message as the server received it.
struct StoredMessage {
    std::string mailFrom;
    std::vector<std::string> rcptTos;
    std::string login;      // the authenticated user, or empty
    std::string helo;       // the name given in HELO or EHLO
    std::string raw;        // the message bytes, CR LF line ends, dots unstuffed
    std::filesystem::path file;
};

using HeaderField = std::pair<std::string, std::string>;

struct MessagePart {
    std::vector<HeaderField> headers;   // in order, values as Python's email package unfolds them
    std::string contentType;            // e.g. "application/octet-stream"
    std::string filename;               // of Content-Disposition, or empty
    std::string name;                   // the name parameter of Content-Type, or empty
    std::string payload;                // decoded by its transfer encoding
    std::vector<std::string> defects;   // what the parser found wrong
};

// A message as Python's email package reads it.
struct ParsedMessage {
    std::vector<HeaderField> headers;
    bool multipart = false;
    std::string boundary;
    std::string preamble;
    std::vector<std::string> defects;
    std::vector<MessagePart> parts;     // a message that is not multipart is one part
};

// The server could not listen where it was asked to (the address or port is taken, or the port
// is below 1024 and the test does not run as root).
class ListenError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class SmtpServerFixture {
public:
    struct Options {
        std::string user;        // empty: every login is refused
        std::string password;
        bool sink = false;       // store nothing
        std::string host = "127.0.0.1";   // the loopback address to listen on
        std::uint16_t port = 0;           // 0: a free one
        bool authRequired = false;        // refuse MAIL before a login
    };

    // Throws std::runtime_error when the server does not come up, ListenError when it cannot listen
    // on the address and port asked for.
    explicit SmtpServerFixture(Options options);
    SmtpServerFixture() : SmtpServerFixture(Options{}) {}
    ~SmtpServerFixture();
    SmtpServerFixture(const SmtpServerFixture&) = delete;
    SmtpServerFixture& operator=(const SmtpServerFixture&) = delete;

    std::uint16_t port() const { return port_; }
    const std::filesystem::path& messageDirectory() const { return messages_.path(); }

    // The messages stored so far, in the order received.
    std::vector<StoredMessage> messages() const;
    StoredMessage message(std::size_t index) const;
    // Parses a stored message with Python's email package (tests/support/smtp/parse_message.py).
    ParsedMessage parse(const StoredMessage& message) const;

    // The script's directory in the source tree.
    static std::filesystem::path scriptDirectory();

private:
    TempDir messages_;
    TempDir parsed_;
    std::unique_ptr<QProcess> process_;
    std::uint16_t port_ = 0;
};

} // namespace testing_support
