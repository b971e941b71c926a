#pragma once
class QWidget;

namespace platform {

// Moves a top-level window to the middle of the screen it is on, as a form that asks to be
// centred on the screen is placed when it is shown.
void centreOnScreen(QWidget& window);

} // namespace platform
