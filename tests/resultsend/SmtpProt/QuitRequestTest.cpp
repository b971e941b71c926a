// The blocking client gives up when the application is asked to quit. A test of its own: the
// application's quit request stays for the rest of the process.
#include "resultsend/SmtpProt/SmtpProt.h"
#include "tests/support/FakeSmtpServer.h"

#include <QCoreApplication>
#include <QTimer>

#include <gtest/gtest.h>

using namespace smtp;

TEST(SyncClient, TheApplicationsQuitRequestEndsAWaitWithoutTimeLimit)
{
    testing_support::FakeSmtpServer server({testing_support::on("", "220 hi\r\n"), testing_support::FakeStep{"HELO", false, {}, false}});
    TSyncSmtpCli client;
    client.Host = "127.0.0.1";
    client.Port = std::to_string(server.port());
    client.Timeout = 0;
    QTimer::singleShot(300, [] {
        QEvent quit(QEvent::Quit);
        QCoreApplication::sendEvent(QCoreApplication::instance(), &quit);
    });
    EXPECT_FALSE(client.OpenSync());
    EXPECT_EQ(client.ErrorMessage(), "426 Timeout");
    EXPECT_FALSE(client.QuitSync()) << "the request stays: every later wait gives up too";
}
