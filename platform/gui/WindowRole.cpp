#include "platform/gui/WindowRole.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QWidget>

namespace platform {

namespace {

constexpr const char* kWindowRole = "welmorWindowRole";

// Asked for each class of an object, most derived first, before Qt's own factories.
QAccessibleInterface* windowInterface(const QString&, QObject* object)
{
    if (object == nullptr || !object->isWidgetType() || !object->property(kWindowRole).toBool())
        return nullptr;
    // A window's name is its caption (QAccessibleWidget takes the title of a window).
    return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
}

} // namespace

void reportAsWindow(QWidget& form)
{
    static const bool installed = [] {
        QAccessible::installFactory(&windowInterface);
        return true;
    }();
    (void)installed;
    form.setProperty(kWindowRole, true);
}

} // namespace platform
