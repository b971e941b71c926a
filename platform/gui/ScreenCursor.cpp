#include "platform/gui/ScreenCursor.h"

#include <QApplication>
#include <QCursor>

namespace platform {

void setScreenCursor(Cursor cursor)
{
    // Qt keeps a stack of override cursors; the screen cursor is a single value, so at most one
    // override is ever pushed.
    const bool hourglass = QApplication::overrideCursor() != nullptr;
    if (cursor == Cursor::Hourglass && !hourglass)
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    else if (cursor == Cursor::Default && hourglass)
        QApplication::restoreOverrideCursor();
}

Cursor screenCursor()
{
    return QApplication::overrideCursor() != nullptr ? Cursor::Hourglass : Cursor::Default;
}

} // namespace platform
