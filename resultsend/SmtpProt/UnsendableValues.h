#pragma once
// What the client refuses to send inside a command or header line: CR, LF or NUL would end the
// line early and let the rest of the value pass as lines of its own.

#include <stdexcept>
#include <string>
#include <string_view>

namespace smtp {

// True when `value` holds no CR, LF or NUL.
bool sendable(std::string_view value);

// The failure text that names the value and what is therefore not sent: "500 CR, LF or NUL in
// <value>: the <notSent> is not sent".
std::string unsendableRefusal(const std::string& value, std::string_view notSent);

// Raised inside the message transfer by a value that becomes known only there (the content type
// that OnAttachContentType gives) and cannot be sent; what() is the whole failure text. The data
// transfer then drops the connection rather than end the message.
class UnsendableInMessage : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace smtp
