#pragma once
// The accessible role of a program's main form.
//
// Qt's accessibility reports a top-level window built on a plain QWidget as a client area (the
// role "filler" on Linux), so a screen reader does not announce it as a window with its caption.
// Dialogs (QDialog) are reported as dialogs already.

class QWidget;

namespace platform {

// From now on `form` is reported with the role of a window and its caption as its name. Call it
// in the form's constructor, before anything may have asked for the form's accessible interface.
void reportAsWindow(QWidget& form);

} // namespace platform
