#pragma once
// A Canvas over a QPainter on a paged device (a QPrinter, a QPdfWriter): the real drawing of
// every print job.

#include "platform/print/Canvas.h"

#include <QFontMetrics>

#include <array>
#include <optional>

class QFont;
class QPagedPaintDevice;
class QPainter;

namespace platform {

class PainterCanvas : public Canvas {
public:
    // `painter` must be active on `device` for as long as the canvas is used.
    PainterCanvas(QPainter& painter, QPagedPaintDevice& device);

    int pageWidth() const override;
    int pageHeight() const override;
    Font font() const override { return font_; }
    // A size of 0 prints at 8 points and a negative size at its magnitude, so that every size a
    // configuration gives prints; Qt itself refuses sizes below 1.
    void setFont(const Font& font) override;
    int textWidth(std::string_view text) override;
    // Each character's advance less a pixel, measured once for each font, so that a difference
    // between the advance of a lone character and its advance inside a text never matters.
    double leastCharacterWidth(char c) override;
    void textOut(int x, int y, std::string_view text) override;
    // Throws PrinterError when the device cannot open another page.
    void newPage() override;

private:
    QPainter& painter_;
    QPagedPaintDevice& device_;
    Font font_;
    QFontMetrics metrics_;
    std::optional<std::array<double, 256>> leastWidths_; // by Windows-1252 code; measured when first asked
};

// The Qt font for `font`: the family as named (Qt and fontconfig match it case-blind and map
// "Courier New" and its kin to metric-compatible families), kerning off, so that a text is as
// wide as the sum of its characters, and no borrowing of missing characters from other fonts.
QFont toQFont(const Font& font);

} // namespace platform
