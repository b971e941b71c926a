#include "tests/support/Accessibility.h"

#include <QWidget>

#include <gtest/gtest.h>

namespace testing_support {

void expectAnnouncedAs(QWidget& window, QAccessible::Role role)
{
    SCOPED_TRACE(window.metaObject()->className());
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&window);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), role);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), window.windowTitle().toStdString());
}

} // namespace testing_support
