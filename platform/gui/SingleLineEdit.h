#pragma once
// Single-line edits whose text goes into one line of a file or of a protocol.
//
// A line copied from a mail or a web page often carries its line end, and a Qt line edit keeps a
// pasted CR or LF. Such an edit drops the line ends at the end of whatever the user inserts
// (pastes, drops, commits from an input method), which is what the user meant. A line end or other
// control character elsewhere in the text stays, for the program's field check to refuse.
//
// Text pasted from some systems (macOS among them) holds an accented letter as its base letter
// followed by a combining accent: "e" and U+0301 for "é". The user sees one letter and meant it,
// so what an entry holds is taken composed.

#include <QString>

class QLineEdit;

namespace platform {

// From now on, line ends just before the cursor after an edit of `edit` are dropped: after an
// insertion the cursor stands at its end. The edit gets a validator of its own for this, which
// accepts every text.
void dropInsertedLineEnds(QLineEdit& edit);

// The text of `edit` as the user typed it: composed (Unicode normalization form C), so that a
// letter and its combining accent are the one letter they show as. A text whose characters are
// all in Windows-1252 is unchanged by it.
QString typedText(const QLineEdit& edit);

} // namespace platform
