/*
 * Every box is one QMessageBox set up by showBox. showBox maps the icon and button choices to
 * Qt's, then maps the pressed button back. The two public kinds differ only in parent and
 * modality. showMessage is the application-modal kind with the application's name, no icon and OK.
 */
#include "platform/gui/MessageBoxes.h"

#include <QCoreApplication>
#include <QMessageBox>

namespace platform {

QString messageText(const QString& text)
{
    QString result = text;
    // CR LF is replaced first so that its CR does not become a second line feed: "a\r\nb" gives
    // "a\nb", not "a\n\nb".
    result.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    result.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return result;
}

namespace {

MessageResult showBox(QWidget* parent, Qt::WindowModality modality, const QString& text, const QString& title,
                      MessageIcon icon, MessageButtons buttons)
{
    QMessageBox box(parent);
    box.setWindowModality(modality);
    box.setWindowTitle(title);
    box.setText(messageText(text));
    switch (icon) {
    case MessageIcon::None: box.setIcon(QMessageBox::NoIcon); break;
    case MessageIcon::Information: box.setIcon(QMessageBox::Information); break;
    case MessageIcon::Warning: box.setIcon(QMessageBox::Warning); break;
    case MessageIcon::Question: box.setIcon(QMessageBox::Question); break;
    case MessageIcon::Error: box.setIcon(QMessageBox::Critical); break;
    }
    // The answer for a box closed without a button. It is Ok for an OK-only box, No for a Yes/No
    // box, and Cancel for the two boxes that have a Cancel button.
    MessageResult closed = MessageResult::Cancel;
    switch (buttons) {
    case MessageButtons::Ok:
        box.setStandardButtons(QMessageBox::Ok);
        closed = MessageResult::Ok;
        break;
    case MessageButtons::OkCancel:
        box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
        break;
    case MessageButtons::YesNo:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
        closed = MessageResult::No;
        break;
    case MessageButtons::YesNoCancel:
        box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        break;
    }
    // exec() returns the standard button pressed. Any other value falls back to `closed`.
    switch (box.exec()) {
    case QMessageBox::Ok: return MessageResult::Ok;
    case QMessageBox::Yes: return MessageResult::Yes;
    case QMessageBox::No: return MessageResult::No;
    case QMessageBox::Cancel: return MessageResult::Cancel;
    default: return closed;
    }
}

} // namespace

MessageResult messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons)
{
    // Window-modal without a parent window blocks nothing.
    return showBox(parent, Qt::WindowModal, text, title, icon, buttons);
}

MessageResult applicationMessageBox(const QString& text, const QString& title, MessageIcon icon,
                                    MessageButtons buttons)
{
    // With no parent window, only application modality makes this box block the program's windows.
    return showBox(nullptr, Qt::ApplicationModal, text, title, icon, buttons);
}

void showMessage(const QString& text)
{
    applicationMessageBox(text, QCoreApplication::applicationName(), MessageIcon::None, MessageButtons::Ok);
}

} // namespace platform
