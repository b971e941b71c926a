#pragma once
// What a screen reader meets in a window, through Qt's accessibility interface.

#include <QAccessible>

class QWidget;

namespace testing_support {

// Expects `window` to be reported with `role` and its caption as its name.
void expectAnnouncedAs(QWidget& window, QAccessible::Role role);

} // namespace testing_support
