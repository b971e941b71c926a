#pragma once
// Running the event loop in a test until something has happened, without sleeping between
// passes (QTest::qWaitFor sleeps 10 ms after each pass, which makes a client that sends a line
// per pass a hundred times slower than it is).

#include <functional>

namespace testing_support {

// Handles events until `condition` holds (true) or `milliseconds` have passed (false).
bool waitUntil(const std::function<bool()>& condition, int milliseconds = 10000);
// Handles events for `milliseconds`.
void processEventsFor(int milliseconds);

} // namespace testing_support
