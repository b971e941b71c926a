/*
 * Joins the user name, one blank, and toLowerHex of hmacMd5 keyed by the password over the
 * challenge.
 */
#include "platform/crypto/CramMd5.h"

#include "platform/crypto/HmacMd5.h"

namespace platform::crypto {

std::string cramMd5Response(std::string_view user, std::string_view password, std::string_view challenge)
{
    std::string response(user);
    response += ' ';
    response += toLowerHex(hmacMd5(password, challenge));
    return response;
}

} // namespace platform::crypto
