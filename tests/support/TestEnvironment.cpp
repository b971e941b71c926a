#include "tests/support/TestEnvironment.h"

#include <cstdlib>

namespace testing_support {

void setTestEnvironment()
{
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    setenv("CUPS_SERVER", "/nonexistent/welmor-no-print-server.sock", 0);
    // File names are UTF-8 bytes in every run, whatever locale the machine has.
    setenv("LC_ALL", "C.UTF-8", 1);
    setenv("LANG", "C.UTF-8", 1);
}

} // namespace testing_support
