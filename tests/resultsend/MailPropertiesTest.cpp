/*
 * Checks how setConnectionProperties and setMessageProperties fill an smtp::TSmtpCli from a
 * SenderSettings record. The helper entries varies only the login flag, port and password, so one
 * table can run every connection case. The message test starts from a client that already holds a
 * recipient and an attachment, and checks that both lists are replaced rather than appended to.
 */
#include "resultsend/CentreAddresses.h"
#include "resultsend/MailProperties.h"

#include <gtest/gtest.h>

using namespace resultsend;

namespace {
// Server, account and sender fields are the same for every call, so the host, sign-on and
// user-name checks hold for every table row.
SenderSettings entries(bool login, const char* port, const char* password)
{
    SenderSettings s;
    s.smtpServer = "smtp.example.org";
    s.accountName = "tim";
    s.senderName = "Tim Jansen";
    s.senderAddress = "tim@example.org";
    s.serverPort = port;
    s.authenticationRequired = login;
    s.password = password;
    return s;
}
} // namespace

TEST(MailProperties, TheLoginBoxDecidesPortPasswordAndLoginMethod)
{
    struct Case {
        bool login;
        const char* port;
        const char* password;
        const char* expectedPort;
        const char* expectedPassword;
        smtp::TSmtpAuthType auth;
    };
    // Each row holds its inputs, then the expected port, password and auth type. With the box off,
    // port and password are ignored: row one enters "2525" and a password but gets "smtp" and "".
    // With it on, an empty port still becomes "smtp", and any other port text passes through
    // exactly as typed.
    const Case cases[] = {
        {false, "2525", "geheim", "smtp", "", smtp::smtpAuthNone},
        {true, "", "geheim", "smtp", "geheim", smtp::smtpAuthLogin},
        {true, "2525", "geheim", "2525", "geheim", smtp::smtpAuthLogin},
        {true, " 2525 ", "", " 2525 ", "", smtp::smtpAuthLogin},   // unchanged, blanks included
    };
    for (const Case& c : cases) {
        smtp::TSmtpCli client;
        setConnectionProperties(client, entries(c.login, c.port, c.password));
        EXPECT_EQ(client.Host, "smtp.example.org");
        EXPECT_EQ(client.SignOn, "tim");   // the greeting name is the account name
        EXPECT_EQ(client.Username, "tim");
        // Streaming the input port names the failing row in the output.
        EXPECT_EQ(client.Port, c.expectedPort) << c.port;
        EXPECT_EQ(client.Password, c.expectedPassword);
        EXPECT_EQ(client.AuthType, c.auth);
    }
}

TEST(MailProperties, TheMessageGoesToBothCentreAddressesWithTheRaceFileAttached)
{
    smtp::TSmtpCli client;
    // These pre-filled entries must be gone afterwards, which shows the function clears both lists
    // before adding its own.
    client.RcptName().add("earlier@example.org");
    client.EmailFiles().add("earlier.zip");
    setMessageProperties(client, entries(false, "", ""), "/tmp/Mijn uitslagen/D1234567.zip", "3.01");
    EXPECT_EQ(client.RcptName().lines(),
              (std::vector<std::string>{std::string(kCentreFirstAddress), std::string(kCentreSecondAddress)}));
    EXPECT_EQ(client.HdrTo, kCentreFirstAddress);
    EXPECT_EQ(client.HdrFrom, "tim@example.org");
    // FromName gets the sender address too, not the sender name.
    EXPECT_EQ(client.FromName, "tim@example.org");
    EXPECT_EQ(client.HdrSubject, "Inzending auto-uitslag Welmor");
    // The body is the version line followed by one empty line.
    EXPECT_EQ(client.MailMessage().lines(), (std::vector<std::string>{"Inzending via Pellora versie 3.01", ""}));
    // Not checked here: the file was checked when it was chosen and is read while it is sent.
    EXPECT_EQ(client.EmailFiles().lines(), (std::vector<std::string>{"/tmp/Mijn uitslagen/D1234567.zip"}));
    // Headers the function does not set stay empty.
    EXPECT_EQ(client.HdrCc, "");
    EXPECT_EQ(client.HdrReplyTo, "");
    EXPECT_EQ(client.HdrSender, "");
}
