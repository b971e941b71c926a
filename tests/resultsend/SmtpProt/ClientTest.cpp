// The client without a server: start values, state changes, setters, triggers, the date text,
// and the requests that end or raise before anything is sent.
#include "ClientRecorder.h"

#include "resultsend/SmtpProt/SmtpProt.h"

#include "tests/support/EventLoop.h"
#include <QTimeZone>

#include <gtest/gtest.h>

using namespace smtp;

namespace {
// Opens the protected operations of the client to the tests.
class ProbeClient : public TSmtpCli {
public:
    using TCustomSmtpClient::CheckReady;
    using TCustomSmtpClient::Notify;
    using TCustomSmtpClient::SetErrorMessage;
    using TCustomSmtpClient::StateChange;
    using TCustomSmtpClient::TriggerCommand;
    using TCustomSmtpClient::TriggerDisplay;
    using TCustomSmtpClient::TriggerProcessHeader;
    using TCustomSmtpClient::TriggerResponse;
    using TCustomSmtpClient::TriggerSessionClosed;
    using TCustomSmtpClient::TriggerSessionConnected;
    using TCustomSmtpClient::TriggerStateChange;
    // Forwards to TriggerGetData, whose handler fills line with at most max characters and clears
    // more to end the body.
    void triggerGetData(int n, char* line, int max, bool& more) { TSmtpCli::TriggerGetData(n, line, max, more); }
};
} // namespace

TEST(SmtpClient, StartsWithTheDocumentedValues)
{
    // A fresh client's fixed start values; a change to any default shows up here.
    TSyncSmtpCli client;
    EXPECT_EQ(client.State(), smtpReady);
    EXPECT_EQ(client.Port, "smtp");
    EXPECT_EQ(client.LocalAddr, "0.0.0.0");
    EXPECT_EQ(client.CharSet, "iso-8859-1");
    EXPECT_EQ(client.AuthType, smtpAuthNone);
    EXPECT_EQ(client.ContentType(), smtpPlainText);
    EXPECT_EQ(client.ContentTypeText(), "text/plain");
    EXPECT_FALSE(client.OwnHeaders);
    EXPECT_EQ(client.Tag, 0);
    EXPECT_TRUE(client.RcptName().empty());
    EXPECT_TRUE(client.MailMessage().empty());
    EXPECT_TRUE(client.EmailFiles().empty());
    EXPECT_EQ(client.Timeout, 15);
    EXPECT_FALSE(client.MultiThreaded);
    EXPECT_TRUE(client.ErrorMessage().empty());
    EXPECT_TRUE(client.LastResponse().empty());
}

// StateChange notifies only on a real change and can be told not to notify; CheckReady passes
// smtpReady and smtpInternalReady and raises "SMTP component not ready" for every busy state
// listed, which also makes Quit and Open raise.
TEST(SmtpClient, StateChangeNotifiesOnlyARealChangeAndCheckReadyAdmitsTwoStates)
{
    ProbeClient client;
    int notices = 0;
    client.OnStateChange = [&](TCustomSmtpClient&) { ++notices; };
    // Setting the state the client already has sends no notice.
    client.StateChange(smtpReady);
    EXPECT_EQ(notices, 0);
    client.StateChange(smtpInternalReady);
    EXPECT_EQ(notices, 1);
    EXPECT_NO_THROW(client.CheckReady());
    // Notify::No changes the state without calling OnStateChange.
    client.StateChange(smtpWaitingBanner, ProbeClient::Notify::No);
    EXPECT_EQ(notices, 1);
    for (TSmtpState busy : {smtpDnsLookup, smtpConnecting, smtpConnected, smtpWaitingBanner, smtpWaitingResponse, smtpAbort}) {
        client.StateChange(busy);
        try {
            client.CheckReady();
            ADD_FAILURE() << "state " << busy << " passed";
        } catch (const SmtpException& e) {
            EXPECT_STREQ(e.what(), "SMTP component not ready");
        }
        EXPECT_THROW(client.Quit(), SmtpException);
        EXPECT_THROW(client.Open(), SmtpException);
    }
    // Returns the client to smtpReady before it is destroyed.
    client.StateChange(smtpReady);
}

TEST(SmtpClient, ContentTypeTextFollowsTheContentType)
{
    TSmtpCli client;
    client.SetContentType(smtpHTML);
    EXPECT_EQ(client.ContentTypeText(), "text/html");
    client.SetContentType(smtpHTML);
    EXPECT_EQ(client.ContentTypeText(), "text/html");
    client.SetContentType(smtpPlainText);
    EXPECT_EQ(client.ContentTypeText(), "text/plain");
}

// Set lists copy their source: the copy survives the source being cleared and destroyed, assigning
// the client's own list keeps both entries, and an empty list or nullptr empties it.
TEST(SmtpClient, AssignedListsAreCopiedAndANullListEmpties)
{
    TSmtpCli client;
    auto source = std::make_unique<platform::StringList>();
    source->add("a@example.com");
    source->add("b@example.com");
    client.SetRcptName(source.get());
    source->clear();
    source.reset();
    EXPECT_EQ(client.RcptName().lines(), (std::vector<std::string>{"a@example.com", "b@example.com"}));
    client.SetRcptName(&client.RcptName());
    EXPECT_EQ(client.RcptName().count(), 2u);
    platform::StringList empty;
    client.SetRcptName(&empty);
    EXPECT_TRUE(client.RcptName().empty());
    client.MailMessage().add("x");
    client.SetMailMessage(nullptr);
    EXPECT_TRUE(client.MailMessage().empty());
}

// SetEMailFiles trims each name, skips blank names and raises on the first missing file, keeping
// the files accepted before it.
TEST(SmtpClient, EmailFilesTakesExistingFilesTrimmedAndStopsAtAMissingOne)
{
    TSmtpCli client;
    const std::string existing = std::string(WELMOR_TEST_SOURCE_FILE);
    platform::StringList names;
    // The spaces and the tab around the name are trimmed before the file is looked up.
    names.add("  " + existing + " \t");
    names.add("   ");
    names.add("/no/such/file.zip");
    names.add(existing);
    try {
        client.SetEMailFiles(&names);
        ADD_FAILURE() << "no exception";
    } catch (const SmtpException& e) {
        EXPECT_STREQ(e.what(), "File not found '/no/such/file.zip'");
    }
    // Only the first name was kept: the fourth exists, but it comes after the missing one and is
    // never reached.
    EXPECT_EQ(client.EmailFiles().lines(), std::vector<std::string>{existing});
    client.SetEMailFiles(nullptr);
    EXPECT_TRUE(client.EmailFiles().empty());
}

// Without an accepted EHLO, Auth is refused locally with "500 ESMTP not supported."; a second
// refusal updates LastResponse, while ErrorMessage keeps its first text.
TEST(SmtpClient, SetErrorMessageKeepsTheFirstText)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    // A refused AUTH (no EHLO accepted) sets LastResponse and ErrorMessage without a server.
    client.Auth();
    EXPECT_EQ(client.ErrorMessage(), "500 ESMTP not supported.");
    // ErrorMessage was already set inside the call, but the completion arrives only from the event
    // loop.
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done, (std::vector<RequestDone>{{smtpAuth, 500}}));
    client.AuthType = smtpAuthLogin;
    client.Auth();
    EXPECT_EQ(client.LastResponse(), "500 ESMTP not supported.");
    EXPECT_EQ(client.ErrorMessage(), "500 ESMTP not supported.");
}

// With no handlers set, each trigger does nothing and raises nothing; for GetData, the missing
// handler clears more, so the body ends.
TEST(SmtpClient, TriggersWithoutHandlersDoNothing)
{
    ProbeClient client;
    platform::StringList lines;
    client.TriggerDisplay("x");
    client.TriggerCommand("x");
    client.TriggerResponse("x");
    client.TriggerSessionConnected(0);
    client.TriggerSessionClosed(0);
    client.TriggerStateChange();
    client.TriggerProcessHeader(lines);
    // The buffer has room for 1023 characters plus the terminator, the same limit the conversation
    // tests expect from OnGetData.
    char line[1025] = "left";
    bool more = true;
    client.triggerGetData(1, line, 1023, more);
    EXPECT_FALSE(more) << "no OnGetData: the body ends";
}

// Quit without a connection completes with code 0, but only once the loop runs, and it sends no
// command.
TEST(SmtpClient, QuitWithoutConnectionCompletesFromTheLoopWithZero)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    client.Quit();
    EXPECT_TRUE(recorder.done.empty()) << "never inside the call";
    EXPECT_EQ(client.State(), smtpReady);
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done, (std::vector<RequestDone>{{smtpQuit, 0}}));
    EXPECT_TRUE(recorder.commands.empty());
}

// Mail and Helo need a connection and RcptTo needs recipients; they raise synchronously, and 50 ms
// of loop time brings no completion and no command.
TEST(SmtpClient, RequestsThatCannotStartRaiseAndReportNothing)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    auto message = [](auto call) {
        try {
            call();
        } catch (const SmtpException& e) {
            return std::string(e.what());
        }
        return std::string("no exception");
    };
    EXPECT_EQ(message([&] { client.Mail(); }), "SMTP component not connected");
    EXPECT_EQ(message([&] { client.Helo(); }), "SMTP component not connected");
    EXPECT_EQ(message([&] { client.RcptTo(); }), "RcptName list is empty");
    testing_support::processEventsFor(50);
    EXPECT_TRUE(recorder.done.empty());
    EXPECT_TRUE(recorder.commands.empty());
}

// With Host empty, Open raises but leaves the state at smtpDnsLookup; only Abort brings it back to
// smtpReady.
TEST(SmtpClient, AnEmptyHostRaisesFromOpenAndLeavesTheLookupStateUntilAbort)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    EXPECT_THROW(client.Open(), std::exception);
    EXPECT_EQ(client.State(), smtpDnsLookup);
    client.Abort();
    EXPECT_EQ(client.State(), smtpReady);
}

// A local date and time, a bias in minutes, and the GMT text expected from them.
struct DateCase {
    const char* name;
    QDate date;
    QTime time;
    int bias;
    const char* text;
};

// Rfc822DateTime adds the bias to the local time: -60 takes 10:03:07 back to 09:03:07, and 300
// takes 22:00:59 on 29 Feb 2004 to 03:00:59 on 1 Mar.
TEST(Rfc822DateTime, WritesTheLocalTimeAsGreenwichTime)
{
    const DateCase cases[] = {
        {"OneHourEast", {2004, 2, 5}, {10, 3, 7}, -60, "Thu, 5 Feb 2004 09:03:07 GMT"},
        {"CrossesMidnightBackToTheOldYear", {2004, 1, 1}, {0, 30, 0}, -60, "Wed, 31 Dec 2003 23:30:00 GMT"},
        {"WestCrossesIntoTheNextMonth", {2004, 2, 29}, {22, 0, 59}, 300, "Mon, 1 Mar 2004 03:00:59 GMT"},
        {"NoBias", {1999, 12, 31}, {23, 59, 59}, 0, "Fri, 31 Dec 1999 23:59:59 GMT"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Rfc822DateTime(QDateTime(c.date, c.time), c.bias), c.text) << c.name;
    // The system's own bias: the text is the present Greenwich time.
    const QDateTime now = QDateTime::currentDateTime();
    // Without a bias, the system's own offset applies, so the text equals the UTC time formatted
    // with bias 0.
    EXPECT_EQ(Rfc822DateTime(now), Rfc822DateTime(now.toUTC(), 0));
}
