#include "tests/support/TestEnvironment.h"

#include <cstdlib>

namespace testing_support {

void setTestEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("CUPS_SERVER", "/nonexistent/welmor-no-print-server.sock", 0);
}

} // namespace testing_support
