// The blocking client: each request run to its end with a time limit.
#include "ClientRecorder.h"

#include "resultsend/SmtpProt/SmtpProt.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/Files.h"
#include "tests/support/SmtpServerFixture.h"
#include "tests/support/TempDir.h"

#include <QElapsedTimer>
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <thread>

using namespace smtp;
using testing_support::FakeSmtpServer;
using testing_support::FakeStep;
using testing_support::on;
using testing_support::onLine;

namespace {
void setUp(TSyncSmtpCli& client, std::uint16_t port)
{
    client.Host = "127.0.0.1";
    client.Port = std::to_string(port);
    client.SignOn = "pigeon-club";
    client.FromName = "club@example.com";
    client.HdrFrom = "club@example.com";
    client.HdrTo = "first@centre.test";
    client.HdrSubject = "Sync";
}
} // namespace

TEST(SyncClient, RunsEachRequestToItsEndAgainstARealServer)
{
    testing_support::SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    testing_support::TempDir files;
    testing_support::writeFile(files / "W1.zip", std::string(100000, 'w'));
    TSyncSmtpCli client;
    ClientRecorder recorder(client);
    setUp(client, server.port());
    client.Username = "tim";
    client.Password = "tanstaaf";
    client.AuthType = smtpAuthCramMD5;
    client.MultiThreaded = true;

    EXPECT_FALSE(client.RcptToSync()) << "not connected: false, no exception";
    EXPECT_TRUE(client.OpenSync()) << client.ErrorMessage();
    EXPECT_FALSE(client.RcptToSync()) << "empty RcptName: false, no exception";
    client.RcptName().add("first@centre.test");
    client.MultiThreaded = false;
    EXPECT_TRUE(client.MailFromSync());
    EXPECT_TRUE(client.RcptToSync());
    client.EmailFiles().add((files / "W1.zip").string());
    EXPECT_TRUE(client.DataSync()) << "the Data of TSmtpCli runs: the MIME message";
    EXPECT_TRUE(client.RsetSync());
    EXPECT_TRUE(client.QuitSync());
    const auto parsed = server.parse(server.message(0));
    ASSERT_EQ(parsed.parts.size(), 2u);
    EXPECT_EQ(parsed.parts[1].payload, std::string(100000, 'w'));
    EXPECT_TRUE(client.QuitSync()) << "without connection: done at the first check";
    EXPECT_TRUE(client.AbortSync());
}

TEST(SyncClient, ASilentServerTimesOutWith426Timeout)
{
    FakeSmtpServer server({on("", "220 hi\r\n"), FakeStep{"HELO", false, {}, false}});
    TSyncSmtpCli client;
    ClientRecorder recorder(client);
    setUp(client, server.port());
    client.Timeout = 1;
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(client.OpenSync());
    EXPECT_GE(elapsed.elapsed(), 900);
    EXPECT_LT(elapsed.elapsed(), 5000);
    EXPECT_EQ(client.ErrorMessage(), "426 Timeout");
    EXPECT_EQ(client.StatusCode(), 426);
    EXPECT_EQ(client.State(), smtpReady);
    // The aborted request's own completion follows at the next processing of events.
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 426}));
}

TEST(SyncClient, AMessageSlowerInTotalThanTheLimitButNeverBetweenTwoLinesGoesThrough)
{
    FakeSmtpServer server({on("", "220 hi\r\n"), on("HELO", "250 ok\r\n"), on("MAIL", "250 ok\r\n"), on("RCPT", "250 ok\r\n"),
                           on("DATA", "354 go\r\n"), onLine(".", "250 queued\r\n")});
    TSyncSmtpCli client;
    setUp(client, server.port());
    client.RcptName().add("first@centre.test");
    client.Timeout = 1;
    client.OnGetData = [](TCustomSmtpClient&, int lineNum, char* line, int, bool& more) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        std::snprintf(line, 32, "line %d", lineNum);
        more = lineNum <= 20;
    };
    ASSERT_TRUE(client.OpenSync());
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_TRUE(client.MailSync()) << client.ErrorMessage();
    EXPECT_GT(elapsed.elapsed(), 2000);
}
