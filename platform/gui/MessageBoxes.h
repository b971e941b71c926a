#pragma once
// Message boxes as the programs show them: a text, a title, an icon and a set of buttons.
// A lone CR in a text starts a new line, as it does in a Windows message box.

#include <QString>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// Shows a modal box and returns the button the user chose; closing the box counts as Cancel
// (or No for a box without Cancel).
MessageResult messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons);

// A plain message: the application's title, no icon, an OK button.
void showMessage(const QString& text);

// The text as a box shows it: every lone CR and CR LF becomes a line feed.
QString messageText(const QString& text);

} // namespace platform
