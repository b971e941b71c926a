/*
 * Starts the aiosmtpd script as a child process, learns its port from the first line of its
 * standard output, and stops it by closing its standard input. Accepted messages are read back
 * from the messages_ directory, where each is a JSON envelope next to an .eml file of the same
 * stem. parse() runs a second script on one .eml file and reads the part payloads that script
 * writes under parsed_. The anonymous helpers turn JSON values into strings, reading anything that
 * is not a JSON string as empty.
 */
#include "tests/support/SmtpServerFixture.h"

#include "tests/support/Files.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <stdexcept>

namespace testing_support {

namespace {

// The system's Python, where python3-aiosmtpd is installed (not a python3 found on PATH).
const QString kPython = QStringLiteral("/usr/bin/python3");

// A missing or non-string value, such as the login of a client that never authenticated, gives an
// empty string.
std::string text(const QJsonValue& value) { return value.isString() ? value.toString().toStdString() : std::string(); }

// Header values come back as Python strings; the message bytes are Latin-1 to them.
std::string latin1(const QJsonValue& value) { return value.isString() ? value.toString().toLatin1().toStdString() : std::string(); }

// Each element is a two-item array holding a header's name and its value.
std::vector<HeaderField> headerFields(const QJsonValue& value)
{
    std::vector<HeaderField> fields;
    for (const QJsonValue& pair : value.toArray())
        fields.emplace_back(latin1(pair.toArray().at(0)), latin1(pair.toArray().at(1)));
    return fields;
}

std::vector<std::string> strings(const QJsonValue& value)
{
    std::vector<std::string> list;
    for (const QJsonValue& item : value.toArray())
        list.push_back(text(item));
    return list;
}

} // namespace

std::filesystem::path SmtpServerFixture::scriptDirectory() { return sourceDir() / "tests" / "support" / "smtp"; }

// messages_ and parsed_ are declared before process_, so both temporary directories exist before
// the body passes messages_'s path to the script.
SmtpServerFixture::SmtpServerFixture(Options options) : process_(std::make_unique<QProcess>())
{
    QStringList arguments{QString::fromStdString((scriptDirectory() / "aiosmtpd_server.py").string()),
                          QStringLiteral("--dir"), QString::fromStdString(messages_.path().string())};
    // The password is passed only together with a user; without a user the script gets neither.
    if (!options.user.empty())
        arguments << QStringLiteral("--user") << QString::fromStdString(options.user) << QStringLiteral("--password")
                  << QString::fromStdString(options.password);
    if (options.sink)
        arguments << QStringLiteral("--sink");
    arguments << QStringLiteral("--host") << QString::fromStdString(options.host);
    // Port 0 passes no --port and leaves the choice to the script, which reports the port it took
    // on its first line.
    if (options.port != 0)
        arguments << QStringLiteral("--port") << QString::number(options.port);
    if (options.authRequired)
        arguments << QStringLiteral("--auth-required");
    // The script's standard error goes straight to the test's, so standard output carries only the
    // status line read here.
    process_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process_->start(kPython, arguments);
    if (!process_->waitForStarted(10000))
        throw std::runtime_error("cannot start " + kPython.toStdString() + ": " + process_->errorString().toStdString());
    // Waits up to 15 seconds for each chunk until a whole line has arrived, so a line split over
    // two reads is still read whole.
    while (!process_->canReadLine()) {
        if (!process_->waitForReadyRead(15000))
            throw std::runtime_error("the aiosmtpd server did not report its port");
    }
    const QByteArray line = process_->readLine().trimmed();
    // For "ERROR address in use", the reason is the text after the six characters of "ERROR ".
    if (line.startsWith("ERROR "))
        throw ListenError("the aiosmtpd server cannot listen on " + options.host + " port " +
                          std::to_string(options.port) + ": " + line.mid(6).toStdString());
    if (!line.startsWith("PORT "))
        throw std::runtime_error("unexpected first line of the aiosmtpd server: " + line.toStdString());
    // "PORT 38211" gives 38211 from the text after "PORT "; text that is not a number gives 0.
    port_ = static_cast<std::uint16_t>(line.mid(5).toUInt());
}

SmtpServerFixture::~SmtpServerFixture()
{
    // Closing its standard input ends the server; a server that hangs is killed.
    process_->closeWriteChannel();
    // A server that has not ended 5 seconds after its input closes is killed and given 2 more
    // seconds to exit.
    if (!process_->waitForFinished(5000)) {
        process_->kill();
        process_->waitForFinished(2000);
    }
}

std::vector<StoredMessage> SmtpServerFixture::messages() const
{
    std::vector<std::filesystem::path> envelopes;
    // Only the envelopes are listed; each one names its .eml file by sharing its stem.
    for (const auto& entry : std::filesystem::directory_iterator(messages_.path()))
        if (entry.path().extension() == ".json")
            envelopes.push_back(entry.path());
    // Sorting by path makes the order independent of the order in which the directory lists its
    // entries.
    std::sort(envelopes.begin(), envelopes.end());
    std::vector<StoredMessage> stored;
    for (const auto& envelope : envelopes) {
        // A file that is not valid JSON gives an empty object, and so a message whose envelope
        // fields are empty.
        const QJsonObject object = QJsonDocument::fromJson(QByteArray::fromStdString(readFile(envelope))).object();
        StoredMessage message;
        message.mailFrom = text(object.value("mail_from"));
        message.rcptTos = strings(object.value("rcpt_tos"));
        message.login = text(object.value("login"));
        message.helo = text(object.value("helo"));
        message.file = std::filesystem::path(envelope).replace_extension(".eml");
        message.raw = readFile(message.file);
        stored.push_back(std::move(message));
    }
    return stored;
}

// Reads every stored message again on each call; with 2 stored, index 2 throws "the server has
// stored 2 messages, not 3".
StoredMessage SmtpServerFixture::message(std::size_t index) const
{
    const std::vector<StoredMessage> all = messages();
    if (index >= all.size())
        throw std::runtime_error("the server has stored " + std::to_string(all.size()) + " messages, not " +
                                 std::to_string(index + 1));
    return all[index];
}

ParsedMessage SmtpServerFixture::parse(const StoredMessage& message) const
{
    // One output directory per message stem, so the part files of two parsed messages never share
    // a directory.
    const std::filesystem::path outDir = parsed_.path() / message.file.stem();
    // This process's standard error is not forwarded, so a failure's message can be read into the
    // exception.
    QProcess parser;
    parser.start(kPython, {QString::fromStdString((scriptDirectory() / "parse_message.py").string()),
                           QString::fromStdString(message.file.string()), QString::fromStdString(outDir.string())});
    // A script that does not start, or does not finish within 30 seconds, throws just as a
    // non-zero exit does.
    if (!parser.waitForFinished(30000) || parser.exitCode() != 0)
        throw std::runtime_error("parse_message.py failed: " + parser.readAllStandardError().toStdString());
    const QJsonObject object = QJsonDocument::fromJson(parser.readAllStandardOutput()).object();
    ParsedMessage parsed;
    parsed.headers = headerFields(object.value("headers"));
    parsed.multipart = object.value("multipart").toBool();
    parsed.boundary = latin1(object.value("boundary"));
    parsed.preamble = latin1(object.value("preamble"));
    parsed.defects = strings(object.value("defects"));
    for (const QJsonValue& value : object.value("parts").toArray()) {
        const QJsonObject part = value.toObject();
        MessagePart described;
        described.headers = headerFields(part.value("headers"));
        described.contentType = text(part.value("content_type"));
        described.filename = latin1(part.value("filename"));
        described.name = latin1(part.value("name"));
        // The payload value is the name of a file the script wrote under outDir; its bytes are
        // read here.
        described.payload = readFile(text(part.value("payload")));
        described.defects = strings(part.value("defects"));
        parsed.parts.push_back(std::move(described));
    }
    return parsed;
}

} // namespace testing_support
