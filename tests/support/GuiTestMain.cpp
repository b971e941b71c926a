// main() of the GUI tests: one application object, on the offscreen platform unless the caller
// chose another.
#include "platform/gui/Application.h"
#include "tests/support/TestEnvironment.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing_support::setTestEnvironment();
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv, QStringLiteral("Test"));
    return RUN_ALL_TESTS();
}
