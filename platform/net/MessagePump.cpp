/*
 * Installs one event filter on the application object that notes its Quit event without stopping
 * it, and answers whether quitting has begun. A Quit sent before watchApplicationQuit is not seen;
 * closingDown still reports a shutdown in progress.
 */
#include "platform/net/MessagePump.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace platform::net {

namespace {

class QuitWatcher : public QObject {
public:
    explicit QuitWatcher(QCoreApplication* application) : QObject(application)
    {
        application->installEventFilter(this);
    }
    bool quitRequested = false;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == QCoreApplication::instance() && event->type() == QEvent::Quit)
            quitRequested = true;
        // Returning false passes the Quit event on, so the application's loop still ends.
        return false;
    }
};

// Owned by the application object, so it goes with it; a new application gets a new watcher.
QPointer<QuitWatcher>& watcher()
{
    static QPointer<QuitWatcher> instance;
    return instance;
}

} // namespace

void watchApplicationQuit()
{
    QCoreApplication* application = QCoreApplication::instance();
    // isNull holds both before the first call and after the owning application is destroyed.
    if (application != nullptr && watcher().isNull())
        watcher() = new QuitWatcher(application);
}

bool applicationQuitRequested()
{
    if (QCoreApplication::closingDown())
        return true;
    return !watcher().isNull() && watcher()->quitRequested;
}

} // namespace platform::net
