/*
 * Connects to a VNC server on the loopback interface with the RFB 3.3 handshake, then drives it
 * with raw RFB client messages. These are key presses, and full-screen update requests whose
 * pixels are counted to tell whether the program has painted anything. The constructor retries the
 * connection until the timeout, reads the screen size and pixel format from the server's init
 * message, and asks for that same format in raw encoding. Only after that can paintedPixels and
 * waitForPaintedPixels decode the updates they read. send and receive loop until every byte has
 * moved, and every multi-byte field is big-endian, written by put16/put32 and read by get16/get32.
 */
#include "tests/support/VncKeyboard.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <thread>
#include <vector>

namespace testing_support {

namespace {

using Clock = std::chrono::steady_clock;

// With port 0, binding lets the kernel choose any free port.
sockaddr_in loopback(int port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

std::runtime_error failure(const std::string& what)
{
    return std::runtime_error("VNC: " + what);
}

std::runtime_error systemFailure(const std::string& what)
{
    return failure(what + ": " + std::strerror(errno));
}

// Big-endian, as RFB sends numbers: put32 of 0x12345678 writes the bytes 12 34 56 78.
void put16(std::uint8_t* at, std::uint32_t value)
{
    at[0] = static_cast<std::uint8_t>(value >> 8);
    at[1] = static_cast<std::uint8_t>(value);
}

void put32(std::uint8_t* at, std::uint32_t value)
{
    put16(at, value >> 16);
    put16(at + 2, value & 0xffff);
}

std::uint32_t get16(const std::uint8_t* at) { return (std::uint32_t{at[0]} << 8) | at[1]; }
std::uint32_t get32(const std::uint8_t* at) { return (get16(at) << 16) | get16(at + 2); }

} // namespace

// Binding to port 0 makes the kernel pick a free port, which getsockname reads back before the
// socket is closed.
int freeTcpPort()
{
    const int probe = ::socket(AF_INET, SOCK_STREAM, 0);
    if (probe < 0)
        throw systemFailure("no socket");
    sockaddr_in address = loopback(0);
    socklen_t length = sizeof address;
    if (::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0
        || ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(probe);
        throw systemFailure("no free port");
    }
    ::close(probe);
    return ntohs(address.sin_port);
}

VncKeyboard::VncKeyboard(int port, std::chrono::seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    // Retries every 50 milliseconds with a new socket, since the program under test may not listen
    // yet; once the deadline has passed it throws.
    for (;;) {
        socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
        if (socket_ < 0)
            throw systemFailure("no socket");
        const sockaddr_in address = loopback(port);
        if (::connect(socket_, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0)
            break;
        ::close(socket_);
        socket_ = -1;
        if (Clock::now() > deadline)
            throw systemFailure("nothing listens on port " + std::to_string(port));
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // Replies never take long once the program runs; a silent server must not hang the test.
    timeval wait{static_cast<time_t>(timeout.count()), 0};
    ::setsockopt(socket_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);

    std::array<std::uint8_t, 12> version{};
    receive(version.data(), version.size());
    // Any 3.x server is accepted; the client answers 3.3, whose security step is a single 32-bit
    // type rather than a list to choose from.
    if (std::memcmp(version.data(), "RFB 003.", 8) != 0)
        throw failure("not a VNC server");
    send("RFB 003.003\n", 12);
    std::array<std::uint8_t, 4> security{};
    receive(security.data(), security.size());
    // Type 1 is RFB's "None"; any other type means the server wants a password or another scheme.
    if (get32(security.data()) != 1)
        throw failure("the server asks for authentication");
    // ClientInit with the shared flag set, so viewers already connected are not disconnected.
    const std::uint8_t shared = 1;
    send(&shared, 1);

    std::array<std::uint8_t, 24> init{};
    receive(init.data(), init.size());
    // ServerInit holds width and height, then a 16-byte pixel format starting with bits per pixel,
    // then the desktop name's length. The name is read and dropped to keep the stream aligned.
    width_ = static_cast<int>(get16(init.data()));
    height_ = static_cast<int>(get16(init.data() + 2));
    // 32 bits per pixel gives 4 bytes; fewer than 8 bits gives 0, which is refused below.
    bytesPerPixel_ = init[4] / 8;
    std::vector<std::uint8_t> name(get32(init.data() + 20));
    receive(name.data(), name.size());
    if (bytesPerPixel_ <= 0)
        throw failure("odd pixel format");

    // The server sends pixels only once the client has named a format: its own, in raw encoding.
    std::array<std::uint8_t, 20> pixelFormat{};
    // SetPixelFormat: the message type 0 and three padding bytes stay zero, followed by the
    // server's own 16-byte format.
    std::copy(init.begin() + 4, init.begin() + 20, pixelFormat.begin() + 4);
    send(pixelFormat.data(), pixelFormat.size());
    // SetEncodings: type 2, one padding byte, a count of 1, and encoding 0, which is raw.
    const std::array<std::uint8_t, 8> rawEncoding{2, 0, 0, 1, 0, 0, 0, 0};
    send(rawEncoding.data(), rawEncoding.size());
}

VncKeyboard::~VncKeyboard()
{
    if (socket_ >= 0)
        ::close(socket_);
}

void VncKeyboard::send(const void* bytes, std::size_t size)
{
    const auto* at = static_cast<const char*>(bytes);
    while (size > 0) {
        // MSG_NOSIGNAL makes a closed peer an error here instead of a SIGPIPE that would end the
        // test process.
        const ssize_t sent = ::send(socket_, at, size, MSG_NOSIGNAL);
        if (sent <= 0) {
            if (sent < 0 && errno == EINTR)
                continue;
            throw systemFailure("the connection broke");
        }
        at += sent;
        size -= static_cast<std::size_t>(sent);
    }
}

void VncKeyboard::receive(void* bytes, std::size_t size)
{
    auto* at = static_cast<char*>(bytes);
    while (size > 0) {
        // With the receive timeout set in the constructor, a silent server makes recv fail, and
        // that becomes the "no reply" error.
        const ssize_t got = ::recv(socket_, at, size, 0);
        if (got <= 0) {
            if (got < 0 && errno == EINTR)
                continue;
            if (got == 0)
                throw failure("the server closed the connection");
            throw systemFailure("no reply");
        }
        at += got;
        size -= static_cast<std::size_t>(got);
    }
}

long VncKeyboard::paintedPixels()
{
    // FramebufferUpdateRequest, type 3, not incremental, for the whole screen from 0,0, so every
    // pixel is sent again on every call.
    std::array<std::uint8_t, 10> request{3, 0};
    put16(&request[6], static_cast<std::uint32_t>(width_));
    put16(&request[8], static_cast<std::uint32_t>(height_));
    send(request.data(), request.size());
    for (;;) {
        std::uint8_t type = 0;
        receive(&type, 1);
        // Bell (2) and server cut text (3) may arrive before the update; they are read past so the
        // next byte is again a message type.
        if (type == 2) // bell
            continue;
        if (type == 3) { // cut text
            std::array<std::uint8_t, 7> header{};
            receive(header.data(), header.size());
            // Three padding bytes, then the 32-bit length of the text that follows.
            std::vector<std::uint8_t> text(get32(header.data() + 3));
            receive(text.data(), text.size());
            continue;
        }
        if (type != 0)
            throw failure("unexpected message " + std::to_string(type));
        // One padding byte, then a 16-bit count of rectangles.
        std::array<std::uint8_t, 3> header{};
        receive(header.data(), header.size());
        long painted = 0;
        std::vector<std::uint8_t> row;
        for (std::uint32_t rects = get16(header.data() + 1); rects > 0; --rects) {
            std::array<std::uint8_t, 12> rect{};
            receive(rect.data(), rect.size());
            // Each rectangle header holds x, y, width and height as 16-bit numbers, then a 32-bit
            // encoding that must be 0, raw.
            if (get32(rect.data() + 8) != 0)
                throw failure("the server ignored the raw encoding");
            // One row of the rectangle: 1024 pixels wide at 4 bytes per pixel is 4096 bytes.
            row.resize(static_cast<std::size_t>(get16(rect.data() + 4)) * static_cast<std::size_t>(bytesPerPixel_));
            for (std::uint32_t y = get16(rect.data() + 6); y > 0; --y) {
                receive(row.data(), row.size());
                // A pixel counts as painted when any of its bytes is non-zero, so the count
                // depends on the pixel format the server chose.
                for (std::size_t pixel = 0; pixel < row.size(); pixel += static_cast<std::size_t>(bytesPerPixel_))
                    painted += std::any_of(row.begin() + static_cast<long>(pixel),
                                           row.begin() + static_cast<long>(pixel) + bytesPerPixel_,
                                           [](std::uint8_t byte) { return byte != 0; });
            }
        }
        // Only the first update after the request is counted.
        return painted;
    }
}

void VncKeyboard::waitForPaintedPixels(long pixels, std::chrono::seconds timeout)
{
    const auto deadline = Clock::now() + timeout;
    long painted = 0;
    // Asks for a fresh full update each time, at least once even with a zero timeout, and checks
    // the deadline only after a count falls short.
    while ((painted = paintedPixels()) < pixels) {
        if (Clock::now() > deadline)
            throw failure("only " + std::to_string(painted) + " pixels were painted");
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
}

void VncKeyboard::press(std::uint32_t keysym)
{
    // A KeyEvent with the down flag 1 and then 0, so each call is one full press and release of
    // the key.
    for (const std::uint8_t down : {1, 0}) {
        // Bytes 2 and 3 are padding; the keysym takes the last four.
        std::array<std::uint8_t, 8> event{4, down};
        put32(&event[4], keysym);
        send(event.data(), event.size());
    }
}

} // namespace testing_support
