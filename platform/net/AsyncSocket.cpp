#include "platform/net/AsyncSocket.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHostAddress>
#include <QHostInfo>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <optional>
#include <vector>

namespace platform::net {

namespace {

// The socket's own deferred work, posted to itself so that it runs from the loop.
enum class Deferred { Deliver, ConnectResult, Broken };

class DeferredEvent : public QEvent {
public:
    static QEvent::Type type()
    {
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    DeferredEvent(Deferred what, std::uint64_t session, int error)
        : QEvent(type()), what_(what), session_(session), error_(error) {}
    Deferred what_;
    std::uint64_t session_;
    int error_;
};

struct SocketAddress {
    sockaddr_storage storage{};
    socklen_t length = 0;
    int family() const { return storage.ss_family; }
};

// An IPv4 or IPv6 literal, strictly: no names, no abbreviated dotted forms.
std::optional<SocketAddress> parseLiteral(const std::string& text, std::uint16_t port)
{
    SocketAddress address;
    auto* v4 = reinterpret_cast<sockaddr_in*>(&address.storage);
    if (inet_pton(AF_INET, text.c_str(), &v4->sin_addr) == 1) {
        v4->sin_family = AF_INET;
        v4->sin_port = htons(port);
        address.length = sizeof(sockaddr_in);
        return address;
    }
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&address.storage);
    if (inet_pton(AF_INET6, text.c_str(), &v6->sin6_addr) == 1) {
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(port);
        address.length = sizeof(sockaddr_in6);
        return address;
    }
    return std::nullopt;
}

std::string trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

bool isAnyAddress(const std::string& text) { return text.empty() || text == "0.0.0.0"; }

std::string errorText(const char* what, int winsockError)
{
    return std::string(what) + ": " + SocketErrorDesc(winsockError) + " (Winsock error #" + std::to_string(winsockError) + ")";
}

} // namespace

std::uint16_t resolvePort(std::string_view port)
{
    const std::string text = trimmed(port);
    if (text.empty())
        throw SocketError("No port given");
    if (std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c); })) {
        if (text.size() > 5 || std::stoi(text) < 1 || std::stoi(text) > 65535)
            throw SocketError("Invalid port number '" + text + "'");
        return static_cast<std::uint16_t>(std::stoi(text));
    }
    servent entry{};
    servent* found = nullptr;
    char buffer[1024];
    if (getservbyname_r(text.c_str(), "tcp", &entry, buffer, sizeof buffer, &found) != 0 || found == nullptr)
        throw SocketError("Unknown service '" + text + "'");
    return ntohs(static_cast<std::uint16_t>(found->s_port));
}

std::string LocalHostName()
{
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0)
        return "localhost";
    return name;
}

struct TAsyncSocket::Impl : QObject {
    explicit Impl(TAsyncSocket& owner) : q(owner)
    {
        sentTimer.setSingleShot(true);
        sentTimer.setInterval(0);
        QObject::connect(&sentTimer, &QTimer::timeout, this, &Impl::reportSent);
    }
    ~Impl() override { teardown(); }

    TAsyncSocket& q;
    int fd = -1;
    bool sessionOpen = false;          // from Connect to the end of the session
    TSocketState state = wsClosed;
    int lastError = 0;
    std::string dnsResult;
    int lookupId = -1;
    std::uint64_t session = 0;         // stale deferred work of an ended session is dropped
    std::unique_ptr<QSocketNotifier> readNotifier;
    std::unique_ptr<QSocketNotifier> writeNotifier;
    std::vector<char> inbox = std::vector<char>(65536);
    std::size_t inboxStart = 0;
    std::size_t inboxEnd = 0;
    bool peerClosed = false;
    std::string outbox;
    std::size_t outboxStart = 0;
    bool dataSentDue = false;          // OnDataSent is owed once the system has taken everything
    // Raises the owed OnDataSent at the loop's next pass. A zero timer rather than a posted
    // event or a write notifier switched on and off: neither of those is free of system calls
    // on the GLib event loop, and the mail client sends a message one short line per event.
    QTimer sentTimer;
    bool gathering = false;            // inside OnDataSent: writes are gathered, not sent yet
    bool deliverPosted = false;
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    std::size_t inboxSize() const { return inboxEnd - inboxStart; }
    std::size_t outboxSize() const { return outbox.size() - outboxStart; }

    // Calls a handler of the socket's user. Returns false when the socket was destroyed in it.
    template <class Handler, class... Args>
    bool raise(const Handler& handler, Args... args)
    {
        if (!handler)
            return true;
        std::weak_ptr<int> guard = alive;
        // A copy: the handler may well reassign the very member that holds it.
        Handler call = handler;
        try {
            call(args...);
        } catch (...) {
            if (guard.expired())
                return false;
            backgroundException(std::current_exception());
        }
        return !guard.expired();
    }

    void backgroundException(std::exception_ptr error)
    {
        std::weak_ptr<int> guard = alive;
        if (q.OnBgException) {
            auto call = q.OnBgException;
            try {
                call(error);
            } catch (...) {
                // The socket is about to abort in any case; a second failure changes nothing.
            }
            if (guard.expired())
                return;
        }
        q.Abort();
    }

    void post(Deferred what, int error = 0)
    {
        QCoreApplication::postEvent(this, new DeferredEvent(what, session, error));
    }

    bool event(QEvent* e) override
    {
        if (e->type() != DeferredEvent::type())
            return QObject::event(e);
        const auto& deferred = static_cast<const DeferredEvent&>(*e);
        if (deferred.what_ == Deferred::Deliver)
            deliverPosted = false;
        if (deferred.session_ != session || !sessionOpen)
            return true;
        switch (deferred.what_) {
        case Deferred::Deliver:
            deliver();
            break;
        case Deferred::ConnectResult:
            connectFinished(deferred.error_);
            break;
        case Deferred::Broken:
            endSession(deferred.error_);
            break;
        }
        return true;
    }

    // Lets go of the connection and everything queued; deferred work of the session goes stale.
    void release()
    {
        readNotifier.reset();
        writeNotifier.reset();
        if (fd >= 0)
            ::close(fd);
        fd = -1;
        state = wsClosed;
        sessionOpen = false;
        inboxStart = inboxEnd = 0;
        peerClosed = false;
        outbox.clear();
        outboxStart = 0;
        dataSentDue = false;
        sentTimer.stop();
        ++session;
    }

    void teardown()
    {
        release();
        if (lookupId != -1) {
            QHostInfo::abortHostLookup(lookupId);
            lookupId = -1;
        }
    }

    // Ends the session and tells the user, once.
    void endSession(int error)
    {
        if (!sessionOpen)
            return;
        if (error != 0)
            lastError = error;
        release();
        raise(q.OnSessionClosed, static_cast<std::uint16_t>(error));
    }

    void connectFinished(int error)
    {
        writeNotifier.reset();
        if (error != 0) {
            lastError = error;
            state = wsClosed;
            raise(q.OnSessionConnected, static_cast<std::uint16_t>(error));
            return;
        }
        state = wsConnected;
        if (outboxSize() > 0)
            dataSentDue = true;
        readNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Read);
        QObject::connect(readNotifier.get(), &QSocketNotifier::activated, this, &Impl::readable);
        const std::uint64_t current = session;
        if (!raise(q.OnSessionConnected, std::uint16_t(0)) || current != session)
            return;
        if (outboxSize() > 0 && flush())
            sentTimer.start();
    }

    void connectWritable()
    {
        int error = 0;
        socklen_t length = sizeof error;
        if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) != 0)
            error = errno;
        connectFinished(winsockErrorFromErrno(error));
    }

    void readable()
    {
        if (inboxSize() == 0 && !peerClosed) {
            inboxStart = inboxEnd = 0;
            const ssize_t n = ::recv(fd, inbox.data(), inbox.size(), 0);
            if (n > 0) {
                inboxEnd = static_cast<std::size_t>(n);
            } else if (n == 0) {
                peerClosed = true;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            } else {
                endSession(winsockErrorFromErrno(errno));
                return;
            }
        }
        deliver();
    }

    // Hands waiting bytes to the user; reading from the system pauses while any wait.
    void deliver()
    {
        if (inboxSize() > 0) {
            if (readNotifier)
                readNotifier->setEnabled(false);
            const std::size_t before = inboxSize();
            const std::uint64_t current = session;
            if (!raise(q.OnDataAvailable, std::uint16_t(0)) || current != session || !sessionOpen)
                return;
            if (inboxSize() > 0) {
                if (inboxSize() < before) {
                    if (!deliverPosted) {
                        deliverPosted = true;
                        post(Deferred::Deliver);
                    }
                    return;
                }
                // The user took nothing: the bytes wait for a Receive; a closed peer ends it.
                if (!peerClosed)
                    return;
            }
        }
        if (peerClosed) {
            endSession(0);
            return;
        }
        if (readNotifier)
            readNotifier->setEnabled(true);
    }

    // Offers the queued bytes to the system. Returns true when all of them went.
    bool flush()
    {
        while (outboxSize() > 0) {
            const ssize_t n = ::send(fd, outbox.data() + outboxStart, outboxSize(), MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n > 0) {
                outboxStart += static_cast<std::size_t>(n);
                continue;
            }
            if (n < 0 && errno == EINTR)
                continue;
            if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
                watchWritable();
                if (outboxStart > outbox.size() / 2) {
                    outbox.erase(0, outboxStart);
                    outboxStart = 0;
                }
                return false;
            }
            // A broken connection ends the session from the loop, not inside the caller's send.
            const int error = winsockErrorFromErrno(n < 0 ? errno : EPIPE);
            lastError = error;
            outbox.clear();
            outboxStart = 0;
            dataSentDue = false;
            post(Deferred::Broken, error);
            return false;
        }
        outbox.clear();
        outboxStart = 0;
        return true;
    }

    // Raises the owed OnDataSent. Small writes that the handler makes in answer are gathered:
    // the event is raised again at once, after the handler has returned, until a block of
    // SendBlockSize bytes is full or the handler queues nothing more; then the block goes to
    // the system and the loop gets its turn before the next event. A sender of short lines
    // pays one system call a block instead of one a line.
    void reportSent()
    {
        // Owed only once the system has taken everything queued before.
        if (outboxSize() > 0)
            return;
        while (dataSentDue && state == wsConnected) {
            dataSentDue = false;
            const std::size_t before = outboxSize();
            const std::uint64_t current = session;
            gathering = q.SendBlockSize > 0;
            if (!raise(q.OnDataSent, std::uint16_t(0)))
                return;
            gathering = false;
            if (current != session || !sessionOpen)
                return;
            if (outboxSize() == before || outboxSize() >= q.SendBlockSize)
                break;
        }
        if (state == wsConnected && outboxSize() > 0 && flush() && dataSentDue)
            sentTimer.start();
    }

    void watchWritable()
    {
        if (!writeNotifier) {
            writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
            QObject::connect(writeNotifier.get(), &QSocketNotifier::activated, this, &Impl::writable);
        }
        writeNotifier->setEnabled(true);
    }

    // The socket is writable: the rest of the queue goes out, and once nothing is left the
    // data-sent event that is owed is raised. Being the loop's own notice, it never comes from
    // inside the call that queued the data.
    void writable()
    {
        if (state == wsConnecting) {
            connectWritable();
            return;
        }
        if (!flush())
            return;
        writeNotifier->setEnabled(false);
        reportSent();
    }
};

TAsyncSocket::TAsyncSocket() : d_(std::make_unique<Impl>(*this)) {}

TAsyncSocket::~TAsyncSocket() = default;

void TAsyncSocket::DnsLookup(const std::string& host)
{
    if (trimmed(host).empty())
        throw SocketError("DNS lookup: no host name given");
    if (d_->lookupId != -1) {
        QHostInfo::abortHostLookup(d_->lookupId);
        d_->lookupId = -1;
    }
    if (parseLiteral(host, 0)) {
        d_->dnsResult = host;
        d_->raise(OnDnsLookupDone, std::uint16_t(0));
        return;
    }
    d_->lookupId = QHostInfo::lookupHost(QString::fromStdString(host), d_.get(), [impl = d_.get()](const QHostInfo& info) {
        if (info.lookupId() != impl->lookupId)
            return;
        impl->lookupId = -1;
        int error = 0;
        if (info.error() == QHostInfo::HostNotFound)
            error = WSAHOST_NOT_FOUND;
        else if (info.error() != QHostInfo::NoError)
            error = WSATRY_AGAIN;
        else {
            const auto addresses = info.addresses();
            // IPv4 first: a name that has both is reached as most mail servers expect.
            auto chosen = std::find_if(addresses.begin(), addresses.end(),
                                       [](const QHostAddress& a) { return a.protocol() == QAbstractSocket::IPv4Protocol; });
            if (chosen == addresses.end())
                chosen = addresses.begin();
            if (chosen == addresses.end())
                error = WSANO_DATA;
            else
                impl->dnsResult = chosen->toString().toStdString();
        }
        if (error != 0)
            impl->lastError = error;
        impl->raise(impl->q.OnDnsLookupDone, static_cast<std::uint16_t>(error));
    });
}

void TAsyncSocket::CancelDnsLookup()
{
    if (d_->lookupId == -1)
        return;
    QHostInfo::abortHostLookup(d_->lookupId);
    d_->lookupId = -1;
    d_->lastError = WSAEINTR;
    d_->raise(OnDnsLookupDone, std::uint16_t(WSAEINTR));
}

const std::string& TAsyncSocket::DnsResult() const { return d_->dnsResult; }

void TAsyncSocket::Connect()
{
    if (d_->sessionOpen)
        throw SocketError("Connect: the socket is already in use");
    // LastError tells of this attempt only: a failure without a system error leaves it 0.
    d_->lastError = 0;
    std::string proto = trimmed(Proto);
    std::transform(proto.begin(), proto.end(), proto.begin(), [](unsigned char c) { return std::tolower(c); });
    if (proto != "tcp")
        throw SocketError("Unsupported protocol '" + Proto + "'");
    const std::uint16_t port = resolvePort(Port);
    const auto remote = parseLiteral(trimmed(Addr), port);
    if (!remote)
        throw SocketError("Not an IP address: '" + Addr + "'");
    std::optional<SocketAddress> local;
    if (!isAnyAddress(trimmed(LocalAddr))) {
        local = parseLiteral(trimmed(LocalAddr), 0);
        if (!local)
            throw SocketError("Not an IP address: '" + LocalAddr + "'");
    }

    const int fd = ::socket(remote->family(), SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        d_->lastError = winsockErrorFromErrno(errno);
        throw SocketError(errorText("socket", d_->lastError));
    }
    // Every write goes out at once: a short last write (a command, the end of a message) would
    // otherwise wait for the acknowledgement of the one before, which the peer delays.
    const int noDelay = 1;
    if (::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &noDelay, sizeof noDelay) != 0) {
        d_->lastError = winsockErrorFromErrno(errno);
        ::close(fd);
        throw SocketError(errorText("setsockopt", d_->lastError));
    }
    if (local && ::bind(fd, reinterpret_cast<const sockaddr*>(&local->storage), local->length) != 0) {
        d_->lastError = winsockErrorFromErrno(errno);
        ::close(fd);
        throw SocketError(errorText("bind", d_->lastError));
    }
    d_->release();
    d_->fd = fd;
    d_->sessionOpen = true;
    d_->state = wsConnecting;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&remote->storage), remote->length) == 0) {
        d_->post(Deferred::ConnectResult, 0);
    } else if (errno == EINPROGRESS) {
        d_->writeNotifier = std::make_unique<QSocketNotifier>(fd, QSocketNotifier::Write);
        QObject::connect(d_->writeNotifier.get(), &QSocketNotifier::activated, d_.get(), &Impl::writable);
    } else {
        // Even an immediate refusal is reported from the loop, as the connection's outcome.
        d_->post(Deferred::ConnectResult, winsockErrorFromErrno(errno));
    }
}

int TAsyncSocket::Receive(void* buffer, int size)
{
    if (size <= 0 || d_->inboxSize() == 0)
        return 0;
    const std::size_t n = std::min(static_cast<std::size_t>(size), d_->inboxSize());
    std::memcpy(buffer, d_->inbox.data() + d_->inboxStart, n);
    d_->inboxStart += n;
    return static_cast<int>(n);
}

void TAsyncSocket::PutDataInSendBuffer(const void* data, int length)
{
    if (length > 0)
        d_->outbox.append(static_cast<const char*>(data), static_cast<std::size_t>(length));
}

int TAsyncSocket::SendStr(std::string_view text)
{
    d_->outbox.append(text);
    if (d_->state == wsConnected && d_->gathering) {
        d_->dataSentDue = true;
        return static_cast<int>(text.size());
    }
    if (d_->state == wsConnected) {
        d_->dataSentDue = true;
        if (!d_->writeNotifier || !d_->writeNotifier->isEnabled())
            d_->flush();
        // Even when the system took everything at once, the event waits for the loop.
        if (d_->state == wsConnected && d_->outboxSize() == 0)
            d_->sentTimer.start();
    }
    return static_cast<int>(text.size());
}

void TAsyncSocket::Close()
{
    if (!d_->sessionOpen)
        return;
    if (d_->state == wsConnected && d_->outboxSize() > 0)
        d_->flush();
    d_->endSession(0);
}

void TAsyncSocket::Abort()
{
    if (!d_->sessionOpen)
        return;
    d_->outbox.clear();
    d_->outboxStart = 0;
    d_->endSession(0);
}

TSocketState TAsyncSocket::State() const { return d_->state; }

int TAsyncSocket::LastError() const { return d_->lastError; }

void TAsyncSocket::ProcessMessages(bool wait)
{
    QCoreApplication::processEvents(wait ? QEventLoop::WaitForMoreEvents : QEventLoop::AllEvents);
}

} // namespace platform::net
