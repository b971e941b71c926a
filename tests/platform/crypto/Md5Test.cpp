/*
 * Checks the MD5, HMAC-MD5 and CRAM-MD5 functions against fixed digest vectors and against Qt's
 * own hash and message-authentication code. The streaming MD5 tests need the calls in this order:
 * an init on the context, any number of updates, then one final call that fills the digest. HMAC
 * results are compared as lowercase hex. The CRAM-MD5 test checks the whole response line.
 */
#include "platform/crypto/CramMd5.h"
#include "platform/crypto/HmacMd5.h"
#include "platform/crypto/Md5.h"

#include <QCryptographicHash>
#include <QMessageAuthenticationCode>

#include <gtest/gtest.h>

#include <random>

using namespace platform::crypto;

// Pairs an input with its expected lowercase hex digest, so a failure can print the input that
// caused it.
struct DigestCase {
    std::string input;
    std::string digest;
};

// The test suite of RFC 1321, appendix A.5.
TEST(Md5, GivesTheDigestsOfTheRfc1321Suite)
{
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The input is printed in quotes, so the empty-string case still shows up as "" in a failure
    // message.
    for (const auto& c : cases)
        EXPECT_EQ(md5Hex(c.input), c.digest) << '"' << c.input << '"';
}

// Pieces of every size, across block boundaries, give the digest of the whole; checked against
// Qt's own MD5 for lengths around the 56- and 64-byte edges of the padding.
TEST(Md5, UpdatesInPiecesGiveTheDigestOfTheWhole)
{
    // A fixed seed gives the same data and the same piece sizes on every run, so a failing length
    // can be reproduced.
    std::mt19937 random(7);
    // A 55-byte message is the longest whose padding byte and 8-byte length still fit one 64-byte
    // block (55 + 1 + 8 = 64). At 56 the padding spills into a second block. The values 119 and
    // 120 are the same boundary one block later.
    for (std::size_t length : {55u, 56u, 57u, 63u, 64u, 65u, 119u, 120u, 128u, 1000u}) {
        std::string data(length, '\0');
        for (char& c : data)
            c = static_cast<char>(random());
        TMD5Context context;
        MD5Init(context);
        for (std::size_t at = 0; at < length;) {
            // Pieces run from 0 to 69 bytes, so a piece can be empty or can span a whole 64-byte
            // block. The min stops the last piece from running past the end: with length 55, at 50
            // and a draw of 69, the piece is 5. An empty piece leaves at unchanged and the loop
            // simply draws again.
            const std::size_t piece = std::min<std::size_t>(length - at, random() % 70);
            // Alternating on parity sends data through both the string_view overload and the
            // pointer-and-length overload, both into the same context. Empty pieces always take
            // the string_view path.
            if (piece % 2 == 0)
                MD5Update(context, std::string_view(data).substr(at, piece));
            else
                MD5UpdateBuffer(context, data.data() + at, piece);
            at += piece;
        }
        TMD5Digest digest;
        MD5Final(context, digest);
        // Qt hashes the whole buffer in one call as the reference, and toHex gives lowercase, the
        // same as toLowerHex.
        const QByteArray expected = QCryptographicHash::hash(QByteArray::fromStdString(data), QCryptographicHash::Md5);
        EXPECT_EQ(toLowerHex(digest), expected.toHex().toStdString()) << length;
    }
}

struct HmacCase {
    std::string key;
    std::string data;
    std::string digest;
};

// The HMAC-MD5 test cases of RFC 2202, section 2.
TEST(HmacMd5, GivesTheDigestsOfRfc2202)
{
    // The key is the bytes 1 to 25, built in a loop because it has no printable literal.
    std::string key4;
    for (int i = 1; i <= 25; ++i)
        key4 += static_cast<char>(i);
    const HmacCase cases[] = {
        {std::string(16, '\x0b'), "Hi There", "9294727a3638bb1c13f48ef8158bfc9d"},
        {"Jefe", "what do ya want for nothing?", "750c783e6ab0b503eaa86e310a5db738"},
        {std::string(16, '\xaa'), std::string(50, '\xdd'), "56be34521d144c88dbb8c733f0e8b3f6"},
        {key4, std::string(50, '\xcd'), "697eaf0aca3a3aea3a75164746ffaa79"},
        {std::string(16, '\x0c'), "Test With Truncation", "56461ef2342edc00f9bab995690efd4c"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key - Hash Key First", "6b1ab7fe4bd7bf8f0b62e6ce61b9d0cd"},
        {std::string(80, '\xaa'), "Test Using Larger Than Block-Size Key and Larger Than One Block-Size Data",
         "6f630fad67cda0ee1fb1f562db3aa53e"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(toLowerHex(hmacMd5(c.key, c.data)), c.digest) << c.data;
}

// A key of exactly one block is used as it is; one byte more and its digest is the key.
TEST(HmacMd5, KeyOfOneBlockIsUsedAsItIsAndALongerOneByItsDigest)
{
    const std::string block(64, 'k');
    const std::string longer(65, 'k');
    const QByteArray message("challenge");
    // Computes the reference HMAC-MD5 with Qt for the given key over the fixed message, as
    // lowercase hex.
    auto qtHmac = [&](const std::string& key) {
        return QMessageAuthenticationCode::hash(message, QByteArray::fromStdString(key), QCryptographicHash::Md5).toHex().toStdString();
    };
    EXPECT_EQ(toLowerHex(hmacMd5(block, "challenge")), qtHmac(block));
    EXPECT_EQ(toLowerHex(hmacMd5(longer, "challenge")), qtHmac(longer));
    // A 65-byte key must give the same result as using its own 16-byte MD5 digest as the key. The
    // digest bytes are reinterpreted as chars to build that 16-byte key.
    EXPECT_EQ(toLowerHex(hmacMd5(longer, "challenge")), toLowerHex(hmacMd5(std::string(reinterpret_cast<const char*>(md5(longer).data()), 16), "challenge")));
}

// The example of RFC 2195, section 2.
TEST(CramMd5, AnswersTheChallengeOfRfc2195)
{
    // The response is the user name, a space, and the lowercase hex HMAC-MD5 of the challenge
    // keyed by the secret.
    EXPECT_EQ(cramMd5Response("tim", "tanstaaftanstaaf", "<1896.697170952@postoffice.reston.mci.net>"),
              "tim b913a602c7eda7a495b4e6e7334d3890");
}
