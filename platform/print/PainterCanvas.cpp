#include "platform/print/PainterCanvas.h"

#include "platform/print/PrinterError.h"
#include "platform/text/Cp1252.h"

#include <QFont>
#include <QFontMetricsF>
#include <QPagedPaintDevice>
#include <QPainter>

#include <algorithm>
#include <limits>

namespace platform {

QFont toQFont(const Font& font)
{
    QFont result(fromCp1252(font.name));
    int points = font.size;
    if (points == 0)
        points = 8;
    else if (points < 0)
        points = points == std::numeric_limits<int>::min() ? std::numeric_limits<int>::max() : -points;
    result.setPointSize(points);
    result.setBold(font.bold);
    result.setKerning(false);
    // A character the font lacks prints as the font's own blank box instead of being looked for
    // in other fonts; that search also costs a fifth of the time of a long list. The texts are
    // Windows-1252, which needs no shaping: characters are laid out one after the other.
    result.setStyleStrategy(QFont::StyleStrategy(QFont::NoFontMerging | QFont::PreferNoShaping));
    return result;
}

PainterCanvas::PainterCanvas(QPainter& painter, QPagedPaintDevice& device)
    : painter_(painter)
    , device_(device)
    , metrics_(painter.font(), &device)
{
    setFont(font_);
}

int PainterCanvas::pageWidth() const { return device_.width(); }
int PainterCanvas::pageHeight() const { return device_.height(); }

void PainterCanvas::setFont(const Font& font)
{
    font_ = font;
    painter_.setFont(toQFont(font));
    metrics_ = painter_.fontMetrics();
    leastWidths_.reset();
}

int PainterCanvas::textWidth(std::string_view text)
{
    return metrics_.horizontalAdvance(fromCp1252(text));
}

double PainterCanvas::leastCharacterWidth(char c)
{
    if (!leastWidths_) {
        const QFontMetricsF metrics(painter_.font(), &device_);
        std::array<double, 256> widths{};
        for (int code = 0; code < 256; ++code) {
            const char byte = static_cast<char>(code);
            const QChar character = fromCp1252(std::string_view(&byte, 1)).at(0);
            // Inside a text, control and format characters add nothing (a soft hyphen shows only
            // where a line breaks) and a tab, a control character too, reaches to the next tab
            // stop, however near.
            const QChar::Category category = character.category();
            const bool addsAlways = category != QChar::Other_Control && category != QChar::Other_Format
                                    && category != QChar::Other_NotAssigned && category != QChar::Mark_NonSpacing;
            widths[static_cast<std::size_t>(code)] =
                addsAlways ? std::max(0.0, metrics.horizontalAdvance(character) - 1.0) : 0.0;
        }
        leastWidths_ = widths;
    }
    return (*leastWidths_)[static_cast<unsigned char>(c)];
}

void PainterCanvas::textOut(int x, int y, std::string_view text)
{
    // QPainter places text by its baseline; the canvas places it by the top of the cell.
    painter_.drawText(QPoint(x, y + metrics_.ascent()), fromCp1252(text));
}

void PainterCanvas::newPage()
{
    if (!device_.newPage())
        throw PrinterError("The printer could not start a new page");
}

} // namespace platform
