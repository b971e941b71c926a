// Sending a race file: Pellora started in a temporary start directory with a settings file and a
// command line, "Verzenden email" pressed, against a real server (aiosmtpd) and a scripted one.
#include "platform/gui/FileNameEdit.h"
#include "platform/gui/MessageBoxes.h"
#include "resultsend/CentreAddresses.h"
#include "resultsend/SmtpProt/Base64.h"
#include "tests/resultsend/PelloraRun.h"
#include "tests/support/EventLoop.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/Files.h"
#include "tests/support/ModalWatcher.h"
#include "tests/support/SmtpServerFixture.h"
#include "ui_Hoofd.h"

#include <QApplication>
#include <QClipboard>
#include <QTcpServer>
#include <QTest>

#include <gtest/gtest.h>

#include <random>

using namespace resultsend;
using resultsend_testing::PelloraRun;
using testing_support::FakeSmtpServer;
using testing_support::FakeStep;
using testing_support::ModalWatcher;
using testing_support::on;
using testing_support::SmtpServerFixture;
using testing_support::TempDir;

namespace {

// Status texts in the order the tests expect them; kTitle is always first, because it is the one
// the first activation shows.
const QString kTitle = QStringLiteral("Uitslag verzender, versie 3.01");
const QString kConnecting = QStringLiteral("Maken verbinding met SMTP-host...");
const QString kConnected = QStringLiteral("Verbonden");
const QString kOpen = QStringLiteral("Open verbinding");
const QString kSent = QStringLiteral("Bericht verzonden");
const QString kClosed = QStringLiteral("Verbinding verbroken");
const QString kFailed = QStringLiteral("Verbinding mislukt");
// Built with platform::messageText from the raw text, so it can be compared directly with the text
// of the box shown after a failed connection.
const QString kConnectionMessage = platform::messageText(QStringLiteral(
    " Er kon geen verbinding worden gemaakt\r\rControleer uw internetverbinding\r\rControleer SMTP-server en Accountnaam "));

std::string randomBytes(std::size_t size)
{
    // The fixed seed 7 makes every run write the same bytes, so a failing comparison can be
    // repeated.
    std::mt19937 random(7);
    std::string bytes(size, '\0');
    // Each generator output is cut to its low byte, so any byte value can occur, NUL and line ends
    // included.
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// A race file in a folder of its own.
struct RaceFile {
    // Members are initialised in declaration order (folder, then path inside it, then bytes)
    // before this body runs, so writeFile has both.
    RaceFile() { testing_support::writeFile(path, bytes); }
    TempDir folder;
    std::filesystem::path path = folder / "D1234567.zip";
    // 100 × 1024 + 1 = 102401 bytes, one past a round size.
    std::string bytes = randomBytes(100 * 1024 + 1);
};

std::vector<std::string> settings(const std::string& host, const std::string& account, const std::string& port,
                                  bool login, const std::string& password)
{
    // The seven lines of Pellora.cfg in order: host, account, sender name, sender address, port,
    // login flag as "1" or "0", password. savedSettings()[3] is therefore the sender address.
    return {host, account, "Tim Jansen", "tim@example.org", port, login ? "1" : "0", password};
}

// Without a login the sender connects to the service "smtp", port 25. A test server there listens
// on a loopback address of its own, so that tests running side by side do not meet.
std::unique_ptr<SmtpServerFixture> serverOnPort25(std::string& host, std::string& reason)
{
    // Seeded from random_device, unlike randomBytes, so runs side by side pick different
    // addresses.
    std::random_device seed;
    std::mt19937 random(seed());
    std::uniform_int_distribution<int> part(1, 254);
    // Up to 20 tries, each on an address 127.x.y.z with every part in 1..254; a ListenError on one
    // address leads to the next.
    for (int attempt = 0; attempt < 20; ++attempt) {
        host = "127." + std::to_string(part(random)) + "." + std::to_string(part(random)) + "." +
                                 std::to_string(part(random));
        try {
            SmtpServerFixture::Options options;
            options.host = host;
            options.port = 25;
            return std::make_unique<SmtpServerFixture>(options);
        } catch (const testing_support::ListenError& error) {
            reason = error.what();
            // A reason containing "ermission" gives nullptr at once with that reason; any other
            // error moves on to a new address.
            if (reason.find("ermission") != std::string::npos)
                return nullptr;
        }
    }
    // After 20 failures, reason holds the last error, which the caller prints when it skips.
    return nullptr;
}

const testing_support::MessagePart* partNamed(const testing_support::ParsedMessage& message, const std::string& file)
{
    // Gives the first part whose file name matches, or nullptr; callers ASSERT_NE before using it.
    for (const auto& part : message.parts) {
        if (part.filename == file)
            return &part;
    }
    return nullptr;
}

std::string header(const std::vector<testing_support::HeaderField>& fields, const std::string& name)
{
    for (const auto& [key, value] : fields) {
        if (key == name)
            return value;
    }
    return "<none>";
}

// Presses "Verzenden email" and handles events until `last` is the latest status text.
bool sendAndWaitFor(PelloraRun& run, const QString& last, int milliseconds = 30000)
{
    // The condition needs more than two texts, not just a last one equal to last, so the title and
    // the first text alone can never satisfy the wait.
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    return testing_support::waitUntil(
        [&] { return run.statusTexts.size() > 2 && run.statusTexts.back() == last; }, milliseconds);
}

// A scripted server that logs in `user` with AUTH LOGIN and then answers with `rest`.
std::vector<FakeStep> loginThen(const std::string& user, const std::string& password, std::vector<FakeStep> rest)
{
    // The empty command stands for the greeting on connect. The 334 answers are fixed prompts, and
    // the next two steps match only if the client sends the base64 forms of user and password.
    std::vector<FakeStep> steps = {
        on("", "220 fake.test ESMTP\r\n"),
        on("EHLO", "250-fake.test\r\n250 AUTH LOGIN\r\n"),
        on("AUTH LOGIN", "334 VXNlcm5hbWU6\r\n"),
        on(smtp::EncodeBase64Text(user), "334 UGFzc3dvcmQ6\r\n"),
        on(smtp::EncodeBase64Text(password), "235 welcome\r\n"),
    };
    // rest follows the 235 reply, so its first step answers MAIL FROM.
    steps.insert(steps.end(), rest.begin(), rest.end());
    return steps;
}

} // namespace

TEST(PelloraSend, TheRaceFileGoesToBothCentreAddressesAndEveryStepShowsInTheStatusBar)
{
    std::string host;
    std::string reason;
    // Without a login the port comes out as "smtp", so the server must listen on 25.
    auto server = serverOnPort25(host, reason);
    if (!server)
        GTEST_SKIP() << "no loopback address to listen on port 25: " << reason;
    RaceFile race;
    // The port and password fields hold text, but without a login they are not used.
    PelloraRun run(settings(host, "pigeon-club", "2525", false, "geheim"));
    ModalWatcher watcher;
    // One box, the success message, is expected and answered with OK.
    watcher.then(ModalWatcher::clickOk());
    // The race path is the whole command line; the next check shows it lands in the file-name
    // field.
    ASSERT_TRUE(run.start(race.path.string()));
    ASSERT_EQ(run.ui().edBestandsnaam->text(), QString::fromStdString(race.path.string()));

    // On failure the latest status text is printed.
    ASSERT_TRUE(sendAndWaitFor(run, kClosed)) << run.statusTexts.back().toStdString();
    // The full sequence of a successful send, from title to close.
    EXPECT_EQ(run.statusTexts, (std::vector<QString>{kTitle, kConnecting, kConnected, kOpen, kSent, kClosed}));
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Het bericht is verzonden"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("none"));
    EXPECT_TRUE(run.form().Verzonden);
    // Timer3 is stopped once the exchange has ended.
    EXPECT_FALSE(run.form().Timer3.isActive());

    // auto copies the list, so the later checks read one snapshot.
    const auto messages = server->messages();
    ASSERT_EQ(messages.size(), 1u);
    const auto& message = messages[0];
    EXPECT_EQ(message.rcptTos, (std::vector<std::string>{std::string(kCentreFirstAddress), std::string(kCentreSecondAddress)}));
    EXPECT_EQ(message.mailFrom, "tim@example.org");
    EXPECT_EQ(message.helo, "pigeon-club");   // the account name, not the host's
    EXPECT_EQ(message.login, "");
    const auto parsed = server->parse(message);
    EXPECT_TRUE(parsed.defects.empty());
    EXPECT_EQ(header(parsed.headers, "To"), kCentreFirstAddress);
    EXPECT_EQ(header(parsed.headers, "From"), "tim@example.org");
    EXPECT_EQ(header(parsed.headers, "Subject"), "Inzending auto-uitslag Welmor");
    EXPECT_EQ(header(parsed.headers, "Cc"), "<none>");
    EXPECT_EQ(message.raw.find("Tim Jansen"), std::string::npos);   // the sender's name goes nowhere
    ASSERT_TRUE(parsed.multipart);
    ASSERT_EQ(parsed.parts.size(), 2u);
    EXPECT_EQ(parsed.parts[0].contentType, "text/plain");
    // The parser gives each of the two body lines a \n ending.
    EXPECT_EQ(parsed.parts[0].payload, "Inzending via Pellora versie 3.01\n\n");
    const auto* attachment = partNamed(parsed, "D1234567.zip");
    ASSERT_NE(attachment, nullptr);
    EXPECT_EQ(attachment->contentType, "application/octet-stream");
    // EXPECT_TRUE over == keeps a failure from printing 102401 bytes, only the note.
    EXPECT_TRUE(attachment->payload == race.bytes) << "the attachment differs from the race file";

    // Sent: the close asks nothing.
    EXPECT_TRUE(run.form().close());
    EXPECT_EQ(watcher.shown().size(), 1u);
}

TEST(PelloraSend, WithALoginTheServerThatRequiresOneTakesTheMailAndAWrongPasswordSendsNothing)
{
    // Only user and password are set in the initialiser; authRequired is set after, so the server
    // takes mail only after a login.
    SmtpServerFixture::Options options{.user = "tim", .password = "tanstaaf"};
    options.authRequired = true;
    SmtpServerFixture server(options);
    struct Case {
        std::string password;
        bool sent;
    };
    // One server serves both cases; before records its message count, so each case counts only its
    // own mail.
    for (const Case& c : {Case{"tanstaaf", true}, Case{"fout", false}}) {
        SCOPED_TRACE(c.password);
        const std::size_t before = server.messages().size();
        RaceFile race;
        PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, c.password));
        ModalWatcher watcher;
        // Only the good password leads to the success box that needs an answer.
        if (c.sent)
            watcher.then(ModalWatcher::clickOk());
        // The path arrives in double quotes here, so this send also goes through a quoted command
        // line.
        ASSERT_TRUE(run.start("\"" + race.path.string() + "\""));
        ASSERT_TRUE(sendAndWaitFor(run, kClosed)) << run.statusTexts.back().toStdString();
        if (c.sent) {
            EXPECT_EQ(run.statusTexts, (std::vector<QString>{kTitle, kConnecting, kConnected, kOpen, kSent, kClosed}));
            ASSERT_EQ(server.messages().size(), before + 1);
            const auto message = server.messages().back();
            EXPECT_EQ(message.login, "tim");
            // The greeting name is the account name here too.
            EXPECT_EQ(message.helo, "tim");
            const auto parsed = server.parse(message);
            const auto* attachment = partNamed(parsed, "D1234567.zip");
            ASSERT_NE(attachment, nullptr);
            EXPECT_TRUE(attachment->payload == race.bytes);
            EXPECT_TRUE(run.form().Verzonden);
            EXPECT_EQ(watcher.shown().size(), 1u);
        } else {
            // The refused login leaves the connection up; the mail is tried and refused.
            EXPECT_EQ(run.statusTexts, (std::vector<QString>{kTitle, kConnecting, kConnected, kOpen, kClosed}));
            EXPECT_EQ(server.messages().size(), before);
            EXPECT_FALSE(run.form().Verzonden);
            EXPECT_TRUE(watcher.shown().empty());
            // Nothing was sent, so close asks "Programma afsluiten?"; answering Yes lets close()
            // return true.
            watcher.then(ModalWatcher::clickYes());
            EXPECT_TRUE(run.form().close());
            ASSERT_EQ(watcher.shown().size(), 1u);
            EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Programma afsluiten?"));
        }
    }
}

TEST(PelloraSend, ARefusedConnectionShowsTheConnectionMessageAndTheWatchdogEndsIt)
{
    quint16 port = 0;
    {
        // The server stops listening at the end of this scope, leaving a loopback port that now
        // refuses connections.
        QTcpServer unused;   // a port that nothing listens on any more
        ASSERT_TRUE(unused.listen(QHostAddress::LocalHost));
        port = unused.serverPort();
    }
    RaceFile race;
    // A 1500 ms watchdog, not the default, keeps the end well inside the 10000 ms wait.
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(port), true, "geheim"), std::chrono::milliseconds(1500));
    ModalWatcher watcher;
    ASSERT_TRUE(run.start(race.path.string()));
    ASSERT_TRUE(sendAndWaitFor(run, kFailed, 10000)) << run.statusTexts.back().toStdString();
    // The socket's close on the way shows first.
    EXPECT_EQ(run.statusTexts, (std::vector<QString>{kTitle, kConnecting, kClosed, kOpen, kFailed}));
    ASSERT_EQ(watcher.shown().size(), 1u);
    // The one box is the connection message with the error icon, and nothing is marked as sent.
    EXPECT_EQ(watcher.shown()[0].text, kConnectionMessage);
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_FALSE(run.form().Verzonden);
    EXPECT_FALSE(run.form().Timer3.isActive());
}

TEST(PelloraSend, ARefusedRecipientSendsNothingShowsNoSuccessAndQuits)
{
    // After login, the first recipient is accepted and the second gets 550; the server closes
    // after answering QUIT.
    FakeSmtpServer server(loginThen("tim", "geheim",
                                    {on("MAIL FROM", "250 ok\r\n"), on("RCPT TO", "250 ok\r\n"),
                                     on("RCPT TO", "550 no such mailbox\r\n"),
                                     testing_support::closeOn("QUIT", "221 bye\r\n")}));
    RaceFile race;
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "geheim"));
    ModalWatcher watcher;
    ASSERT_TRUE(run.start(race.path.string()));
    // The sequence ends in kClosed without kSent, and no box is shown.
    ASSERT_TRUE(sendAndWaitFor(run, kClosed)) << run.statusTexts.back().toStdString();
    EXPECT_EQ(run.statusTexts, (std::vector<QString>{kTitle, kConnecting, kConnected, kOpen, kClosed}));
    EXPECT_TRUE(watcher.shown().empty());
    EXPECT_FALSE(run.form().Verzonden);
    EXPECT_FALSE(run.form().Timer3.isActive());
    const auto& lines = server.transcript();
    // The transcript shows both RCPT TO commands and no DATA, with QUIT as the last command.
    EXPECT_EQ(std::count_if(lines.begin(), lines.end(), [](const std::string& l) { return l.starts_with("RCPT TO"); }), 2);
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "DATA"), lines.end());
    EXPECT_EQ(lines.back(), "QUIT");
}

TEST(PelloraSend, ASilentServerIsAbortedByTheWatchdog)
{
    // One step on connection and no answer, so the greeting the client waits for never comes; the
    // 500 ms watchdog keeps the wait short.
    FakeSmtpServer server({FakeStep{"", false, {}, false}});
    RaceFile race;
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "geheim"), std::chrono::milliseconds(500));
    ModalWatcher watcher;
    ASSERT_TRUE(run.start(race.path.string()));
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    // Waiting for the connection makes the second press fall inside the open request that is still
    // running.
    ASSERT_TRUE(testing_support::waitUntil([&] { return server.connections() == 1; }));
    // A second press while the first open request runs: the client refuses, and the box says so.
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_TRUE(watcher.shown()[0].text.startsWith(QStringLiteral("SMTP component"))) << watcher.shown()[0].text.toStdString();
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    // The watchdog aborts the open request; the mail request then cannot start, and the watchdog
    // armed for it fires once more.
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return std::count(run.statusTexts.begin(), run.statusTexts.end(), kFailed) == 2; }, 10000))
        << run.statusTexts.back().toStdString();
    // The second kConnecting comes from the refused press. kClosed and kFailed come from the
    // aborted open, then kOpen and the mail request's own kFailed.
    EXPECT_EQ(run.statusTexts,
              (std::vector<QString>{kTitle, kConnecting, kConnecting, kClosed, kFailed, kOpen, kFailed}));
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].text, kConnectionMessage);
    // The refused second press opened no connection of its own.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_FALSE(run.form().Verzonden);
}

TEST(PelloraSend, PressingVerzendenAgainAfterASendSendsTheFileAgain)
{
    SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    RaceFile race;
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "tanstaaf"));
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickOk());
    watcher.then(ModalWatcher::clickOk());
    ASSERT_TRUE(run.start(race.path.string()));
    ASSERT_TRUE(sendAndWaitFor(run, kClosed));
    // The completion of QUIT comes from the event loop after the close; a press before it would
    // have the client report it as the new open request's.
    testing_support::processEventsFor(100);
    // first counts the texts after one send; the second send must repeat the texts from index 1
    // on, since the title appears only once.
    const std::size_t first = run.statusTexts.size();
    ASSERT_TRUE(sendAndWaitFor(run, kClosed));
    EXPECT_EQ(std::vector<QString>(run.statusTexts.begin() + first, run.statusTexts.end()),
              std::vector<QString>(run.statusTexts.begin() + 1, run.statusTexts.begin() + first));
    // Two messages and two success boxes, each answered by one of the two queued clicks.
    EXPECT_EQ(server.messages().size(), 2u);
    EXPECT_EQ(watcher.shown().size(), 2u);
    EXPECT_TRUE(run.form().Verzonden);
}

TEST(PelloraSend, AnAddressWithALineEndInsideIsRefusedBeforeAnyConnectionAndOnePastedWithItsLineEndIsSent)
{
    SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    RaceFile race;
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "tanstaaf"));
    ModalWatcher watcher;
    ASSERT_TRUE(run.start(race.path.string()));
    // edVerzender holds the sender address, which is saved as line index 3 of the settings.
    QLineEdit* address = run.ui().edVerzender;
    // Replaces the field's text by a clipboard paste with Ctrl+V, so the text goes through the
    // field's own paste handling, unlike setText.
    const auto paste = [address](const char* text) {
        address->setFocus();
        address->selectAll();
        QApplication::clipboard()->setText(QString::fromLatin1(text));
        QTest::keyClick(address, Qt::Key_V, Qt::ControlModifier);
    };

    // A header line smuggled in after the address: nothing goes out, and the field is named.
    paste("tim@example.org\nBcc: iedereen@example.org\r\n");
    // The single-line field keeps the inner \n but drops the trailing \r\n.
    ASSERT_EQ(address->text(), QStringLiteral("tim@example.org\nBcc: iedereen@example.org"));
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Ongeldig teken"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[0].text, QStringLiteral("Het veld \"Emailadres verzender\" bevat een regeleinde of een "
                                                      "ander stuurteken. Verwijder dat teken en probeer het opnieuw."));
    // 300 ms of events show that no connection starts after the refusal.
    testing_support::processEventsFor(300);
    EXPECT_EQ(run.statusTexts, std::vector<QString>{kTitle});   // no connection was made
    EXPECT_FALSE(run.form().Timer3.isActive());
    EXPECT_TRUE(server.messages().empty());
    EXPECT_FALSE(run.form().Verzonden);

    // The address copied with its line end: the line end is dropped and the mail goes out.
    paste("tim@example.org\r\n");
    watcher.then(ModalWatcher::clickOk());
    // The OK queued just before answers the success box of this send.
    ASSERT_TRUE(sendAndWaitFor(run, kClosed)) << run.statusTexts.back().toStdString();
    ASSERT_EQ(server.messages().size(), 1u);
    EXPECT_EQ(server.messages()[0].mailFrom, "tim@example.org");
    EXPECT_EQ(header(server.parse(server.messages()[0]).headers, "From"), "tim@example.org");
    EXPECT_TRUE(run.form().Verzonden);
    // The closing save writes seven lines, the address at index 3 without its line end.
    EXPECT_TRUE(run.form().close());
    const auto saved = run.savedSettings();
    ASSERT_EQ(saved.size(), 7u);
    EXPECT_EQ(saved[3], "tim@example.org");
}

// The mail starts 100 ms after the connection: what the field check passed is what it sends,
// whatever the fields hold by then.
TEST(PelloraSend, TheMailUsesTheEntriesAsTheyWereCheckedNotAsTheyAreLater)
{
    SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    RaceFile race;
    RaceFile other;
    // The second file has the same name in its own folder but other bytes, so only the content
    // shows which file went out.
    other.bytes = "another race file";
    testing_support::writeFile(other.path, other.bytes);
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "tanstaaf"));
    ModalWatcher watcher;
    watcher.then(ModalWatcher::clickOk());
    ASSERT_TRUE(run.start(race.path.string()));
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    // Changed while the connection is made, one with a line end the check would have refused.
    run.ui().edVerzender->setText(QStringLiteral("ander@example.org\nBcc: x@example.org"));
    // The file field now points at the other file.
    platform::showFileName(*run.ui().edBestandsnaam, other.path.string());
    ASSERT_TRUE(testing_support::waitUntil(
        [&] { return run.statusTexts.size() > 2 && run.statusTexts.back() == kClosed; }, 30000))
        << run.statusTexts.back().toStdString();
    ASSERT_EQ(server.messages().size(), 1u);
    // Both the envelope sender and the From header still hold the address as checked.
    EXPECT_EQ(server.messages()[0].mailFrom, "tim@example.org");
    const auto parsed = server.parse(server.messages()[0]);
    EXPECT_EQ(header(parsed.headers, "From"), "tim@example.org");
    const auto* attachment = partNamed(parsed, "D1234567.zip");
    ASSERT_NE(attachment, nullptr);
    EXPECT_TRUE(attachment->payload == race.bytes) << "not the file that was checked";
    EXPECT_TRUE(run.form().Verzonden);
}

TEST(PelloraSend, APasswordWithALetterOutsideWindows1252IsRefusedByNameAndNeitherSentNorSaved)
{
    SmtpServerFixture server({.user = "tim", .password = "tanstaaf"});
    RaceFile race;
    PelloraRun run(settings("127.0.0.1", "tim", std::to_string(server.port()), true, "tanstaaf"));
    ASSERT_TRUE(run.start(race.path.string()));
    const std::string before = testing_support::readFile(run.startDirectory() / "Pellora.cfg");
    QLineEdit* password = run.ui().edWachtwoord;
    password->setFocus();
    password->selectAll();
    // Typed on a keyboard that has the letter: a key event that carries it as its text.
    for (const QChar c : QStringLiteral("p\u0142yta"))
        QTest::sendKeyEvent(QTest::Click, password, Qt::Key_unknown, QString(c), Qt::NoModifier);
    // The field holds the letter, so the refusal can only come from the send check.
    ASSERT_EQ(password->text(), QStringLiteral("p\u0142yta"));
    const QString refusal = QStringLiteral("Het veld \"Wachtwoord\" bevat het teken \"\u0142\", dat niet in de tekenset "
                                           "Windows-1252 staat. Vervang dat teken en probeer het opnieuw.");

    // "Verzenden email": the entry is named, and no connection is made.
    ModalWatcher watcher;
    QTest::mouseClick(run.ui().bbVerzenden, Qt::LeftButton);
    ASSERT_EQ(watcher.shown().size(), 1u);
    EXPECT_EQ(watcher.shown()[0].title, QStringLiteral("Ongeldig teken"));
    EXPECT_EQ(watcher.shown()[0].icon, QStringLiteral("error"));
    EXPECT_EQ(watcher.shown()[0].text, refusal);
    // 300 ms of events show that no connection starts after the refusal.
    testing_support::processEventsFor(300);
    EXPECT_EQ(run.statusTexts, std::vector<QString>{kTitle});
    EXPECT_FALSE(run.form().Timer3.isActive());
    EXPECT_TRUE(server.messages().empty());

    // A close request: the same refusal, and the settings file stays as it was.
    watcher.then(ModalWatcher::clickNo());
    EXPECT_FALSE(run.form().close());
    ASSERT_EQ(watcher.shown().size(), 2u);
    EXPECT_EQ(watcher.shown()[1].text,
              refusal + QStringLiteral("\n\nWilt u het programma afsluiten zonder de instellingen op te slaan?"));
    // The refused close leaves the settings file byte for byte as before.
    EXPECT_EQ(testing_support::readFile(run.startDirectory() / "Pellora.cfg"), before);
    watcher.then(ModalWatcher::clickYes());
    // Yes closes without saving, so the file still matches and nothing was sent.
    EXPECT_TRUE(run.form().close());
    EXPECT_EQ(testing_support::readFile(run.startDirectory() / "Pellora.cfg"), before);
    EXPECT_TRUE(server.messages().empty());
}
