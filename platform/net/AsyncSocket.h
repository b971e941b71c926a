#pragma once
// An asynchronous TCP client socket served by the Qt event loop of the thread that made it.
//
// The order of events, which the mail client builds on:
// - DnsLookup of an address literal (dotted IPv4, or IPv6) raises OnDnsLookupDone before it
//   returns; a name is looked up in the background and OnDnsLookupDone follows from the loop,
//   with 0 and the address in DnsResult(), or with a Winsock error (11001 host not found, ...).
//   An empty host name raises SocketError.
// - CancelDnsLookup raises OnDnsLookupDone with 10004 before it returns; nothing when no lookup
//   runs.
// - Connect raises SocketError when Addr, Proto, Port or LocalAddr cannot be used (an unknown
//   service name among them) or LocalAddr cannot be bound; otherwise OnSessionConnected follows
//   from the loop, with 0 when the connection is up or with a Winsock error (10061 refused, ...).
//   The connection sends without delay (TCP_NODELAY): a short write is never held back.
// - OnDataAvailable is raised while received bytes wait to be read with Receive; after a handler
//   that read some, it is raised again (from the loop) while unread bytes remain.
// - OnDataSent is raised when every queued byte has been taken for sending: always later, from
//   the loop, never inside the call that queued them. Bytes queued from within the handler are
//   gathered: the event is raised again after the handler has returned, until SendBlockSize
//   bytes are gathered or the handler queues nothing more; then they go to the system as one
//   block before the loop handles anything else. So a sender of one short line per event pays
//   one system call per block, not per line, and still holds only one line of its own.
// - OnSessionClosed is raised once per session (from Connect to its end), whether the peer
//   closed, a failure ended it, or Close or Abort did; for Close and Abort before they return.
// - An exception that escapes one of these handlers is caught by the socket: OnBgException hears
//   of it when assigned, then the socket aborts its session.
// The destructor ends a session silently, without events.

#include "platform/net/WinsockErrors.h"

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

namespace platform::net {

// Misuse of the socket, or a socket that cannot be made as asked.
class SocketError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum TSocketState { wsClosed, wsConnecting, wsConnected };

class TAsyncSocket {
public:
    using TSocketEvent = std::function<void(std::uint16_t error)>;
    using TBgExceptionEvent = std::function<void(std::exception_ptr error)>;

    TAsyncSocket();
    ~TAsyncSocket();
    TAsyncSocket(const TAsyncSocket&) = delete;
    TAsyncSocket& operator=(const TAsyncSocket&) = delete;

    // Where Connect goes: an address literal, a port number or service name ("smtp"), "tcp",
    // and the local address to bind first ("0.0.0.0" or empty: any).
    std::string Addr;
    std::string Port;
    std::string Proto = "tcp";
    std::string LocalAddr = "0.0.0.0";
    // Writes made from within OnDataSent are gathered into blocks of up to this many bytes
    // before they go to the system (see OnDataSent above); 0: every write goes at once.
    std::size_t SendBlockSize = 16384;

    TSocketEvent OnDnsLookupDone;
    TSocketEvent OnSessionConnected;
    TSocketEvent OnDataAvailable;
    TSocketEvent OnDataSent;
    TSocketEvent OnSessionClosed;
    TBgExceptionEvent OnBgException;

    void DnsLookup(const std::string& host);
    void CancelDnsLookup();
    const std::string& DnsResult() const;

    void Connect();
    // Copies up to `size` received bytes into `buffer`; returns their number, 0 when none wait.
    int Receive(void* buffer, int size);
    // Queues bytes without starting to send them.
    void PutDataInSendBuffer(const void* data, int length);
    // Queues the text and sends what the system takes at once; the rest goes out from the loop.
    int SendStr(std::string_view text);
    // Orderly close: what is queued is offered to the system once more, then the session ends.
    void Close();
    // Drops what is queued and ends the session at once.
    void Abort();

    TSocketState State() const;
    // The last Winsock error number the socket met (0 when none yet).
    int LastError() const;

    // Handles the waiting events of the calling thread; with `wait`, first waits for one.
    static void ProcessMessages(bool wait = false);

    struct Impl;

private:
    std::unique_ptr<Impl> d_;
};

// The port of a port number or a TCP service name, blanks around it ignored; raises SocketError
// for a number out of 1..65535 or a name the system does not know.
std::uint16_t resolvePort(std::string_view port);

// The name of this machine.
std::string LocalHostName();

} // namespace platform::net
