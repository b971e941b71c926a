#pragma once
// A scripted SMTP peer on 127.0.0.1 for what a real server rarely does: replies split across
// reads, refusals, a close in the middle of a transfer, silence, over-long or malformed lines.
//
// The script is a list of steps run in order. A step waits for the client's line that it
// expects (a prefix of it, or the whole line), or for the connection when it expects nothing;
// then it sends its chunks, each written separately and 30 ms after the one before, so that the
// client reads them in separate reads; then it closes the connection when told to. Every line the
// client sends, the lines between steps (message lines among them) too, goes to the transcript.
// It serves the connections it gets one after the other, with the same script going on.

#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace testing_support {

struct FakeStep {
    std::string expect;                // empty: the connection itself
    bool wholeLine = false;            // true: expect is the whole line, not a prefix
    std::vector<std::string> chunks;   // bytes to send; none: stay silent
    bool closeAfter = false;
};

// A step that answers a line beginning with `expect` (empty: the connection) with one reply.
FakeStep on(std::string expect, std::string reply);
// A step that answers exactly the line `line`.
FakeStep onLine(std::string line, std::string reply);
// A step that answers and then closes the connection.
FakeStep closeOn(std::string expect, std::string reply = {});

class FakeSmtpServer : public QObject {
public:
    explicit FakeSmtpServer(std::vector<FakeStep> script);
    ~FakeSmtpServer() override;

    std::uint16_t port() const { return static_cast<std::uint16_t>(server_.serverPort()); }
    // The lines the client sent, without their CR LF, in order.
    const std::vector<std::string>& transcript() const { return transcript_; }
    // Everything the client sent, as bytes.
    const std::string& received() const { return received_; }
    // The bytes the client sent after its first line "DATA": the message as it went over the
    // wire, its closing "." included when it came. Empty before DATA.
    std::string dataReceived() const;
    int connections() const { return connections_; }
    // The client has closed its side of the last connection.
    bool clientClosed() const { return clientClosed_; }
    // Every step of the script has run.
    bool scriptDone() const { return next_ >= script_.size() && outgoing_.empty(); }

private:
    struct Outgoing {
        std::string bytes;
        bool pauseBefore;
        bool closeAfter;
    };
    void accept();
    void readClient();
    void runStepsThatMatch(const std::string* line);
    void pump();

    QTcpServer server_;
    QTcpSocket* client_ = nullptr;
    std::vector<FakeStep> script_;
    std::size_t next_ = 0;
    std::vector<std::string> transcript_;
    std::string received_;
    std::string partialLine_;
    std::deque<Outgoing> outgoing_;
    QTimer pause_;
    int connections_ = 0;
    bool clientClosed_ = false;
};

} // namespace testing_support
