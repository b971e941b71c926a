// main() of the GUI tests: one application object, on the offscreen platform unless the caller
// chose another.
#include "platform/gui/Application.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    testing::InitGoogleTest(&argc, argv);
    platform::Application app(argc, argv, QStringLiteral("Test"));
    return RUN_ALL_TESTS();
}
