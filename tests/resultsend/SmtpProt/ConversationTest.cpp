// Conversations with a scripted server for what a real server rarely does: each case checks the
// completions (type and code), LastResponse, ErrorMessage and the transcript of what was sent.
#include "ClientRecorder.h"

#include "resultsend/SmtpProt/Base64.h"
#include "resultsend/SmtpProt/SmtpProt.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/Files.h"
#include "tests/support/TempDir.h"

#include <QTcpServer>
#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <functional>

using namespace smtp;
using testing_support::closeOn;
using testing_support::FakeSmtpServer;
using testing_support::FakeStep;
using testing_support::on;
using testing_support::onLine;

namespace {

// The steps a case performs, in order: Done waits for the next completion, Pause runs the loop for
// 300 ms, and each other act calls the client method of that name.
enum class Act { Connect, Open, Mail, Quit, Abort, Done, Pause };

// One scripted case: the server script, the client's acts, the completions expected, the final
// LastResponse and ErrorMessage, and the lines the server should receive.
struct Conversation {
    const char* name;
    std::vector<FakeStep> script;
    std::vector<Act> acts;
    std::vector<RequestDone> done;
    std::string lastResponse;
    std::string errorMessage;
    std::vector<std::string> transcript;   // "Date: *" stands for the date line
    TSmtpAuthType auth = smtpAuthNone;
    std::vector<std::string> recipients = {"a@example.com"};
    bool transcriptIsPrefix = false;   // the client may send more before it sees a close
};

// Prints only the case name, so gtest output does not dump the whole script.
void PrintTo(const Conversation& c, std::ostream* out) { *out << c.name; }

// An empty expectation makes the server send the greeting as soon as the client connects.
FakeStep greeting() { return on("", "220 fake.test ESMTP\r\n"); }
// Matches a line but sends no reply chunks, which keeps the client waiting until it aborts.
FakeStep silentOn(std::string expect) { return FakeStep{std::move(expect), false, {}, false}; }

// The header and body lines of the default message of these cases.
std::vector<std::string> messageLines()
{
    // What the client sends after DATA when OwnHeaders is off: the headers built from
    // setUpClient's values, an empty line, the one body line and the closing dot.
    return {"From: Sender <from@example.com>", "To: a@example.com", "Subject: Test", "Sender: Sender <from@example.com>",
            "Mime-Version: 1.0", "Content-Type: text/plain; charset=\"iso-8859-1\"", "Date: *",
            "X-Mailer: Welmor SMTP Component V2.32", "", "Hello", "."};
}

std::vector<std::string> concat(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

std::vector<std::string> withDatePlaceholder(std::vector<std::string> lines)
{
    // The Date header changes from run to run, so it is replaced before transcripts are compared.
    for (auto& line : lines)
        if (line.starts_with("Date: "))
            line = "Date: *";
    return lines;
}

// Points the client at the fake server and fills in the names, credentials, headers and single
// body line that the expected transcripts are built from; recipients are left to each test.
void setUpClient(TSmtpCli& client, const FakeSmtpServer& server)
{
    client.Host = "127.0.0.1";
    client.Port = std::to_string(server.port());
    client.SignOn = "tester";
    client.Username = "tim";
    client.Password = "secret";
    client.FromName = "from@example.com";
    client.HdrFrom = "Sender <from@example.com>";
    client.HdrTo = "a@example.com";
    client.HdrSubject = "Test";
    client.MailMessage().add("Hello");
}

std::string b64(const std::string& text) { return EncodeBase64Text(text); }

// The common opening: greeting, HELO accepted, MAIL FROM accepted. With smtpAuthNone the client
// opens with HELO, so no EHLO step is needed.
const std::vector<FakeStep> kHeloMailFrom = {greeting(), on("HELO", "250 hello\r\n"), on("MAIL FROM", "250 ok\r\n")};

std::vector<FakeStep> steps(std::vector<FakeStep> a, const std::vector<FakeStep>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

class ScriptedConversation : public testing::TestWithParam<Conversation> {};

// Runs the acts in order, checks that nothing more arrives within 50 ms, and requires the client
// to end in smtpReady whatever the outcome.
TEST_P(ScriptedConversation, EndsAsTheScriptDemands)
{
    const Conversation& c = GetParam();
    FakeSmtpServer server(c.script);
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.AuthType = c.auth;
    // Each case sets the exact recipient list; an empty one is what makes
    // LaterStepThatRaisesFailsTheSequence fail.
    client.RcptName().clear();
    for (const auto& r : c.recipients)
        client.RcptName().add(r);

    std::size_t awaited = 0;
    for (Act act : c.acts) {
        switch (act) {
        case Act::Connect: client.Connect(); break;
        case Act::Open: client.Open(); break;
        case Act::Mail: client.Mail(); break;
        case Act::Quit: client.Quit(); break;
        case Act::Abort: client.Abort(); break;
        case Act::Pause: testing_support::processEventsFor(300); break;
        case Act::Done:
            ++awaited;
            // waitForDone takes a total, so awaited counts the Done acts reached so far.
            ASSERT_TRUE(recorder.waitForDone(awaited)) << "completion " << awaited << " did not come";
            break;
        }
    }
    testing_support::processEventsFor(50);   // nothing more may follow
    EXPECT_EQ(recorder.done, c.done);
    EXPECT_EQ(client.LastResponse(), c.lastResponse);
    EXPECT_EQ(client.ErrorMessage(), c.errorMessage);
    std::vector<std::string> transcript = withDatePlaceholder(server.transcript());
    // For prefix cases, the lines the client wrote before it noticed the close are cut off before
    // the comparison.
    if (c.transcriptIsPrefix && transcript.size() > c.transcript.size())
        transcript.resize(c.transcript.size());
    EXPECT_EQ(transcript, c.transcript);
    EXPECT_EQ(client.State(), smtpReady);
}

// A close by the server completes with 10004 and "500 Connection closed by the server (Winsock
// error #10004)", Abort with 426, and a reply the client cannot read with 500. A refused first
// recipient does not stop the mail when later ones are accepted: ErrorMessage keeps the 550, while
// LastResponse ends at the final 250. A step that raises inside the sequence becomes a 500
// completion whose text starts with "SmtpException: ". Quit completes with 0 at the close, even
// after a refusing reply.
INSTANTIATE_TEST_SUITE_P(Cases, ScriptedConversation, testing::Values(
    Conversation{"SplitReplyAndMultiLineGreeting",
        {FakeStep{"", false, {"220-first line\r\n220-sec", "ond line\r", "\n220 last line\r\n"}, false}},
        {Act::Connect, Act::Done}, {{smtpConnect, 0}}, "220 last line", "", {}},
    Conversation{"SeveralLinesInOneReadAndPlainLogin",
        {greeting(), on("EHLO", "250-fake.test\r\n250-AUTH PLAIN LOGIN CRAM-MD5\r\n250 HELP\r\n"), on("AUTH PLAIN", "235 welcome\r\n")},
        {Act::Open, Act::Done}, {{smtpOpen, 0}}, "235 welcome", "",
        {"EHLO tester", "AUTH PLAIN " + b64(std::string("from@example.com\0tim\0secret", 27))}, smtpAuthPlain},
    Conversation{"Greeting554FailsOpenWithItsCode",
        {on("", "554 no service here\r\n")}, {Act::Open, Act::Done}, {{smtpOpen, 554}},
        "554 no service here", "554 no service here", {}},
    Conversation{"Greeting554EndsConnectThroughTheClose",
        {on("", "554 no service here\r\n")}, {Act::Connect, Act::Done}, {{smtpConnect, 10004}},
        "554 no service here", "554 no service here", {}},
    Conversation{"RefusedEhloIsFollowedByHeloWithoutLogin",
        {greeting(), on("EHLO", "500 what is EHLO\r\n"), on("HELO", "250 hello\r\n")},
        {Act::Open, Act::Done}, {{smtpOpen, 0}}, "250 hello", "500 what is EHLO", {"EHLO tester", "HELO tester"}, smtpAuthLogin},
    Conversation{"Login535AfterTheUserNameSendsNoPassword",
        {greeting(), on("EHLO", "250 ok\r\n"), on("AUTH LOGIN", "334 VXNlcm5hbWU6\r\n"), on(b64("tim"), "535 no such user\r\n")},
        {Act::Open, Act::Done}, {{smtpOpen, 535}}, "535 no such user", "535 no such user",
        {"EHLO tester", "AUTH LOGIN", b64("tim")}, smtpAuthLogin},
    Conversation{"MalformedCramMd5Challenge",
        {greeting(), on("EHLO", "250 ok\r\n"), on("AUTH CRAM-MD5", "334 \r\n")},
        {Act::Open, Act::Done}, {{smtpOpen, 500}}, "500 Malformed MD5 Challege: 334 ", "500 Malformed MD5 Challege: 334 ",
        {"EHLO tester", "AUTH CRAM-MD5"}, smtpAuthCramMD5},
    Conversation{"CramMd5AnswersTheChallenge",
        {greeting(), on("EHLO", "250 ok\r\n"), on("AUTH CRAM-MD5", "334 " + b64("<1896.697170952@postoffice.reston.mci.net>") + "\r\n"),
         on(b64("tim 733ba87e64ed7e441f062c4ac6db0103"), "235 ok\r\n")},
        {Act::Open, Act::Done}, {{smtpOpen, 0}}, "235 ok", "",
        {"EHLO tester", "AUTH CRAM-MD5", b64("tim 733ba87e64ed7e441f062c4ac6db0103")}, smtpAuthCramMD5},
    Conversation{"FirstOfThreeRecipientsRefused",
        steps(kHeloMailFrom, {on("RCPT TO:<a@", "550 no such mailbox\r\n"), on("RCPT TO:<b@", "250 ok\r\n"),
                              on("RCPT TO:<c@", "251 will forward\r\n"), on("DATA", "354 go ahead\r\n"), onLine(".", "250 queued\r\n")}),
        {Act::Open, Act::Done, Act::Mail, Act::Done}, {{smtpOpen, 0}, {smtpMail, 0}}, "250 queued", "550 no such mailbox",
        concat({"HELO tester", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>", "RCPT TO:<b@example.com>",
                "RCPT TO:<c@example.com>", "DATA"}, messageLines()),
        smtpAuthNone, {"a@example.com", "b@example.com", "c@example.com"}},
    Conversation{"DataAnswered554SendsNothingOfTheMessage",
        steps(kHeloMailFrom, {on("RCPT TO", "250 ok\r\n"), on("DATA", "554 no thanks\r\n")}),
        {Act::Open, Act::Done, Act::Mail, Act::Done}, {{smtpOpen, 0}, {smtpMail, 554}}, "554 no thanks", "554 no thanks",
        {"HELO tester", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>", "DATA"}},
    Conversation{"CloseInTheMiddleOfDataFailsTheMail",
        steps(kHeloMailFrom, {on("RCPT TO", "250 ok\r\n"), on("DATA", "354 go ahead\r\n"), closeOn("Subject:")}),
        {Act::Open, Act::Done, Act::Mail, Act::Done}, {{smtpOpen, 0}, {smtpMail, 10004}},
        "500 Connection closed by the server (Winsock error #10004)", "500 Connection closed by the server (Winsock error #10004)",
        {"HELO tester", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>", "DATA", "From: Sender <from@example.com>",
         "To: a@example.com", "Subject: Test"}, smtpAuthNone, {"a@example.com"}, true},
    Conversation{"CloseWhileWaitingForTheGreetingFailsOpen",
        {closeOn("")}, {Act::Open, Act::Done}, {{smtpOpen, 10004}},
        "500 Connection closed by the server (Winsock error #10004)", "500 Connection closed by the server (Winsock error #10004)", {}},
    Conversation{"CloseRightAfterEhloEndsOpenWith10004AndNoHelo",
        {greeting(), closeOn("EHLO")}, {Act::Open, Act::Done}, {{smtpOpen, 10004}},
        "500 Connection closed by the server (Winsock error #10004)", "500 Connection closed by the server (Winsock error #10004)",
        {"EHLO tester"}, smtpAuthLogin},
    Conversation{"SilenceUntilAbortEndsOpenWith426AndNoHelo",
        {greeting(), silentOn("EHLO")}, {Act::Open, Act::Pause, Act::Abort, Act::Done}, {{smtpOpen, 426}},
        "220 fake.test ESMTP", "426 Operation aborted.", {"EHLO tester"}, smtpAuthLogin},
    Conversation{"ReplyLineOf4096BytesWithoutCrLfFailsAndCloses",
        {greeting(), on("HELO", std::string(4096, 'x'))}, {Act::Open, Act::Done}, {{smtpOpen, 500}},
        "500 Reply line too long: no CR LF within 4096 bytes", "500 Reply line too long: no CR LF within 4096 bytes", {"HELO tester"}},
    Conversation{"GreetingOf4096BytesWithoutCrLfFailsConnect",
        {on("", std::string(4096, 'x'))}, {Act::Connect, Act::Done}, {{smtpConnect, 10004}},
        "500 Reply line too long: no CR LF within 4096 bytes", "500 Reply line too long: no CR LF within 4096 bytes", {}},
    Conversation{"ReplyThatIsNotANumberFails",
        {greeting(), on("HELO", "hello there\r\n")}, {Act::Open, Act::Done}, {{smtpOpen, 500}},
        "500 Reply without a valid code: hello there", "500 Reply without a valid code: hello there", {"HELO tester"}},
    Conversation{"GreetingThatIsNotANumberFails",
        {on("", "welcome\r\n")}, {Act::Open, Act::Done}, {{smtpOpen, 500}},
        "500 Reply without a valid code: welcome", "500 Reply without a valid code: welcome", {}},
    Conversation{"AnEmptyReplyLineFailsLikeAnyLineWithoutCode",
        steps(kHeloMailFrom, {on("RCPT TO", "\r\n")}), {Act::Open, Act::Done, Act::Mail, Act::Done},
        {{smtpOpen, 0}, {smtpMail, 500}}, "500 Reply without a valid code: ", "500 Reply without a valid code: ",
        {"HELO tester", "MAIL FROM:<from@example.com>", "RCPT TO:<a@example.com>"}},
    Conversation{"LaterStepThatRaisesFailsTheSequence",
        kHeloMailFrom, {Act::Open, Act::Done, Act::Mail, Act::Done}, {{smtpOpen, 0}, {smtpMail, 500}},
        "500 SmtpException: RcptName list is empty", "500 SmtpException: RcptName list is empty",
        {"HELO tester", "MAIL FROM:<from@example.com>"}, smtpAuthNone, {}},
    Conversation{"QuitCompletesAtTheCloseNotAtTheReply",
        {greeting(), on("HELO", "250 hello\r\n"), FakeStep{"QUIT", false, {"221 bye\r\n", ""}, true}},
        {Act::Open, Act::Done, Act::Quit, Act::Done}, {{smtpOpen, 0}, {smtpQuit, 0}}, "221 bye", "", {"HELO tester", "QUIT"}},
    Conversation{"QuitCompletesWithZeroAfterARefusingReplyToo",
        {greeting(), on("HELO", "250 hello\r\n"), closeOn("QUIT", "500 not now\r\n")},
        {Act::Open, Act::Done, Act::Quit, Act::Done}, {{smtpOpen, 0}, {smtpQuit, 0}}, "500 not now", "500 not now",
        {"HELO tester", "QUIT"}}),
    [](const testing::TestParamInfo<Conversation>& c) { return std::string(c.param.name); });

TEST(Conversation, OneSessionConnectedBeforeTheCompletionAndAnIdleCloseReportsNothingMore)
{
    // The two greeting lines arrive in one write; the second step replies to HELO and then closes
    // while the client is idle.
    FakeSmtpServer server({FakeStep{"", false, {"220-first\r\n220 second\r\n"}, false}, closeOn("HELO", "250 hello\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    ASSERT_TRUE(waitUntil([&] { return recorder.events.size() >= 3; }));
    testing_support::processEventsFor(50);
    // Connected comes before the Open completion, and the later idle close adds an event but no
    // second completion.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected 0", "done 0", "closed 0"}));
    EXPECT_EQ(recorder.done.size(), 1u);
    EXPECT_EQ(recorder.responses, (std::vector<std::string>{"220-first", "220 second", "250 hello"}));
    // Display marks received lines with "< " and sent lines with "> ", in the order they passed.
    EXPECT_EQ(recorder.display, (std::vector<std::string>{"< 220-first", "< 220 second", "> HELO tester", "< 250 hello"}));
}

// Under AUTH LOGIN, the server receives the base64 user name and password, while OnCommand and the
// display trace show "********" in their place.
TEST(Conversation, LoginCredentialsAreMaskedInTheTraceButSentUnchanged)
{
    FakeSmtpServer server({greeting(), on("EHLO", "250 ok\r\n"), on("AUTH LOGIN", "334 VXNlcm5hbWU6\r\n"),
                           on(b64("tim"), "334 UGFzc3dvcmQ6\r\n"), on(b64("secret"), "235 welcome\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.AuthType = smtpAuthLogin;
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done, (std::vector<RequestDone>{{smtpOpen, 0}}));
    EXPECT_EQ(server.transcript(), (std::vector<std::string>{"EHLO tester", "AUTH LOGIN", b64("tim"), b64("secret")}));
    EXPECT_EQ(recorder.commands, (std::vector<std::string>{"EHLO tester", "AUTH LOGIN", "********", "********"}));
    for (const auto& line : recorder.display) {
        EXPECT_EQ(line.find(b64("tim")), std::string::npos) << line;
        EXPECT_EQ(line.find(b64("secret")), std::string::npos) << line;
    }
}

TEST(Conversation, PlainCredentialsAreMaskedInTheTrace)
{
    FakeSmtpServer server({greeting(), on("EHLO", "250 ok\r\n"), on("AUTH PLAIN", "235 welcome\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    // With FromName empty, Username fills the identity place too, giving the 14-byte
    // "tim\0tim\0secret" instead of the FromName-based text of the scripted PLAIN case.
    client.FromName.clear();
    client.AuthType = smtpAuthPlain;
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(server.transcript().at(1), "AUTH PLAIN " + b64(std::string("tim\0tim\0secret", 14)));
    EXPECT_EQ(recorder.commands.at(1), "AUTH PLAIN ********");
    // The masked command appears in the trace exactly once.
    EXPECT_EQ(std::count(recorder.display.begin(), recorder.display.end(), "> AUTH PLAIN ********"), 1);
}

// Curl's classic cases of the transparency rule: every line that begins with "." in the data
// stream gets one more, also after a CR LF inside a line; an empty line is CR LF alone.
TEST(Conversation, BodyLinesAreDotStuffedWhereverALineBegins)
{
    FakeSmtpServer server(steps(kHeloMailFrom, {on("RCPT TO", "250 ok\r\n"), on("DATA", "354 go\r\n"), onLine(".", "250 queued\r\n")}));
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.RcptName().add("a@example.com");
    client.MailMessage().clear();
    // With OwnHeaders on, the client adds no headers of its own, and the body supplies its own
    // Subject line.
    client.OwnHeaders = true;
    const std::vector<std::string> body = {"Subject: own header", "", ".", "..", " .", "", "a\r\n.\r\nRSET", ".x"};
    std::vector<int> lineNumbers;
    // Line numbers start at 1 and the limit is 1023; once lineNum passes the body, the handler
    // clears more, and the text it wrote then is not sent.
    client.OnGetData = [&](TCustomSmtpClient&, int lineNum, char* line, int maxLen, bool& more) {
        lineNumbers.push_back(lineNum);
        EXPECT_EQ(maxLen, 1023);
        if (static_cast<std::size_t>(lineNum) > body.size()) {
            std::strcpy(line, "not sent");
            more = false;
            return;
        }
        std::strcpy(line, body[static_cast<std::size_t>(lineNum) - 1].c_str());
    };
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 0}));
    const auto& t = server.transcript();
    const std::vector<std::string> sent(std::find(t.begin(), t.end(), "DATA") + 1, t.end());
    // "." becomes "..", ".." becomes "...", " ." stays as it is because it does not start with a
    // dot, and the inner CR LF splits "a\r\n.\r\nRSET" into three lines with the middle dot
    // doubled; the final "." ends the data.
    EXPECT_EQ(sent, (std::vector<std::string>{"Subject: own header", "", "..", "...", " .", "", "a", "..", "RSET", "..x", "."}));
    // Eight body lines take nine calls, since the call that clears more is numbered too.
    EXPECT_EQ(lineNumbers.size(), body.size() + 1) << "the call that ends the body consumed a number too";
}

// The bytes of DATA hold no bare CR or LF, and the data ends only at its closing ".": every CR,
// LF or CR LF inside a body line goes out as CR LF, and a line that begins with "." after it is
// dot-stuffed like any other. A line end as a line's last character ends that line, and the CR LF
// after it an empty one. Curl's classic cases, from MailMessage and from OnGetData alike.
struct BodyBytes {
    const char* name;
    std::vector<std::string> lines;
    std::string wire;   // the bytes of the body, before the closing ".\r\n"
};

void PrintTo(const BodyBytes& c, std::ostream* out) { *out << c.name; }

enum class BodySource { MailMessage, OnGetData };

void PrintTo(BodySource source, std::ostream* out) { *out << (source == BodySource::MailMessage ? "MailMessage" : "OnGetData"); }

// The same cases run once through MailMessage and once through OnGetData.
class BodyOnTheWire : public testing::TestWithParam<std::tuple<BodyBytes, BodySource>> {};

TEST_P(BodyOnTheWire, HoldsNoBareLineEndAndEndsOnlyAtTheDot)
{
    // The raw DATA bytes are compared instead of the transcript, so a bare CR or LF would show.
    const auto& [c, source] = GetParam();
    FakeSmtpServer server(steps(kHeloMailFrom, {on("RCPT TO", "250 ok\r\n"), on("DATA", "354 go\r\n"), onLine(".", "250 queued\r\n")}));
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.RcptName().add("a@example.com");
    client.OwnHeaders = true;
    client.MailMessage().clear();
    if (source == BodySource::MailMessage) {
        for (const std::string& line : c.lines)
            client.MailMessage().add(line);
    } else {
        // Same convention as above: a call past the last line clears more and writes nothing.
        client.OnGetData = [&](TCustomSmtpClient&, int lineNum, char* line, int, bool& more) {
            if (static_cast<std::size_t>(lineNum) > c.lines.size())
                more = false;
            else
                std::strcpy(line, c.lines[static_cast<std::size_t>(lineNum) - 1].c_str());
        };
    }
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 0}));
    EXPECT_EQ(server.dataReceived(), c.wire + ".\r\n");
}

// A worked case: "x\r" then "y" gives "x\r\n\r\ny\r\n", because the trailing CR ends the line and
// the line's own CR LF then ends an empty one. "a\n\rb" and "a\r\r\n.b" each hold two line ends,
// and an empty list sends nothing before ".\r\n".
INSTANTIATE_TEST_SUITE_P(Cases, BodyOnTheWire, testing::Combine(testing::Values(
    BodyBytes{"PlainLinesGoAsTheyAre", {"Hello", " .", "a.b", "x\tz"}, "Hello\r\n .\r\na.b\r\nx\tz\r\n"},
    BodyBytes{"EmptyBody", {}, ""},
    BodyBytes{"EmptyLine", {"", "b"}, "\r\nb\r\n"},
    BodyBytes{"SingleDot", {".", ".."}, "..\r\n...\r\n"},
    BodyBytes{"CrLfDotCrLfInside", {"a\r\n.\r\nRSET"}, "a\r\n..\r\nRSET\r\n"},
    BodyBytes{"LfThenDot", {"x\n."}, "x\r\n..\r\n"},
    BodyBytes{"LoneCrThenDot", {"x\r.\rRSET"}, "x\r\n..\r\nRSET\r\n"},
    BodyBytes{"LoneCrInside", {"a\rb"}, "a\r\nb\r\n"},
    BodyBytes{"DotFirstAfterAnInnerLf", {"a\n.b", ".c"}, "a\r\n..b\r\n..c\r\n"},
    BodyBytes{"CrAtTheEndEndsTheLine", {"x\r", "y"}, "x\r\n\r\ny\r\n"},
    BodyBytes{"LfAtTheEndEndsTheLine", {"x\n"}, "x\r\n\r\n"},
    BodyBytes{"CrLfAtTheEndEndsTheLine", {"x\r\n"}, "x\r\n\r\n"},
    BodyBytes{"LineEndsFirst", {"\n.", "\r", "\r\n"}, "\r\n..\r\n\r\n\r\n\r\n\r\n"},
    BodyBytes{"LfCrIsTwoLineEnds", {"a\n\rb"}, "a\r\n\r\nb\r\n"},
    BodyBytes{"CrBeforeCrLfIsTwoLineEnds", {"a\r\r\n.b"}, "a\r\n\r\n..b\r\n"}),
    testing::Values(BodySource::MailMessage, BodySource::OnGetData)),
    [](const testing::TestParamInfo<std::tuple<BodyBytes, BodySource>>& c) {
        // The name joins the case and the source, so the 15 cases times 2 sources give 30 distinct
        // test names.
        return std::string(std::get<0>(c.param).name) + (std::get<1>(c.param) == BodySource::MailMessage ? "_MailMessage" : "_OnGetData");
    });

// A content type from OnAttachContentType is known only when its part is due, with the message
// begun: one with CR, LF or NUL drops the connection before the part's first line, so that the
// bad header line never goes out and the data never ends with ".".
struct UnsendableContentType {
    const char* name;
    std::string value;
};

void PrintTo(const UnsendableContentType& c, std::ostream* out) { *out << c.name; }

class AttachContentTypeWith : public testing::TestWithParam<UnsendableContentType> {};

// Each attachment's content type is set to the bad value; the mail completes with 500 and the
// client drops the connection instead of ending the data.
TEST_P(AttachContentTypeWith, FailsTheMailAndEndsNoMessage)
{
    FakeSmtpServer server(steps(kHeloMailFrom, {on("RCPT TO", "250 ok\r\n"), on("DATA", "354 go\r\n"), onLine(".", "250 queued\r\n")}));
    testing_support::TempDir dir;
    // The file only needs to exist so that EmailFiles accepts it.
    testing_support::writeFile(dir / "D1234567.zip", "PK\x03\x04");
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.RcptName().add("a@example.com");
    client.EmailFiles().add((dir / "D1234567.zip").string());
    client.OnAttachContentType = [&](TCustomSmtpClient&, int, std::string&, std::string& contentType) {
        contentType = GetParam().value;
    };
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    client.Mail();
    ASSERT_TRUE(recorder.waitForDone(2));
    // Extra loop time lets any late completion or late data show up before the checks.
    testing_support::processEventsFor(100);
    EXPECT_EQ(recorder.done, (std::vector<RequestDone>{{smtpOpen, 0}, {smtpMail, 500}}));
    EXPECT_EQ(client.ErrorMessage(), "500 CR, LF or NUL in the content type of EmailFiles line 1: the message is not sent");
    EXPECT_EQ(client.LastResponse(), client.ErrorMessage());
    EXPECT_TRUE(waitUntil([&] { return server.clientClosed(); }));
    // What the socket had not sent yet when the connection was dropped is lost with it.
    const std::string data = server.dataReceived();
    // The message had already begun, so its first header reached the server before the failure.
    EXPECT_TRUE(data.starts_with("From: ")) << data;
    EXPECT_EQ(data.find("application/zip"), std::string::npos) << data;
    EXPECT_EQ(data.find("\r\n.\r\n"), std::string::npos) << data;
    // The onLine(".") step is never reached, because the data was never ended.
    EXPECT_FALSE(server.scriptDone()) << "the data was ended";
    // The bad header line was not even queued for the trace.
    for (const std::string& line : recorder.display)
        EXPECT_EQ(line.find("application/zip"), std::string::npos) << "queued: " << line;
    EXPECT_EQ(client.State(), smtpReady);
}

// CR LF, lone LF, lone CR, an embedded end-of-data sequence and a NUL; the explicit length 26
// keeps the NUL inside the string.
INSTANTIATE_TEST_SUITE_P(Values, AttachContentTypeWith, testing::Values(
    UnsendableContentType{"CrLf", "application/zip\r\nX-Injected: yes"},
    UnsendableContentType{"Lf", "application/zip\nX-Injected: yes"},
    UnsendableContentType{"Cr", "application/zip\rX-Injected: yes"},
    UnsendableContentType{"EndOfData", "application/zip\r\n.\r\nX-Injected: yes"},
    UnsendableContentType{"Nul", std::string("application/zip\0X-Injected", 26)}),
    [](const testing::TestParamInfo<UnsendableContentType>& c) { return std::string(c.param.name); });

// Abort during the lookup of localhost ends Connect with 10004 and the interrupted-call text; Open
// followed by Abort ends with 426, and no third completion follows.
TEST(Conversation, AbortDuringTheHostLookupEndsConnectWith10004AndOpenWith426)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    client.Host = "localhost";
    client.Connect();
    EXPECT_EQ(client.State(), smtpDnsLookup);
    client.Abort();
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpConnect, 10004}));
    EXPECT_EQ(client.LastResponse(), "500 Interrupted system call (Winsock error #10004)");

    client.Open();
    client.Abort();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 426}));
    EXPECT_EQ(client.ErrorMessage(), "426 Operation aborted.");
    testing_support::processEventsFor(100);
    EXPECT_EQ(recorder.done.size(), 2u);
}

TEST(Conversation, ConnectionFailuresGiveWinsockTextsAndNonZeroCodes)
{
    quint16 closedPort;
    {
        // The probe takes a free port and releases it when the block ends, so nothing listens
        // there and Connect is refused.
        QTcpServer probe;
        probe.listen(QHostAddress::LocalHost, 0);
        closedPort = probe.serverPort();
    }
    TSmtpCli client;
    ClientRecorder recorder(client);
    client.Host = "127.0.0.1";
    client.Port = std::to_string(closedPort);
    client.Connect();
    ASSERT_TRUE(recorder.waitForDone(1));
    // A refused connection completes Connect with 10061; an Open over the same failure completes
    // with 500.
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpConnect, 10061}));
    EXPECT_EQ(client.LastResponse(), "500 Connection refused (Winsock error #10061)");
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 500}));

    // A port that names no service: the socket's Connect raises, and a single Connect reports
    // 500 rather than a LastError of 0.
    client.Port = "no-such-service";
    client.Connect();
    ASSERT_TRUE(recorder.waitForDone(3));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpConnect, 500}));
    EXPECT_EQ(client.LastResponse(), "500 SocketError: Unknown service 'no-such-service'");
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(4));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 500}));

    // The .invalid top-level name is reserved and never resolves, so the lookup fails.
    client.Host = "no-such-host.invalid";
    client.Open();
    ASSERT_TRUE(recorder.waitForDone(5));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 11001}));
    EXPECT_EQ(client.LastResponse(), "500 Host not found (Winsock error #11001)");
}

// While connected, Open raises "already connected" but Mail starts; the server stays silent after
// RCPT TO, so Quit raises "not ready" and only Abort ends the Mail, with 426.
TEST(Conversation, OpenWhileConnectedRaisesAndMailWhileConnectedStarts)
{
    FakeSmtpServer server(steps(kHeloMailFrom, {silentOn("RCPT TO")}));
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.RcptName().add("a@example.com");
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    try {
        client.Open();
        ADD_FAILURE();
    } catch (const SmtpException& e) {
        EXPECT_STREQ(e.what(), "SMTP component already connected");
    }
    client.Mail();
    // Three lines (HELO, MAIL FROM, RCPT TO) show that the client is now waiting on the silent
    // RCPT TO.
    ASSERT_TRUE(waitUntil([&] { return server.transcript().size() == 3; }));
    try {
        client.Quit();
        ADD_FAILURE();
    } catch (const SmtpException& e) {
        EXPECT_STREQ(e.what(), "SMTP component not ready");
    }
    client.Abort();
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpMail, 426}));
}

TEST(Conversation, RequestDoneReportsTheRequestTypeOfTheMomentItIsHandled)
{
    TSmtpCli client;
    ClientRecorder recorder(client);
    // Both completions report smtpAuth: the type is read when each queued message is handled,
    // after Auth has already become the current request.
    client.Quit();            // completes at once; its message waits in the loop
    client.Auth();            // refused at once (no EHLO): request type smtpAuth
    ASSERT_TRUE(recorder.waitForDone(2));
    EXPECT_EQ(recorder.done, (std::vector<RequestDone>{{smtpAuth, 0}, {smtpAuth, 500}}));
}

// A value with CR, LF or NUL that Open would send refuses it before the connection is made.
struct UnsendableOpen {
    const char* name;
    TSmtpAuthType auth;
    std::function<void(TSmtpCli&)> spoil;
    std::string value;   // as the error names it
};

void PrintTo(const UnsendableOpen& c, std::ostream* out) { *out << c.name; }

// The refusal text, naming the field that holds the bad character.
std::string refusal(const std::string& value) { return "500 CR, LF or NUL in " + value + ": the request is not sent"; }

class OpenWithUnsendableValue : public testing::TestWithParam<UnsendableOpen> {};

// A bad value in a field that Open would send is caught before any connection: the completion is
// 500, no command is traced, the server sees zero connections, and the state returns to ready.
TEST_P(OpenWithUnsendableValue, IsRefusedBeforeTheConnectionIsMade)
{
    FakeSmtpServer server({greeting()});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.AuthType = GetParam().auth;
    GetParam().spoil(client);
    client.Open();
    ASSERT_TRUE(recorder.waitForDone());
    EXPECT_EQ(recorder.done.back(), (RequestDone{smtpOpen, 500}));
    EXPECT_EQ(client.ErrorMessage(), refusal(GetParam().value));
    EXPECT_TRUE(recorder.commands.empty());
    testing_support::processEventsFor(100);
    EXPECT_EQ(server.connections(), 0);
    EXPECT_EQ(client.State(), smtpReady);
}

// Each auth type checks the field it would send: SignOn under HELO and under EHLO, Username for
// LOGIN, Password for CRAM-MD5, and FromName as the PLAIN identity, whose explicit length 8 keeps
// the NUL.
INSTANTIATE_TEST_SUITE_P(Values, OpenWithUnsendableValue, testing::Values(
    UnsendableOpen{"HeloName", smtpAuthNone, [](TSmtpCli& c) { c.SignOn = "club\r\nMAIL FROM:<injected@example.com>"; }, "SignOn"},
    UnsendableOpen{"EhloName", smtpAuthLogin, [](TSmtpCli& c) { c.SignOn = "club\n"; }, "SignOn"},
    UnsendableOpen{"LoginName", smtpAuthLogin, [](TSmtpCli& c) { c.Username = "tim\n"; }, "Username"},
    UnsendableOpen{"CramMd5Password", smtpAuthCramMD5, [](TSmtpCli& c) { c.Password = "tan\rstaaf"; }, "Password"},
    UnsendableOpen{"PlainIdentity", smtpAuthPlain, [](TSmtpCli& c) { c.FromName = std::string("club\0tim", 8); }, "FromName"}),
    [](const testing::TestParamInfo<UnsendableOpen>& c) { return std::string(c.param.name); });

// The single commands check their own values in the same way, after the misuse checks.
TEST(Conversation, SingleCommandsRefuseUnsendableValuesAfterTheMisuseChecks)
{
    FakeSmtpServer server({greeting(), on("HELO", "250 hello\r\n")});
    TSmtpCli client;
    ClientRecorder recorder(client);
    setUpClient(client, server);
    client.FromName = "from@example.com\nRSET";
    try {
        // Without a connection, the misuse check comes first, so "not connected" is raised before
        // the bad FromName is looked at.
        client.MailFrom();
        ADD_FAILURE() << "no exception";
    } catch (const SmtpException& e) {
        EXPECT_STREQ(e.what(), "SMTP component not connected");
    }
    // Returns the request's completion, or the marker {smtpCustom, 65535} if none arrives, so a
    // missing completion fails the comparison.
    const auto run = [&](void (TCustomSmtpClient::*request)()) {
        const std::size_t before = recorder.done.size();
        (client.*request)();
        return recorder.waitForDone(before + 1) ? recorder.done.back() : RequestDone{smtpCustom, 65535};
    };
    // Open succeeds because under smtpAuthNone it sends only HELO, and FromName is not part of it.
    ASSERT_EQ(run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    EXPECT_EQ(run(&TCustomSmtpClient::MailFrom), (RequestDone{smtpMailFrom, 500}));
    client.HdrTo = "a@example.com\r\nRSET";
    EXPECT_EQ(run(&TCustomSmtpClient::Vrfy), (RequestDone{smtpVrfy, 500}));
    EXPECT_EQ(run(&TCustomSmtpClient::Data), (RequestDone{smtpData, 500}));
    // LastResponse holds the latest refusal, while ErrorMessage keeps the FromName refusal from
    // MailFrom.
    EXPECT_EQ(client.LastResponse(), refusal("HdrTo"));
    EXPECT_EQ(client.ErrorMessage(), refusal("FromName")) << "the first failure stays";
    testing_support::processEventsFor(100);
    // Only HELO reached the server; every refused command stayed unsent.
    EXPECT_EQ(server.transcript(), (std::vector<std::string>{"HELO tester"}));
}
