#pragma once
// The glyphs of the sender's two buttons, drawn here so that they show without an icon theme.

#include <QIcon>

namespace resultsend {

// "Verzenden email": an envelope with motion lines.
QIcon envelopeGlyph();
// The file choice: an open yellow folder.
QIcon openFolderGlyph();

} // namespace resultsend
