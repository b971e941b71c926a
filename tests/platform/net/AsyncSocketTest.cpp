/*
 * Tests the event-driven TCP socket that reports through handler callbacks with Winsock-style
 * error numbers, driven by a Qt event loop. A Recorder hooks four handlers and tags events raised
 * during a test's own call. This separates events raised before a call returns from those the loop
 * delivers later, and waitFor spins the loop until a condition holds. A Peer listens on a free
 * local port and keeps the connection it accepts, so tests can read or write the far end. The
 * tests cover name lookup and cancel, port resolution, connect and close order, sending and
 * receiving, handler exceptions and the error-number table.
 */
#include "platform/net/AsyncSocket.h"
#include "platform/net/WinsockErrors.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <gtest/gtest.h>

#include <vector>

using namespace platform::net;

namespace {

// The socket's events in the order they came, with "inside" marking those raised while the
// test's own call was still running.
struct Recorder {
    // Each entry is the event name and its error number, with " inside" added when raised during a
    // call, for example "lookup 0 inside".
    std::vector<std::string> events;
    // True only while during() is running the test's call.
    bool insideCall = false;
    void note(const std::string& what, std::uint16_t error)
    {
        events.push_back(what + " " + std::to_string(error) + (insideCall ? " inside" : ""));
    }
    // Sets the lookup, connected, closed and data-sent handlers. OnDataAvailable and OnBgException
    // are left to each test.
    void attach(TAsyncSocket& socket)
    {
        socket.OnDnsLookupDone = [this](std::uint16_t e) { note("lookup", e); };
        socket.OnSessionConnected = [this](std::uint16_t e) { note("connected", e); };
        socket.OnSessionClosed = [this](std::uint16_t e) { note("closed", e); };
        socket.OnDataSent = [this](std::uint16_t e) { note("sent", e); };
    }
    // Events raised before call returns are marked inside; events the loop delivers after it are
    // not.
    template <class Call>
    void during(Call call)
    {
        insideCall = true;
        call();
        insideCall = false;
    }
};

// A listening server and the connection the socket makes to it.
struct Peer {
    QTcpServer server;
    QTcpSocket* accepted = nullptr;
    Peer()
    {
        // Port 0 lets the system pick a free port, which port() reads back.
        server.listen(QHostAddress::LocalHost, 0);
        // accepted stays null until the loop delivers newConnection, so tests wait for it before
        // using the far end.
        QObject::connect(&server, &QTcpServer::newConnection, [this] { accepted = server.nextPendingConnection(); });
    }
    std::string port() const { return std::to_string(server.serverPort()); }
};

// The port is given as a string, which Connect resolves.
void connectTo(TAsyncSocket& socket, const Peer& peer)
{
    socket.Addr = "127.0.0.1";
    socket.Port = peer.port();
    socket.Connect();
}

// Processes Qt events while polling the condition and returns false after 5 seconds.
bool waitFor(const std::function<bool()>& condition) { return QTest::qWaitFor(condition, 5000); }

} // namespace

TEST(AsyncSocketLookup, AnAddressIsDoneBeforeDnsLookupReturnsANameLater)
{
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    // A numeric address completes inside the call with error 0, and DnsResult is the address
    // itself.
    recorder.during([&] { socket.DnsLookup("127.0.0.1"); });
    EXPECT_EQ(recorder.events, std::vector<std::string>{"lookup 0 inside"});
    EXPECT_EQ(socket.DnsResult(), "127.0.0.1");

    recorder.events.clear();
    recorder.during([&] { socket.DnsLookup("::1"); });
    EXPECT_EQ(recorder.events, std::vector<std::string>{"lookup 0 inside"});

    recorder.events.clear();
    // A name needs a real lookup, so nothing is raised inside the call and the event comes later
    // from the loop.
    recorder.during([&] { socket.DnsLookup("localhost"); });
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"lookup 0"});
    EXPECT_EQ(socket.DnsResult(), "127.0.0.1");
}

TEST(AsyncSocketLookup, CancelRaisesTheDoneEventWith10004BeforeItReturnsAndNothingFollows)
{
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    socket.DnsLookup("localhost");
    // Cancel raises the lookup event with 10004 before it returns. The 200 ms wait checks that the
    // cancelled lookup's own result is dropped.
    recorder.during([&] { socket.CancelDnsLookup(); });
    EXPECT_EQ(recorder.events, std::vector<std::string>{"lookup 10004 inside"});
    QTest::qWait(200);
    EXPECT_EQ(recorder.events.size(), 1u);

    // A second cancel with no lookup running raises nothing.
    recorder.during([&] { socket.CancelDnsLookup(); });
    EXPECT_EQ(recorder.events.size(), 1u) << "no lookup runs: nothing";
}

TEST(AsyncSocketLookup, UnknownNameGives11001AndEmptyNameRaises)
{
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    socket.DnsLookup("no-such-host.invalid");
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"lookup 11001"});
    EXPECT_EQ(socket.LastError(), WSAHOST_NOT_FOUND);
    // An empty name throws instead of raising the lookup event.
    EXPECT_THROW(socket.DnsLookup(""), SocketError);
}

TEST(AsyncSocketPort, NumbersAndServiceNamesAndWhatRaises)
{
    // Service names resolve to their port, and surrounding spaces are accepted. Zero, values above
    // 65535 and trailing text throw.
    EXPECT_EQ(resolvePort("smtp"), 25);
    EXPECT_EQ(resolvePort("2525"), 2525);
    EXPECT_EQ(resolvePort(" 587 "), 587);
    for (const char* bad : {"", "0", "65536", "123456", "no-such-service", "25x"})
        EXPECT_THROW(resolvePort(bad), SocketError) << '"' << bad << '"';

    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    // Each bad setting throws from Connect itself: an unknown service, a protocol other than tcp,
    // and a name that is not a numeric address. Close on a socket that never opened raises no
    // closed event.
    socket.Addr = "127.0.0.1";
    socket.Port = "no-such-service";
    EXPECT_THROW(socket.Connect(), SocketError);
    socket.Port = "25";
    socket.Proto = "udp";
    EXPECT_THROW(socket.Connect(), SocketError);
    socket.Proto = "tcp";
    socket.Addr = "mail.example.com";
    EXPECT_THROW(socket.Connect(), SocketError);
    socket.Close();
    EXPECT_TRUE(recorder.events.empty()) << "no session was opened";
}

TEST(AsyncSocketConnect, ConnectedFromTheLoopAndClosedOnceBeforeCloseReturns)
{
    Peer peer;
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    // Connect returns in wsConnecting with no event; connected 0 arrives later from the loop.
    recorder.during([&] { connectTo(socket, peer); });
    EXPECT_TRUE(recorder.events.empty());
    EXPECT_EQ(socket.State(), wsConnecting);
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"connected 0"});
    EXPECT_EQ(socket.State(), wsConnected);

    // The first Close raises closed inside the call; the second Close and the Abort on a closed
    // socket raise nothing more.
    recorder.during([&] { socket.Close(); });
    recorder.during([&] { socket.Close(); });
    recorder.during([&] { socket.Abort(); });
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected 0", "closed 0 inside"}));
    EXPECT_EQ(socket.State(), wsClosed);
}

TEST(AsyncSocketConnect, RefusedConnectionGives10061)
{
    // Listening and then destroying the server gives a port that was free a moment ago and now
    // refuses connections.
    quint16 closedPort;
    {
        QTcpServer server;
        server.listen(QHostAddress::LocalHost, 0);
        closedPort = server.serverPort();
    }
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    socket.Addr = "127.0.0.1";
    socket.Port = std::to_string(closedPort);
    recorder.during([&] { socket.Connect(); });
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"connected 10061"});
    EXPECT_EQ(socket.LastError(), WSAECONNREFUSED);
    // Abort after a refused connect still raises closed 0 before it returns; only the last event
    // is checked.
    recorder.during([&] { socket.Abort(); });
    EXPECT_EQ(recorder.events.back(), "closed 0 inside");
}

TEST(AsyncSocketConnect, LocalAddrIsBoundBeforeConnecting)
{
    Peer peer;
    TAsyncSocket socket;
    socket.LocalAddr = "127.0.0.2";
    connectTo(socket, peer);
    ASSERT_TRUE(waitFor([&] { return peer.accepted != nullptr; }));
    EXPECT_EQ(peer.accepted->peerAddress().toString(), QStringLiteral("127.0.0.2"));

    TAsyncSocket unbindable;
    unbindable.LocalAddr = "192.0.2.1";   // an address of no interface here
    // A failed bind throws from Connect and sets LastError to 10049.
    EXPECT_THROW(connectTo(unbindable, peer), SocketError);
    EXPECT_EQ(unbindable.LastError(), WSAEADDRNOTAVAIL);
}

TEST(AsyncSocketData, DataSentComesLaterFromTheLoopAndTheBytesArrive)
{
    Peer peer;
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    connectTo(socket, peer);
    ASSERT_TRUE(waitFor([&] { return socket.State() == wsConnected && peer.accepted != nullptr; }));
    recorder.events.clear();
    recorder.during([&] {
        // Two writes in one call give a single sent event, raised after the call rather than one
        // per write.
        socket.PutDataInSendBuffer("HELO", 4);
        socket.SendStr(" there\r\n");
    });
    EXPECT_TRUE(recorder.events.empty());
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty(); }));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"sent 0"});
    // 12 bytes is "HELO" (4) plus " there\r\n" (8).
    ASSERT_TRUE(waitFor([&] { return peer.accepted->bytesAvailable() >= 12; }));
    EXPECT_EQ(peer.accepted->readAll().toStdString(), "HELO there\r\n");

    // A large write that the system cannot take at once still ends in one data-sent event.
    recorder.events.clear();
    // The wait drains the far end on every poll so the large write can make progress, with a
    // 20-second limit.
    const std::string big(8 * 1024 * 1024, 'x');
    socket.SendStr(big);
    std::size_t arrived = 0;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        arrived += static_cast<std::size_t>(peer.accepted->readAll().size());
        return arrived == big.size() && !recorder.events.empty();
    }, 20000));
    EXPECT_EQ(recorder.events, std::vector<std::string>{"sent 0"});
}

TEST(AsyncSocketData, DataAvailableIsRaisedAgainWhileUnreadBytesRemainThenThePeerCloses)
{
    Peer peer;
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    std::string received;
    // Each event reads at most 1000 bytes, while the 20000 numbers with commas make 108890 bytes.
    // The socket must therefore raise the event again while unread bytes remain. A negative return
    // appends nothing.
    socket.OnDataAvailable = [&](std::uint16_t) {
        char buffer[1000];
        const int n = socket.Receive(buffer, sizeof buffer);
        received.append(buffer, static_cast<std::size_t>(std::max(n, 0)));
    };
    connectTo(socket, peer);
    ASSERT_TRUE(waitFor([&] { return peer.accepted != nullptr; }));
    std::string sent;
    for (int i = 0; i < 20000; ++i)
        sent += std::to_string(i) + ",";
    peer.accepted->write(sent.data(), static_cast<qint64>(sent.size()));
    peer.accepted->disconnectFromHost();
    ASSERT_TRUE(waitFor([&] { return !recorder.events.empty() && recorder.events.back().starts_with("closed"); }));
    EXPECT_EQ(received, sent) << "every byte is delivered before the close";
    // No data-available events appear here, because the recorder does not hook that handler.
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected 0", "closed 0"}));
}

TEST(AsyncSocketHandlers, AnExceptionFromAHandlerIsCaughtAndTheSocketAborts)
{
    Peer peer;
    TAsyncSocket socket;
    Recorder recorder;
    recorder.attach(socket);
    std::string caught;
    // The caught exception comes in as an exception_ptr and is rethrown only to read its message.
    socket.OnBgException = [&](std::exception_ptr error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& e) {
            caught = e.what();
        }
    };
    // The first data event throws. The socket must hand the exception to OnBgException and abort,
    // ending in closed 0.
    socket.OnDataAvailable = [](std::uint16_t) { throw std::runtime_error("handler failed"); };
    connectTo(socket, peer);
    ASSERT_TRUE(waitFor([&] { return peer.accepted != nullptr; }));
    peer.accepted->write("220 hello\r\n");
    ASSERT_TRUE(waitFor([&] { return socket.State() == wsClosed; }));
    EXPECT_EQ(caught, "handler failed");
    EXPECT_EQ(recorder.events, (std::vector<std::string>{"connected 0", "closed 0"}));
}

TEST(WinsockErrors, TextsAndNumbersAreWinsocks)
{
    // An unknown number gives "Unknown Error #" followed by the number.
    EXPECT_EQ(SocketErrorDesc(10004), "Interrupted system call");
    EXPECT_EQ(SocketErrorDesc(10060), "Connection timed out");
    EXPECT_EQ(SocketErrorDesc(10061), "Connection refused");
    EXPECT_EQ(SocketErrorDesc(11001), "Host not found");
    EXPECT_EQ(SocketErrorDesc(12345), "Unknown Error #12345");
    // errno values map onto the matching Winsock numbers.
    EXPECT_EQ(winsockErrorFromErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(winsockErrorFromErrno(ETIMEDOUT), 10060);
    EXPECT_EQ(winsockErrorFromErrno(ECONNRESET), 10054);
}

// Lines written from within OnDataSent are gathered into blocks: each event comes after the
// handler that wrote has returned, never inside it, and every byte arrives in order.
TEST(AsyncSocketData, WritesFromTheDataSentHandlerArriveWholeAndInOrder)
{
    Peer peer;
    TAsyncSocket socket;
    connectTo(socket, peer);
    ASSERT_TRUE(waitFor([&] { return socket.State() == wsConnected && peer.accepted != nullptr; }));
    int line = 0;
    bool inHandler = false;
    bool nested = false;
    std::string expected;
    // nested turns true if OnDataSent is entered again while a call to it is still running, for
    // example from within its own SendStr.
    socket.OnDataSent = [&](std::uint16_t) {
        nested = nested || inHandler;
        inHandler = true;
        // Each sent event writes one more line until 5000 lines have gone, then the chain stops.
        if (line < 5000) {
            const std::string text = "line " + std::to_string(line++) + "\r\n";
            expected += text;
            socket.SendStr(text);
        }
        inHandler = false;
    };
    expected = "start\r\n";
    // This first send starts the chain; each sent event then sends the next line.
    socket.SendStr("start\r\n");
    std::string arrived;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        arrived += peer.accepted->readAll().toStdString();
        // Waits until all 5000 lines have been written and every byte has been read from the far
        // end.
        return line == 5000 && arrived.size() == expected.size();
    }, 20000));
    EXPECT_EQ(arrived, expected);
    EXPECT_FALSE(nested);
}
