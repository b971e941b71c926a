/*
 * Centres a window on its screen's available area, using the frame's size so that the title bar
 * counts.
 */
#include "platform/gui/Placement.h"

#include <QScreen>
#include <QWidget>

namespace platform {

void centreOnScreen(QWidget& window)
{
    const QScreen* screen = window.screen();
    // A window not on any screen is not moved.
    if (screen == nullptr)
        return;
    const QRect area = screen->availableGeometry();
    const QSize size = window.frameGeometry().size();
    window.move(area.x() + (area.width() - size.width()) / 2, area.y() + (area.height() - size.height()) / 2);
}

} // namespace platform
