#pragma once
// A keyboard for a program that runs on Qt's VNC platform (QT_QPA_PLATFORM=vnc:port=<port>): a
// small client of the remote framebuffer protocol that waits until a window has been painted and
// types keys into the focused window, as a user at a remote screen would. It lets a test drive a
// whole program in a child process without a display. Usable from any thread.

#include <chrono>
#include <cstdint>
#include <string>

namespace testing_support {

// A TCP port on the loopback interface that nothing listens on at the moment of the call.
int freeTcpPort();

class VncKeyboard {
public:
    // Key symbols of the protocol (X11 keysyms).
    static constexpr std::uint32_t Tab = 0xff09;
    static constexpr std::uint32_t Return = 0xff0d;
    static constexpr std::uint32_t Space = 0x20;

    // Connects to the program's VNC server on 127.0.0.1:`port`, retrying while the program
    // starts, and shakes hands. Throws std::runtime_error when that fails within `timeout`.
    VncKeyboard(int port, std::chrono::seconds timeout);
    ~VncKeyboard();
    VncKeyboard(const VncKeyboard&) = delete;
    VncKeyboard& operator=(const VncKeyboard&) = delete;

    // Waits until at least `pixels` pixels of the screen are not black, that is until a window
    // of about that size has been painted. Throws std::runtime_error on time-out.
    void waitForPaintedPixels(long pixels, std::chrono::seconds timeout);
    // Presses and releases one key.
    void press(std::uint32_t keysym);

private:
    void send(const void* bytes, std::size_t size);
    void receive(void* bytes, std::size_t size);
    long paintedPixels();

    int socket_ = -1;
    int width_ = 0;
    int height_ = 0;
    int bytesPerPixel_ = 0;
};

} // namespace testing_support
