/*
 * Turns two XPM images, held as arrays of strings, into the icons of the sender's buttons. In each
 * array the first string gives the width, the height, the number of colours and the characters per
 * pixel. The colour lines follow, and then one string per row. Every row must be exactly as wide
 * as that header says and use only the characters defined above it, and the number of rows must
 * match the height, or the image cannot be read.
 */
#include "resultsend/Glyphs.h"

#include <QPixmap>

namespace resultsend {

namespace {

// An envelope with motion lines, 20 by 20.
const char* const kEnvelope[] = {
    "20 20 4 1",
    "  c None",
    ". c #000000",
    "+ c #FFFFFF",
    "- c #404080",
    "                    ",
    "                    ",
    "                    ",
    "                    ",
    "      ..............",
    "      .-++++++++++-.",
    "----- .+-++++++++-+.",
    "      .++-++++++-++.",
    "      .+++-++++-+++.",
    " ---- .++++-++-++++.",
    "      .++++----++++.",
    "      .+++-++++-+++.",
    "----- .++-++++++-++.",
    "      .+-++++++++-+.",
    "      .-++++++++++-.",
    "      ..............",
    "                    ",
    "                    ",
    "                    ",
    "                    "
};

// An open yellow folder, 21 by 21.
const char* const kOpenFolder[] = {
    "21 21 5 1",
    "  c None",
    ". c #000000",
    "+ c #FFFFFF",
    "o c #C8A000",
    "y c #FFE040",
    "                     ",
    "                     ",
    "                     ",
    "  .....              ",
    " .ooooo.             ",
    " .ooooo..........    ",
    " .oooooooooooooo.    ",
    " .oo...........o.    ",
    " .oo.+++++++++.o.    ",
    " .oo.+++++++++.o.    ",
    " .ooo................",
    " .oo.yyyyyyyyyyyyyy. ",
    " .oo.yyyyyyyyyyyyyy. ",
    " .o.yyyyyyyyyyyyyy.  ",
    " .o.yyyyyyyyyyyyyy.  ",
    " ..yyyyyyyyyyyyyy.   ",
    " ..yyyyyyyyyyyyyy.   ",
    " ................    ",
    "                     ",
    "                     ",
    "                     "
};

} // namespace

// Each call builds a new pixmap from the array, so every button that is given the glyph gets its
// own icon object.
QIcon envelopeGlyph() { return QIcon(QPixmap(kEnvelope)); }

// The folder's image is 21 pixels square, not 20, so its icon can come out a little larger than
// the envelope's on a button of the same size.
QIcon openFolderGlyph() { return QIcon(QPixmap(kOpenFolder)); }

} // namespace resultsend
