#pragma once
// The surface that layout code draws a print job on, so that the same layout runs on a printer,
// into a PDF file, or against a recorder in a test.
//
// Positions and sizes are device pixels of the printable area, with the origin at its top left
// corner. Texts are Windows-1252 bytes, as the programs keep them.

#include <string>
#include <string_view>

namespace platform {

// A font as the programs set it on a printer canvas.
struct Font {
    std::string name = "MS Sans Serif"; // family name, Windows-1252; matched case-blind
    int size = 8;                       // points
    bool bold = false;

    bool operator==(const Font&) const = default;
};

class Canvas {
public:
    virtual ~Canvas() = default;

    // The printable area of the page in device pixels.
    virtual int pageWidth() const = 0;
    virtual int pageHeight() const = 0;

    virtual Font font() const = 0;
    virtual void setFont(const Font& font) = 0;

    // The advance width of `text` in the current font, in device pixels.
    virtual int textWidth(std::string_view text) = 0;
    // The least width, in device pixels, that character `c` adds to any text in the current font:
    // no text is narrower than the sum of its characters' least widths less one pixel. 0 for a
    // character that may add nothing or an amount that depends on where it stands (a control
    // character, a tab). Lets layout code see that a long text cannot fit without measuring it.
    virtual double leastCharacterWidth(char c) = 0;
    // Draws `text` in the current font with the top left corner of its character cells at (x, y).
    virtual void textOut(int x, int y, std::string_view text) = 0;
    // Ends the current page and opens the next one.
    virtual void newPage() = 0;
};

} // namespace platform
