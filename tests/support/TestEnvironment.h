#pragma once
// The environment every test runs in, set by the tests' main() before anything else:
// - QT_QPA_PLATFORM=offscreen, so that windows need no display;
// - CUPS_SERVER names a socket that does not exist, so that no test asks a real print server (one
//   that accepts and never answers would hold Qt's printer queries for ever); tests that print
//   to a queue start their own server (tests/support/CupsServer.h), which overrides it;
// - LC_ALL and LANG are C.UTF-8, so that file names are encoded the same on every machine.
// A value the caller set already is kept, but for the locale.

namespace testing_support {

void setTestEnvironment();

} // namespace testing_support
