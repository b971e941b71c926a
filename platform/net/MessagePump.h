#pragma once
// Whether the application object has been asked to quit: the flag that ends its message loop.
// A wait that processes events itself (the blocking mail client) gives up when it is set.

namespace platform::net {

// Starts watching the application object for its quit request; later calls do nothing more.
// Needs a QCoreApplication; without one nothing is watched.
void watchApplicationQuit();
// True once the application object has received its quit request, or is shutting down.
bool applicationQuitRequested();

} // namespace platform::net
