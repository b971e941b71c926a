#pragma once
// The client's answer to a CRAM-MD5 challenge (RFC 2195): the user name, one blank, and the
// HMAC-MD5 of the challenge keyed with the password, as 32 lower-case hexadecimal digits.
// The answer is not yet base64-encoded.

#include <string>
#include <string_view>

namespace platform::crypto {

std::string cramMd5Response(std::string_view user, std::string_view password, std::string_view challenge);

} // namespace platform::crypto
