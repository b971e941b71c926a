#pragma once
// Message boxes as the programs show them: a text, a title, an icon and a set of buttons.
// A lone CR in a text starts a new line.

#include <QString>

class QWidget;

namespace platform {

enum class MessageIcon { None, Information, Warning, Question, Error };
enum class MessageButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class MessageResult { Ok, Cancel, Yes, No };

// Shows a box and returns the button the user chose once it is closed; closing the box counts as
// Cancel (or No for a box without Cancel). A box with a parent window blocks that window while it
// is shown; a box without one (nullptr) blocks no window, as a system message box without owner.
MessageResult messageBox(QWidget* parent, const QString& text, const QString& title, MessageIcon icon,
                         MessageButtons buttons);

// A box that blocks every window of the program while it is shown: the standard error box and
// plain messages are of this kind.
MessageResult applicationMessageBox(const QString& text, const QString& title, MessageIcon icon,
                                    MessageButtons buttons);

// A plain message: the application's title, no icon, an OK button; it blocks the program's windows.
void showMessage(const QString& text);

// The text as a box shows it: every lone CR and CR LF becomes a line feed.
QString messageText(const QString& text);

} // namespace platform
