#pragma once
// Single-line edits whose text goes into one line of a file or of a protocol.
//
// A line copied from a mail or a web page often carries its line end, and a Qt line edit keeps a
// pasted CR or LF. Such an edit drops the line ends at the end of whatever the user inserts
// (pastes, drops, commits from an input method), which is what the user meant. A line end or other
// control character elsewhere in the text stays, for the program's field check to refuse.

class QLineEdit;

namespace platform {

// From now on, line ends just before the cursor after an edit of `edit` are dropped: after an
// insertion the cursor stands at its end. The edit gets a validator of its own for this, which
// accepts every text.
void dropInsertedLineEnds(QLineEdit& edit);

} // namespace platform
