#pragma once
// One print job drawn by Qt's PDF engine onto a device (a file being saved, a spool file), with
// the canvas that layout code draws it through. Both outputs of the platform render this way;
// they differ only in where the finished PDF goes.

#include "platform/print/PainterCanvas.h"
#include "platform/print/PrintOutput.h"

#include <QPainter>
#include <QPdfWriter>

#include <optional>

class QIODevice;
class QPageLayout;

namespace platform {

class PdfJob {
public:
    // Opens the first page on `device` (already open for writing), laid out as `layout` at
    // `resolution` dots per inch. Throws PrinterError when Qt cannot start drawing.
    PdfJob(QIODevice& device, const QPageLayout& layout, int resolution, const JobSettings& settings);
    PdfJob(const PdfJob&) = delete;
    PdfJob& operator=(const PdfJob&) = delete;

    Canvas& canvas() { return *canvas_; }
    // Writes the last page and the end of the PDF. Throws PrinterError when that fails.
    void finish();

private:
    QPdfWriter writer_;
    QPainter painter_;
    std::optional<PainterCanvas> canvas_;
};

} // namespace platform
