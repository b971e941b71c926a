// Messages sent to a real server (aiosmtpd) and read back with Python's email package.
#include "ClientRecorder.h"

#include "resultsend/SmtpProt/Base64.h"
#include "resultsend/SmtpProt/SmtpProt.h"
#include "tests/support/Files.h"
#include "tests/support/SmtpServerFixture.h"
#include "tests/support/TempDir.h"

#include "tests/support/EventLoop.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <sys/stat.h>
#include <unistd.h>

using namespace smtp;
using testing_support::ParsedMessage;
using testing_support::SmtpServerFixture;
using testing_support::StoredMessage;
using testing_support::TempDir;

namespace {

// Seeding a fresh mt19937 makes each attachment's bytes the same on every run. Each byte is the
// low 8 bits of one 32-bit draw, and a size of 0 gives an empty string.
std::string randomBytes(std::size_t size, unsigned seed)
{
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (char& c : bytes)
        c = static_cast<char>(random());
    return bytes;
}

// Splits only at CR LF, so a bare CR or LF stays inside a line. For example, "a\r\nb" gives {"a",
// "b"} and "a\r\n\r\n" gives {"a", ""}, because a final CR LF adds no empty last element.
std::vector<std::string> splitCrLf(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    // Whatever follows the last CR LF, if anything, becomes the last line.
    if (start < text.size())
        lines.push_back(text.substr(start));
    return lines;
}

// Keeps only the names, in order, so the tests can check which headers a part has and in what
// order without comparing their values.
std::vector<std::string> headerNames(const std::vector<testing_support::HeaderField>& fields)
{
    std::vector<std::string> names;
    for (const auto& field : fields)
        names.push_back(field.first);
    return names;
}

// How many of this process's descriptors are open on `file`.
int openDescriptorsOn(const std::filesystem::path& file)
{
    int count = 0;
    // canonical resolves symlinks and makes the path absolute, which is how the links under
    // /proc/self/fd name their targets, so a plain path comparison matches.
    const auto target = std::filesystem::canonical(file);
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd")) {
        // The non-throwing overload is used because a descriptor can go away between listing and
        // reading, for example the iterator's own descriptor on the directory. Such an entry is
        // skipped rather than ending the count with an exception.
        std::error_code error;
        const auto linked = std::filesystem::read_symlink(entry.path(), error);
        if (!error && linked == target)
            ++count;
    }
    return count;
}

// A client set up as the result sender sets it up, talking to the fixture's server.
struct Session {
    // The default options make the server accept user "tim" with password "tanstaaf", the same
    // credentials the client gets below, so a login test only has to change the client's Password
    // to be refused. recorder is built from client, which works only because members are
    // initialised in declaration order and client is declared before recorder.
    explicit Session(SmtpServerFixture::Options options = {.user = "tim", .password = "tanstaaf"})
        : server(std::move(options)), recorder(client)
    {
        client.Host = "127.0.0.1";
        client.Port = std::to_string(server.port());
        // SignOn is what the server records as the HELO/EHLO name (see the check on stored.helo).
        client.SignOn = "pigeon-club";
        client.Username = "tim";
        client.Password = "tanstaaf";
        client.FromName = "club@example.com";
        client.HdrFrom = "Club <club@example.com>";
        client.HdrTo = "first@centre.test";
        client.HdrSubject = "Inzending auto-uitslag Welmor";
        // Two recipients, so the envelope must carry two RCPT TO commands; the tests check both
        // arrive in this order.
        client.RcptName().add("first@centre.test");
        client.RcptName().add("second@centre.test");
        // A text line followed by an empty line. With the delimiter's own leading CR LF, they give
        // the three CR LFs the multipart test expects after the text.
        client.MailMessage().add("Inzending via Pellora versie 1.0");
        client.MailMessage().add("");
    }

    // Starts one request through a member pointer, then waits up to 60 s for the recorder to see
    // one more completion than before and returns that newest one. On timeout it records a failure
    // with the client state and the last trace line, and returns {smtpCustom, 65535}, a pair no
    // test here expects, so the caller's assertion fails as well.
    RequestDone run(void (TCustomSmtpClient::*request)())
    {
        // The count is taken before the call because the recorder keeps the completions of all
        // earlier requests in this session.
        const std::size_t before = recorder.done.size();
        (client.*request)();
        if (!recorder.waitForDone(before + 1, 60000)) {
            ADD_FAILURE() << "no completion; state " << client.State() << ", " << recorder.display.size()
                          << " trace lines, the last: " << (recorder.display.empty() ? "" : recorder.display.back());
            return {smtpCustom, 65535};
        }
        return recorder.done.back();
    }

    SmtpServerFixture server;
    TSmtpCli client;
    ClientRecorder recorder;
};

} // namespace

// Attachment sizes are chosen around base64's 45-bytes-per-60-character line: 0, exactly one line
// (45), one byte over (46), two bytes over (47), and a large file of 3 MiB + 7 bytes.
TEST(RealServer, MultipartMessageWithFilesArrivesWithEveryLineInPlaceAndDecodesByteExact)
{
    Session session;
    TempDir files;
    const std::vector<std::pair<std::string, std::string>> attachments = {
        {"empty.bin", ""},
        {"f45.bin", randomBytes(45, 1)},
        {"f46.bin", randomBytes(46, 2)},
        {"f47.bin", randomBytes(47, 3)},
        {"D1234567.zip", randomBytes(3 * 1024 * 1024 + 7, 4)},
    };
    for (const auto& [name, bytes] : attachments) {
        testing_support::writeFile(files / name, bytes);
        session.client.EmailFiles().add((files / name).string());
    }

    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Quit), (RequestDone{smtpQuit, 0}));

    // Only one message was sent, so it is at index 0.
    const StoredMessage stored = session.server.message(0);
    EXPECT_EQ(stored.mailFrom, "club@example.com");
    EXPECT_EQ(stored.rcptTos, (std::vector<std::string>{"first@centre.test", "second@centre.test"}));
    EXPECT_EQ(stored.helo, "pigeon-club");

    // The boundary is read back from the client after Mail, so the header and body checks compare
    // against the value actually used.
    const std::string boundary = session.client.Boundary();
    EXPECT_TRUE(std::regex_match(boundary, std::regex("= Multipart Boundary [0-9]{10}"))) << boundary;
    // The header ends at the first blank line, so the first CR LF CR LF marks where it stops.
    const std::string header = stored.raw.substr(0, stored.raw.find("\r\n\r\n"));
    const std::vector<std::string> headerLines = splitCrLf(header);
    // Nine lines: eight fields, plus the tab-indented continuation of Content-Type that carries
    // the boundary.
    ASSERT_EQ(headerLines.size(), 9u) << header;
    EXPECT_EQ(headerLines[0], "From: Club <club@example.com>");
    EXPECT_EQ(headerLines[1], "To: first@centre.test");
    EXPECT_EQ(headerLines[2], "Subject: Inzending auto-uitslag Welmor");
    EXPECT_EQ(headerLines[3], "Sender: Club <club@example.com>");
    EXPECT_EQ(headerLines[4], "Mime-Version: 1.0");
    EXPECT_EQ(headerLines[5], "Content-Type: multipart/mixed;");
    EXPECT_EQ(headerLines[6], "\tboundary=\"" + boundary + "\"");
    EXPECT_TRUE(std::regex_match(headerLines[7], std::regex("Date: (Sun|Mon|Tue|Wed|Thu|Fri|Sat), [0-9]{1,2} "
                                                            "(Jan|Feb|Mar|Apr|May|Jun|Jul|Aug|Sep|Oct|Nov|Dec) [0-9]{4} "
                                                            "[0-9]{2}:[0-9]{2}:[0-9]{2} GMT")))
        << headerLines[7];
    EXPECT_EQ(headerLines[8], "X-Mailer: Welmor SMTP Component V2.32");

    // The body as sent, around the parts: preamble, text part, the empty file, the closing line.
    const std::string body = stored.raw.substr(header.size() + 4);
    EXPECT_TRUE(body.starts_with("This is a multipart MIME message.\r\n\r\n--" + boundary +
                                 "\r\nContent-Type: text/plain; charset=\"iso-8859-1\"\r\nContent-Transfer-Encoding: 7bit\r\n\r\n"
                                 "Inzending via Pellora versie 1.0\r\n\r\n\r\n--" + boundary + "\r\n"))
        << body.substr(0, 400);
    // An empty file still gets its blank line after the part headers, then one empty base64 line,
    // then the next delimiter, which begins with its own CR LF.
    EXPECT_NE(body.find("Content-Disposition: attachment;\r\n\tfilename=\"empty.bin\"\r\n\r\n\r\n\r\n--" + boundary + "\r\n"),
              std::string::npos)
        << "an empty file gives one empty base64 line";
    // The closing delimiter has "--" after the boundary, and the body ends right after it.
    EXPECT_TRUE(body.ends_with("\r\n\r\n--" + boundary + "--\r\n"));
    // 3145735 bytes are 69905 full 45-byte lines of 60 characters, plus 10 bytes in a last line of
    // 16 characters. No line from the big file's part to the end may exceed 60 characters.
    for (const std::string& line : splitCrLf(body.substr(body.find("filename=\"D1234567.zip\""))))
        EXPECT_LE(line.size(), 60u);

    // The fixture's server hands the stored message to Python's email package, so this is an
    // independent reading of the MIME structure.
    const ParsedMessage parsed = session.server.parse(stored);
    EXPECT_TRUE(parsed.defects.empty());
    ASSERT_TRUE(parsed.multipart);
    EXPECT_EQ(parsed.boundary, boundary);
    // One text part plus one part per file, which makes six.
    ASSERT_EQ(parsed.parts.size(), attachments.size() + 1);
    EXPECT_EQ(parsed.parts[0].contentType, "text/plain");
    EXPECT_EQ(headerNames(parsed.parts[0].headers), (std::vector<std::string>{"Content-Type", "Content-Transfer-Encoding"}));
    // Python hands a text part back with its line ends as LF.
    EXPECT_EQ(parsed.parts[0].payload, "Inzending via Pellora versie 1.0\n\n");
    for (std::size_t i = 0; i < attachments.size(); ++i) {
        const auto& part = parsed.parts[i + 1];
        SCOPED_TRACE(attachments[i].first);
        EXPECT_EQ(headerNames(part.headers),
                  (std::vector<std::string>{"Content-Type", "Content-Transfer-Encoding", "Content-Disposition"}));
        EXPECT_EQ(part.contentType, "application/octet-stream");
        EXPECT_EQ(part.name, attachments[i].first);
        EXPECT_EQ(part.filename, attachments[i].first);
        EXPECT_TRUE(part.defects.empty());
        // Compared with == inside EXPECT_TRUE, so a failure prints only the payload size rather
        // than up to 3 MiB of bytes.
        EXPECT_TRUE(part.payload == attachments[i].second) << "payload of " << part.payload.size() << " bytes";
    }
    // 45 bytes are one line of 60 characters; 46 and 47 need a second line, ending in "==" and "=".
    const std::string delimiter = "\r\n\r\n--" + boundary + "\r\n";
    // Indexes 1, 2 and 3 are the 45-, 46- and 47-byte files.
    for (std::size_t i : {1u, 2u, 3u}) {
        const std::string encoded = EncodeBase64Text(attachments[i].second);
        // 45 bytes encode to exactly 60 characters on one line. 46 and 47 bytes encode to 64
        // characters, split after the 60th, leaving a second line of 4.
        const std::string lines = i == 1 ? encoded : encoded.substr(0, 60) + "\r\n" + encoded.substr(60);
        // The encoded lines must sit directly between the blank line that ends the part headers
        // and the next delimiter, with nothing before or after them.
        EXPECT_NE(body.find("\r\n\r\n" + lines + delimiter), std::string::npos) << attachments[i].first;
    }
    // 46 = 15 × 3 + 1, so the last group holds one byte and needs two padding characters.
    EXPECT_TRUE(EncodeBase64Text(attachments[2].second).ends_with("=="));
}

// Without EmailFiles the message is a single text/plain body. The "." and ".dot" lines must reach
// the server as written, after the dot-stuffing on the wire has been undone.
TEST(RealServer, WithoutFilesTheMessageIsPlainTextWithTheDotsRestored)
{
    Session session;
    session.client.MailMessage().clear();
    session.client.MailMessage().add("Hello");
    session.client.MailMessage().add(".");
    session.client.MailMessage().add(".dot");
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
    const StoredMessage stored = session.server.message(0);
    EXPECT_NE(stored.raw.find("\r\nContent-Type: text/plain; charset=\"iso-8859-1\"\r\n"), std::string::npos);
    // Each listed line, including "." and ".dot", ends in CR LF exactly as given.
    EXPECT_TRUE(stored.raw.ends_with("\r\n\r\nHello\r\n.\r\n.dot\r\n"));
    const ParsedMessage parsed = session.server.parse(stored);
    EXPECT_FALSE(parsed.multipart);
    // The same eight field names as the multipart header, in the same order.
    EXPECT_EQ(headerNames(parsed.headers), (std::vector<std::string>{"From", "To", "Subject", "Sender", "Mime-Version",
                                                                     "Content-Type", "Date", "X-Mailer"}));
}

// A server that takes a bare LF as a line end would end the data at "x\n." and run the rest
// as commands: every line end inside a line goes out as CR LF, so the message arrives whole.
TEST(RealServer, LineEndsInsideBodyLinesArriveAsLinesOfTheMessage)
{
    Session session;
    session.client.MailMessage().clear();
    // Lines with a bare LF and with bare CRs. Each lone CR, lone LF or CR LF must leave as one CR
    // LF, so "RSET\r.\rQUIT\r" becomes the lines RSET, ".", QUIT and an empty line.
    session.client.MailMessage().add("x\n.");
    session.client.MailMessage().add("RSET\r.\rQUIT\r");
    // Supplies one extra body line holding CR LF and a bare LF. Any later call sets more to false,
    // which ends the extra lines without adding text.
    session.client.OnGetData = [](TCustomSmtpClient&, int lineNum, char* line, int, bool& more) {
        if (lineNum == 1)
            std::strcpy(line, "a\r\n.\r\nb\n");
        else
            more = false;
    };
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0})) << session.client.ErrorMessage();
    ASSERT_EQ(session.run(&TCustomSmtpClient::Quit), (RequestDone{smtpQuit, 0}));
    // Exactly one message: no part of the body was run by the server as a command.
    ASSERT_EQ(session.server.messages().size(), 1u);
    EXPECT_TRUE(session.server.message(0).raw.ends_with("\r\n\r\nx\r\n.\r\nRSET\r\n.\r\nQUIT\r\n\r\na\r\n.\r\nb\r\n\r\n"))
        << session.server.message(0).raw;
}

// One login run: the test name, the mechanism, the password the client sends, and the completion
// that Open must report.
struct LoginCase {
    const char* name;
    TSmtpAuthType type;
    std::string password;
    RequestDone open;
};

// Lets googletest print a case by its name instead of as raw bytes.
void PrintTo(const LoginCase& c, std::ostream* out) { *out << c.name; }

class RealServerLogin : public testing::TestWithParam<LoginCase> {};

TEST_P(RealServerLogin, LogsInOrIsRefused)
{
    Session session;
    session.client.AuthType = GetParam().type;
    session.client.Password = GetParam().password;
    // Open runs with no envelope sender set; it is put back before Mail.
    session.client.FromName.clear();
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), GetParam().open);
    // A refused login still completes Open, with 535 as its code, and ends the test here.
    if (GetParam().open.code != 0) {
        EXPECT_TRUE(session.client.ErrorMessage().starts_with("535 ")) << session.client.ErrorMessage();
        return;
    }
    session.client.FromName = "club@example.com";
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
    // The server records the name it authenticated, which must be the client's Username.
    EXPECT_EQ(session.server.message(0).login, "tim");
}

// Each of the three mechanisms is run once with the right password and once with a wrong one. The
// last argument names every instance after its case.
INSTANTIATE_TEST_SUITE_P(Mechanisms, RealServerLogin, testing::Values(
    LoginCase{"Login", smtpAuthLogin, "tanstaaf", {smtpOpen, 0}},
    LoginCase{"Plain", smtpAuthPlain, "tanstaaf", {smtpOpen, 0}},
    LoginCase{"CramMd5", smtpAuthCramMD5, "tanstaaf", {smtpOpen, 0}},
    LoginCase{"LoginWrongPassword", smtpAuthLogin, "wrong", {smtpOpen, 535}},
    LoginCase{"PlainWrongPassword", smtpAuthPlain, "wrong", {smtpOpen, 535}},
    LoginCase{"CramMd5WrongPassword", smtpAuthCramMD5, "wrong", {smtpOpen, 535}}),
    [](const testing::TestParamInfo<LoginCase>& c) { return std::string(c.param.name); });

// A body that cannot be produced whole is not ended with ".": the connection is dropped, the
// server keeps nothing, and the request fails with the reason. The attachment is looked at when
// its part is due, so a file that went away or became a named pipe since it was chosen is met
// there.
TEST(RealServerFaults, AnAttachmentThatCannotBeOpenedAbortsTheTransferWithoutTheDot)
{
    TempDir dir;
    const auto pipe = dir / "D0000002.zip";
    // A named pipe exists on disk but is no regular file, so it passes a plain existence test and
    // fails the later type check.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    const std::pair<std::string, std::string> cases[] = {
        {"/no/such/D0000001.zip", "File not found '/no/such/D0000001.zip'"},
        {pipe.string(), "Not a regular file '" + pipe.string() + "'"},
    };
    // Each case gets a fresh Session and therefore a fresh server, so "keeps nothing" concerns
    // only that case's message.
    for (const auto& [file, reason] : cases) {
        SCOPED_TRACE(file);
        Session session;
        session.client.EmailFiles().add(file);
        ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
        ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 500}));
        EXPECT_EQ(session.client.ErrorMessage(), "500 Message transfer aborted: InOutError: " + reason);
        // The client's own failure text also stands as the last response, so either accessor shows
        // the same reason.
        EXPECT_EQ(session.client.LastResponse(), session.client.ErrorMessage());
        EXPECT_EQ(session.recorder.events.back(), "done 500");
        // "closed 0" among the events shows the connection was dropped rather than the data being
        // ended.
        EXPECT_NE(std::find(session.recorder.events.begin(), session.recorder.events.end(), "closed 0"), session.recorder.events.end());
        // Gives the server time to handle the dropped connection before its store is checked.
        testing_support::processEventsFor(300);
        EXPECT_TRUE(session.server.messages().empty());
    }
}

// The part's header declares no charset of its own: the file's name stands in it in
// Windows-1252, as every header value does, whatever encoding the disk keeps it in.
TEST(RealServerMessages, TheAttachmentsNameIsInWindows1252)
{
    TempDir dir;
    const auto file = dir / "D\xC3\xA9\xE2\x82\xAC" "34567.zip";   // "Dé€34567.zip" in UTF-8
    testing_support::writeFile(file, "PK\x03\x04");
    Session session;
    session.client.EmailFiles().add(file.string());
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
    ASSERT_EQ(session.server.messages().size(), 1u);
    const std::string raw = session.server.message(0).raw;
    // In Windows-1252, é is the single byte E9 and € the single byte 80. So the UTF-8 sequences C3
    // A9 and E2 82 AC each shrink to one byte.
    EXPECT_NE(raw.find("\tname=\"D\xE9\x80" "34567.zip\"\r\n"), std::string::npos) << raw;
    EXPECT_NE(raw.find("\tfilename=\"D\xE9\x80" "34567.zip\"\r\n"), std::string::npos) << raw;
    EXPECT_EQ(raw.find("\xC3\xA9"), std::string::npos);
}

TEST(RealServerFaults, AFileNameWithLineBreaksAndQuotesCannotChangeTheMessage)
{
    testing_support::TempDir dir;
    // The name holds a double quote, a CR LF, and two bare LFs around a dot.
    const auto file = dir / "D12\"34\r\nX-Injected yes\n.\nz.zip";
    testing_support::writeFile(file, "PK\x03\x04");
    Session session;
    session.client.EmailFiles().add(file.string());
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
    ASSERT_EQ(session.server.messages().size(), 1u);
    const std::string raw = session.server.message(0).raw;
    // Each quote, CR and LF is replaced by "_". Traced: "D12\"34\r\nX-Injected yes\n.\nz.zip"
    // becomes "D12_34__X-Injected yes_._z.zip", with CR and LF giving two underscores.
    EXPECT_NE(raw.find("\tname=\"D12_34__X-Injected yes_._z.zip\""), std::string::npos) << raw;
    EXPECT_NE(raw.find("\tfilename=\"D12_34__X-Injected yes_._z.zip\""), std::string::npos) << raw;
    EXPECT_EQ(raw.find("\r\nX-Injected"), std::string::npos);   // never a header line of its own
}

// The content type of a part is known only when the part is due, with the message begun: one
// with a line break fails the mail and drops the connection, and the server keeps nothing.
TEST(RealServerFaults, AContentTypeWithALineBreakFailsTheMailAndTheServerKeepsNothing)
{
    TempDir files;
    Session session;
    for (const char* name : {"D1234567.zip", "D7654321.zip"}) {
        testing_support::writeFile(files / name, randomBytes(100, 6));
        session.client.EmailFiles().add((files / name).string());
    }
    session.client.OnAttachContentType = [](TCustomSmtpClient&, int fileNumber, std::string&, std::string& contentType) {
        if (fileNumber == 1)
            contentType = "application/zip\r\n\r\n.\r\nRSET";
    };
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 500}));
    EXPECT_EQ(session.client.ErrorMessage(), "500 CR, LF or NUL in the content type of EmailFiles line 2: the message is not sent");
    EXPECT_NE(std::find(session.recorder.events.begin(), session.recorder.events.end(), "closed 0"), session.recorder.events.end());
    testing_support::processEventsFor(300);
    // Only Open and Mail completed; the dropped connection adds no further completion.
    EXPECT_EQ(session.recorder.done.size(), 2u);
    EXPECT_TRUE(session.server.messages().empty());
}

TEST(RealServerFaults, AThrowingBodyHandlerAbortsTheTransferWithoutTheDot)
{
    Session session;
    session.client.OnGetData = [](TCustomSmtpClient&, int lineNum, char* line, int, bool&) {
        if (lineNum == 3)
            throw std::runtime_error("the race file went away");
        std::strcpy(line, "a line");
    };
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 500}));
    // The message carries the exception's type name before its what() text.
    EXPECT_EQ(session.client.ErrorMessage(), "500 Message transfer aborted: runtime_error: the race file went away");
    testing_support::processEventsFor(300);
    EXPECT_TRUE(session.server.messages().empty());
}

TEST(RealServerFaults, AnAttachmentLeftOpenByAnAbortIsClosedAtTheNextMessageAndAtDestruction)
{
    TempDir files;
    const auto big = files / "D7654321.zip";
    // A 4 MiB file keeps the transfer running long enough to be aborted in the middle.
    testing_support::writeFile(big, randomBytes(4 * 1024 * 1024, 5));
    // One round destroys the session after the abort; the other sends a new message on the same
    // client. In both, the file must end up closed.
    for (const bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "destruction" : "next message");
        // Held by unique_ptr so the destruction round can destroy it in the middle of the test.
        auto session = std::make_unique<Session>();
        session->client.EmailFiles().add(big.string());
        ASSERT_EQ(session->run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
        session->client.Mail();
        // More than 200 trace lines means the file's part is being sent.
        ASSERT_TRUE(waitUntil([&] { return session->recorder.display.size() > 200; }));
        session->client.Abort();
        // Two completions: the Open and the aborted Mail.
        ASSERT_TRUE(session->recorder.waitForDone(2));
        EXPECT_EQ(session->recorder.done.back(), (RequestDone{smtpMail, 426}));
        // Exactly one descriptor: the client's own, still open after the abort.
        EXPECT_EQ(openDescriptorsOn(big), 1) << "a broken transfer leaves it open";
        if (destroy) {
            session.reset();
        } else {
            // The next message carries no files, so only the cleanup of the earlier transfer can
            // close the descriptor.
            session->client.EmailFiles().clear();
            ASSERT_EQ(session->run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
            ASSERT_EQ(session->run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0}));
        }
        EXPECT_EQ(openDescriptorsOn(big), 0);
    }
}

// A value with CR, LF or NUL in a command argument or a header line is refused before MAIL FROM:
// the request fails with 500 naming the value, the server never sees a part of it, and the
// same session sends the message once the value is clean.
struct UnsendableCase {
    const char* name;
    std::function<void(TSmtpCli&)> spoil;
    std::string value;   // as the error names it
};

void PrintTo(const UnsendableCase& c, std::ostream* out) { *out << c.name; }

class RealServerUnsendableValue : public testing::TestWithParam<UnsendableCase> {};

TEST_P(RealServerUnsendableValue, IsRefusedBeforeMailFromAndTheSessionGoesOn)
{
    Session session;
    session.client.AuthType = smtpAuthLogin;
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    // Counts are taken after Open, so the checks below show that the refused Mail sent and traced
    // nothing at all, not even MAIL FROM.
    const std::size_t commandsAfterOpen = session.recorder.commands.size();
    const std::size_t traceAfterOpen = session.recorder.display.size();

    TSmtpCli& client = session.client;
    // Saved so every field the cases spoil can be put back before the retry.
    const std::string from = client.FromName, hdrFrom = client.HdrFrom, to = client.HdrTo, subject = client.HdrSubject;
    const platform::StringList recipients = client.RcptName();
    GetParam().spoil(client);
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 500}));
    EXPECT_EQ(client.ErrorMessage(), "500 CR, LF or NUL in " + GetParam().value + ": the request is not sent");
    EXPECT_EQ(client.LastResponse(), client.ErrorMessage());
    EXPECT_EQ(session.recorder.commands.size(), commandsAfterOpen) << "sent: " << session.recorder.commands.back();
    EXPECT_EQ(session.recorder.display.size(), traceAfterOpen) << "traced: " << session.recorder.display.back();

    client.FromName = from;
    client.HdrFrom = hdrFrom;
    client.HdrTo = to;
    client.HdrSubject = subject;
    // These are empty in a fresh Session, so clearing them undoes the cases that set them.
    client.HdrCc.clear();
    client.HdrReplyTo.clear();
    client.HdrReturnPath.clear();
    client.HdrSender.clear();
    client.CharSet = "iso-8859-1";
    // Restores all recipients, which undoes the case that replaced the second one.
    client.SetRcptName(&recipients);
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0})) << client.ErrorMessage();
    testing_support::processEventsFor(100);
    const auto messages = session.server.messages();
    // One message only: the refused request left nothing at the server.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rcptTos, (std::vector<std::string>{"first@centre.test", "second@centre.test"}));
    EXPECT_EQ(messages[0].raw.find("Injected"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Values, RealServerUnsendableValue, testing::Values(
    UnsendableCase{"LineFeedInTheEnvelopeSender", [](TSmtpCli& c) { c.FromName = "club@example.com\nX-Injected: yes"; }, "FromName"},
    UnsendableCase{"CrLfInTheFromHeader", [](TSmtpCli& c) { c.HdrFrom = "Club <club@example.com>\r\nX-Injected: yes"; }, "HdrFrom"},
    UnsendableCase{"TrailingLineFeedInTheFromHeader", [](TSmtpCli& c) { c.HdrFrom = "club@example.com\n"; }, "HdrFrom"},
    UnsendableCase{"EndOfDataInTheSubject", [](TSmtpCli& c) { c.HdrSubject = "Uitslag\r.\r\nRSET"; }, "HdrSubject"},
    UnsendableCase{"NulInTheSender", [](TSmtpCli& c) { c.HdrSender = std::string("club\0X-Injected", 15); }, "HdrSender"},
    UnsendableCase{"LineBreakInTo", [](TSmtpCli& c) { c.HdrTo = "first@centre.test\r\nX-Injected: yes"; }, "HdrTo"},
    UnsendableCase{"LineBreakInCc", [](TSmtpCli& c) { c.HdrCc = "\n"; }, "HdrCc"},
    UnsendableCase{"LineBreakInReplyTo", [](TSmtpCli& c) { c.HdrReplyTo = "a@b.test\nX-Injected: yes"; }, "HdrReplyTo"},
    UnsendableCase{"LineBreakInReturnPath", [](TSmtpCli& c) { c.HdrReturnPath = "a@b.test\nX-Injected: yes"; }, "HdrReturnPath"},
    UnsendableCase{"LineBreakInTheCharSet", [](TSmtpCli& c) { c.CharSet = "utf-8\"\r\nX-Injected: \"yes"; }, "CharSet"},
    UnsendableCase{"CommandInTheSecondRecipient",
                   [](TSmtpCli& c) { c.RcptName().set(1, "second@centre.test>\r\nRCPT TO:<injected@centre.test"); }, "RcptName line 2"}),
    [](const testing::TestParamInfo<UnsendableCase>& c) { return std::string(c.param.name); });

// What stands around an envelope address is no part of its command: it is trimmed there as before.
TEST(RealServerUnsendable, ALineEndAroundAnEnvelopeAddressIsTrimmedAsBefore)
{
    Session session;
    // Line ends on both sides of the sender and after the first recipient only surround the
    // address; none falls inside it.
    session.client.FromName = "\r\nclub@example.com\r\n";
    session.client.RcptName().set(0, "first@centre.test\r\n");
    ASSERT_EQ(session.run(&TCustomSmtpClient::Open), (RequestDone{smtpOpen, 0}));
    ASSERT_EQ(session.run(&TCustomSmtpClient::Mail), (RequestDone{smtpMail, 0})) << session.client.ErrorMessage();
    // Waits for the server to store the message, since Mail's completion can arrive first.
    ASSERT_TRUE(waitUntil([&] { return session.server.messages().size() == 1; }));
    // The envelope sender arrives without the surrounding CR LF.
    EXPECT_EQ(session.server.message(0).mailFrom, "club@example.com");
}
