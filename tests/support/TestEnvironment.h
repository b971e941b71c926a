#pragma once
// The environment every test runs in, set by the tests' main() before anything else:
// - QT_QPA_PLATFORM=offscreen, so that windows need no display;
// - CUPS_SERVER names a socket that does not exist, so that no test asks a real print server (one
//   that accepts and never answers would hold Qt's printer queries for ever); tests that print
//   to a queue start their own server (tests/support/CupsServer.h), which overrides it.
// A value the caller set already is kept.

namespace testing_support {

void setTestEnvironment();

} // namespace testing_support
