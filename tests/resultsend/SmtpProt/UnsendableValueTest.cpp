// A value with CR, LF or NUL in a command argument or a header line is refused before any byte
// of its request is sent: the request fails with 500 naming the value, the server never sees a
// part of it, and the connection serves the next request as before.
#include "ClientRecorder.h"

#include "resultsend/SmtpProt/SmtpProt.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/SmtpServerFixture.h"

#include <gtest/gtest.h>

#include <functional>

using namespace smtp;
using testing_support::FakeSmtpServer;
using testing_support::on;
using testing_support::SmtpServerFixture;

namespace {

void setUpClient(TSmtpCli& client, std::uint16_t port)
{
    client.Host = "127.0.0.1";
    client.Port = std::to_string(port);
    client.SignOn = "pigeon-club";
    client.Username = "tim";
    client.Password = "tanstaaf";
    client.FromName = "club@example.com";
    client.HdrFrom = "Club <club@example.com>";
    client.HdrTo = "first@centre.test";
    client.HdrSubject = "Inzending auto-uitslag Welmor";
    client.RcptName().add("first@centre.test");
    client.RcptName().add("second@centre.test");
    client.MailMessage().add("Inzending via Pellora versie 1.0");
}

std::string refusal(const std::string& value) { return "500 CR, LF or NUL in " + value + ": the request is not sent"; }

struct ValueCase {
    const char* name;
    std::function<void(TSmtpCli&)> spoil;
    std::string value;   // as the error names it
};

void PrintTo(const ValueCase& c, std::ostream* out) { *out << c.name; }

class MailWithUnsendableValue : public testing::TestWithParam<ValueCase> {};

TEST_P(MailWithUnsendableValue, IsRefusedBeforeMailFromAndTheSessionGoesOn)
{
    SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server.port());
    client.AuthType = smtpAuthLogin;
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(1));
    ASSERT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 0})) << client.ErrorMessage();
    const std::size_t commandsAfterOpen = recorder.commands.size();
    const std::size_t traceAfterOpen = recorder.display.size();

    GetParam().spoil(client);
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 500}));
    EXPECT_EQ(client.ErrorMessage(), refusal(GetParam().value));
    EXPECT_EQ(client.LastResponse(), client.ErrorMessage());
    EXPECT_EQ(client.RequestResult(), 500);
    EXPECT_EQ(recorder.commands.size(), commandsAfterOpen) << "sent: " << recorder.commands.back();
    EXPECT_EQ(recorder.display.size(), traceAfterOpen) << "traced: " << recorder.display.back();

    // The same session sends the message once the value is clean; the server holds only that one.
    client.FromName = "club@example.com";
    client.HdrFrom = "Club <club@example.com>";
    client.HdrTo = "first@centre.test";
    client.HdrCc.clear();
    client.HdrReplyTo.clear();
    client.HdrReturnPath.clear();
    client.HdrSender.clear();
    client.HdrSubject = "Inzending auto-uitslag Welmor";
    client.CharSet = "iso-8859-1";
    client.RcptName().clear();
    client.RcptName().add("first@centre.test");
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(3));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 0})) << client.ErrorMessage();
    testing_support::processEventsFor(100);
    const auto messages = server.messages();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rcptTos, (std::vector<std::string>{"first@centre.test"}));
    EXPECT_EQ(messages[0].raw.find("Injected"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, MailWithUnsendableValue, testing::Values(
    ValueCase{"LineFeedInTheEnvelopeSender", [](TSmtpCli& c) { c.FromName = "club@example.com\nX-Injected: yes"; }, "FromName"},
    ValueCase{"CrLfInTheFromHeader", [](TSmtpCli& c) { c.HdrFrom = "Club <club@example.com>\r\nX-Injected: yes"; }, "HdrFrom"},
    ValueCase{"TrailingLineFeedInTheFromHeader", [](TSmtpCli& c) { c.HdrFrom = "club@example.com\n"; }, "HdrFrom"},
    ValueCase{"EndOfDataInTheSubject", [](TSmtpCli& c) { c.HdrSubject = "Uitslag\r.\r\nRSET"; }, "HdrSubject"},
    ValueCase{"NulInTheSender", [](TSmtpCli& c) { c.HdrSender = std::string("club\0X-Injected", 15); }, "HdrSender"},
    ValueCase{"LineBreakInTo", [](TSmtpCli& c) { c.HdrTo = "first@centre.test\r\nX-Injected: yes"; }, "HdrTo"},
    ValueCase{"LineBreakInCc", [](TSmtpCli& c) { c.HdrCc = "\n"; }, "HdrCc"},
    ValueCase{"LineBreakInReplyTo", [](TSmtpCli& c) { c.HdrReplyTo = "a@b.test\nX-Injected: yes"; }, "HdrReplyTo"},
    ValueCase{"LineBreakInReturnPath", [](TSmtpCli& c) { c.HdrReturnPath = "a@b.test\nX-Injected: yes"; }, "HdrReturnPath"},
    ValueCase{"LineBreakInTheCharSet", [](TSmtpCli& c) { c.CharSet = "utf-8\"\r\nX-Injected: \"yes"; }, "CharSet"},
    ValueCase{"CommandInTheSecondRecipient",
              [](TSmtpCli& c) { c.RcptName().set(1, "second@centre.test>\r\nRCPT TO:<injected@centre.test"); }, "RcptName line 2"}),
    [](const testing::TestParamInfo<ValueCase>& c) { return std::string(c.param.name); });

// What a value holds around it is no part of the envelope command: it is trimmed there as
// before, and only the header lines decide about HdrFrom.
TEST(UnsendableValue, ALineEndAroundAnEnvelopeAddressIsTrimmedAsBefore)
{
    SmtpServerFixture server;
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server.port());
    client.FromName = "\r\nclub@example.com\r\n";
    client.RcptName().set(0, "first@centre.test\r\n");
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(1));
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 0})) << client.ErrorMessage();
    ASSERT_TRUE(testing_support::waitUntil([&] { return server.messages().size() == 1; }));
    EXPECT_EQ(server.message(0).mailFrom, "club@example.com");
}

struct OpenCase {
    const char* name;
    TSmtpAuthType auth;
    std::function<void(TSmtpCli&)> spoil;
    std::string value;
};

void PrintTo(const OpenCase& c, std::ostream* out) { *out << c.name; }

class OpenWithUnsendableValue : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenWithUnsendableValue, IsRefusedBeforeTheConnectionIsMade)
{
    FakeSmtpServer server({on("", "220 fake.test ESMTP\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server.port());
    client.AuthType = GetParam().auth;
    GetParam().spoil(client);
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(1));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 500}));
    EXPECT_EQ(client.ErrorMessage(), refusal(GetParam().value));
    EXPECT_TRUE(recorder.commands.empty());
    testing_support::processEventsFor(100);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(client.State(), smtpReady);
}

INSTANTIATE_TEST_SUITE_P(Values, OpenWithUnsendableValue, testing::Values(
    OpenCase{"HeloName", smtpAuthNone, [](TSmtpCli& c) { c.SignOn = "club\r\nMAIL FROM:<injected@example.com>"; }, "SignOn"},
    OpenCase{"EhloName", smtpAuthLogin, [](TSmtpCli& c) { c.SignOn = "club\n"; }, "SignOn"},
    OpenCase{"LoginName", smtpAuthLogin, [](TSmtpCli& c) { c.Username = "tim\n"; }, "Username"},
    OpenCase{"CramMd5Password", smtpAuthCramMD5, [](TSmtpCli& c) { c.Password = "tan\rstaaf"; }, "Password"},
    OpenCase{"PlainIdentity", smtpAuthPlain, [](TSmtpCli& c) { c.FromName = std::string("club\0tim", 8); }, "FromName"}),
    [](const testing::TestParamInfo<OpenCase>& c) { return std::string(c.param.name); });

// The single commands check their own values in the same way, after the misuse checks.
TEST(UnsendableValue, SingleCommandsAreRefusedAfterTheMisuseChecks)
{
    FakeSmtpServer server({on("", "220 fake.test ESMTP\r\n"), on("HELO", "250 hello\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server.port());
    client.FromName = "club@example.com\nRSET";
    try {
        client.MailFrom();
        ADD_FAILURE() << "no exception";
    } catch (const SmtpException& e) {
        EXPECT_STREQ(e.what(), "SMTP component not connected");
    }
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(1));
    ASSERT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 0}));

    client.MailFrom();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMailFrom, 500}));
    client.HdrTo = "first@centre.test\r\nRSET";
    client.Vrfy();
    ASSERT_TRUE(recorder.waitForDone(3));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpVrfy, 500}));
    client.Data();
    ASSERT_TRUE(recorder.waitForDone(4));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpData, 500}));
    EXPECT_EQ(client.LastResponse(), refusal("HdrTo"));
    EXPECT_EQ(client.ErrorMessage(), refusal("FromName")) << "the first failure stays";
    testing_support::processEventsFor(100);
    EXPECT_EQ(server.transcript(), (std::vector<std::string>{"HELO pigeon-club"}));
}

} // namespace
