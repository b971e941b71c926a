/*
 * Delivers posted messages later: each is wrapped in an event of one registered type, queued on
 * the Qt event loop, and handed by event() to the window procedure.
 */
#include "resultsend/SmtpProt/HiddenWindow.h"

#include <QCoreApplication>

namespace smtp {

namespace {
class WindowMessageEvent : public QEvent {
public:
    static QEvent::Type type()
    {
        // Registered once, on first use, so every message event shares one type id.
        static const auto registered = static_cast<QEvent::Type>(QEvent::registerEventType());
        return registered;
    }
    explicit WindowMessageEvent(const TMessage& message) : QEvent(type()), message_(message) {}
    TMessage message_;
};
} // namespace

void HiddenWindow::post(const TMessage& message)
{
    QCoreApplication::postEvent(this, new WindowMessageEvent(message));
}

bool HiddenWindow::event(QEvent* e)
{
    if (e->type() != WindowMessageEvent::type())
        return QObject::event(e);
    procedure_(static_cast<WindowMessageEvent*>(e)->message_);
    return true;
}

} // namespace smtp
