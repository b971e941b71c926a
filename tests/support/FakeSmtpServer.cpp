/*
 * Runs the scripted SMTP peer. accept takes each connection and runs the steps that wait for one.
 * readClient cuts the client's bytes into CR LF lines and feeds them to runStepsThatMatch, which
 * advances the script and queues each step's chunks. pump writes that queue, stopping on the 30 ms
 * timer before every chunk after a step's first. next_ and outgoing_ carry over from one
 * connection to the next.
 */
#include "tests/support/FakeSmtpServer.h"

#include <stdexcept>

namespace testing_support {

FakeStep on(std::string expect, std::string reply) { return FakeStep{std::move(expect), false, {std::move(reply)}, false}; }

FakeStep onLine(std::string line, std::string reply) { return FakeStep{std::move(line), true, {std::move(reply)}, false}; }

FakeStep closeOn(std::string expect, std::string reply)
{
    FakeStep step{std::move(expect), false, {}, true};
    // An empty reply adds no chunk, so the step sends nothing before it closes.
    if (!reply.empty())
        step.chunks.push_back(std::move(reply));
    return step;
}

FakeSmtpServer::FakeSmtpServer(std::vector<FakeStep> script) : script_(std::move(script))
{
    // Port 0 lets the system pick a free port, which port() then reports.
    if (!server_.listen(QHostAddress::LocalHost, 0))
        throw std::runtime_error("the fake SMTP server cannot listen: " + server_.errorString().toStdString());
    connect(&server_, &QTcpServer::newConnection, this, &FakeSmtpServer::accept);
    pause_.setSingleShot(true);
    pause_.setInterval(30);
    connect(&pause_, &QTimer::timeout, this, &FakeSmtpServer::pump);
}

FakeSmtpServer::~FakeSmtpServer()
{
    if (client_ != nullptr)
        client_->abort();
}

std::string FakeSmtpServer::dataReceived() const
{
    const std::string command = "DATA\r\n";
    std::size_t at = 0;
    // DATA may be the very first line, with no CR LF before it; otherwise at is moved past the CR
    // LF that ends the line before. For "HELO x\r\nDATA\r\nHi" the result is "Hi".
    if (!received_.starts_with(command)) {
        at = received_.find("\r\n" + command);
        if (at == std::string::npos)
            return {};
        at += 2;
    }
    return received_.substr(at + command.size());
}

void FakeSmtpServer::accept()
{
    while (QTcpSocket* socket = server_.nextPendingConnection()) {
        // A new connection replaces the earlier one, whose socket is freed later from the event
        // loop.
        if (client_ != nullptr)
            client_->deleteLater();
        client_ = socket;
        ++connections_;
        clientClosed_ = false;
        partialLine_.clear();
        connect(socket, &QTcpSocket::readyRead, this, &FakeSmtpServer::readClient);
        connect(socket, &QTcpSocket::disconnected, this, [this, socket] {
            if (socket == client_)
                clientClosed_ = true;
        });
        runStepsThatMatch(nullptr);
    }
}

void FakeSmtpServer::readClient()
{
    auto* socket = qobject_cast<QTcpSocket*>(sender());
    // Bytes from a socket that has already been replaced are dropped.
    if (socket != client_)
        return;
    const QByteArray bytes = socket->readAll();
    received_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    partialLine_.append(bytes.constData(), static_cast<std::size_t>(bytes.size()));
    std::size_t end;
    // A line split across reads stays in partialLine_ until its CR LF arrives.
    while ((end = partialLine_.find("\r\n")) != std::string::npos) {
        const std::string line = partialLine_.substr(0, end);
        partialLine_.erase(0, end + 2);
        transcript_.push_back(line);
        runStepsThatMatch(&line);
    }
}

// Runs the next step when it matches `line` (nullptr: the connection), and the steps after it
// that wait for the connection.
void FakeSmtpServer::runStepsThatMatch(const std::string* line)
{
    while (next_ < script_.size()) {
        const FakeStep& step = script_[next_];
        bool matches;
        if (line == nullptr)
            matches = step.expect.empty();
        else if (step.wholeLine)
            matches = *line == step.expect;
        else
            matches = !step.expect.empty() && line->compare(0, step.expect.size(), step.expect) == 0;
        if (!matches)
            return;
        ++next_;
        for (std::size_t i = 0; i < step.chunks.size(); ++i)
            outgoing_.push_back({step.chunks[i], i > 0, step.closeAfter && i + 1 == step.chunks.size()});
        if (step.chunks.empty() && step.closeAfter)
            outgoing_.push_back({std::string(), false, true});
        pump();
        // A step answers one line; only steps that wait for the connection follow at once.
        line = nullptr;
        // After a step, only steps that expect the connection run without a new line: a step
        // followed by on("", reply) sends both replies at once.
        if (next_ < script_.size() && !script_[next_].expect.empty())
            return;
    }
}

void FakeSmtpServer::pump()
{
    while (!outgoing_.empty() && !pause_.isActive()) {
        Outgoing& out = outgoing_.front();
        if (out.pauseBefore) {
            out.pauseBefore = false;
            // The flag is cleared first, so that when the timer fires and calls pump again, this
            // chunk is sent.
            pause_.start();
            return;
        }
        if (client_ == nullptr)
            return;
        if (!out.bytes.empty()) {
            client_->write(out.bytes.data(), static_cast<qint64>(out.bytes.size()));
            client_->flush();
        }
        const bool close = out.closeAfter;
        outgoing_.pop_front();
        if (close) {
            client_->disconnectFromHost();
            return;
        }
    }
}

} // namespace testing_support
