/*
 * Sets up a QPdfWriter on the caller's device with the job's title, the resolution and an oriented
 * copy of the page layout, then starts a QPainter on it and wraps both in a PainterCanvas. finish
 * ends the painter, which completes the PDF on the device.
 */
#include "platform/print/PdfJob.h"

#include "platform/print/PrinterError.h"
#include "platform/text/Cp1252.h"

#include <QPageLayout>

namespace platform {

PdfJob::PdfJob(QIODevice& device, const QPageLayout& layout, int resolution, const JobSettings& settings)
    : writer_(&device)
{
    writer_.setTitle(fromCp1252(settings.title));
    writer_.setCreator(QStringLiteral("Welmor"));
    writer_.setResolution(resolution);
    // The layout is copied so the caller's portrait A4 layout is left unchanged for later jobs.
    QPageLayout oriented = layout;
    oriented.setOrientation(settings.orientation == Orientation::Landscape ? QPageLayout::Landscape
                                                                           : QPageLayout::Portrait);
    if (!writer_.setPageLayout(oriented))
        throw PrinterError("The page layout of the printer is not valid");
    if (!painter_.begin(&writer_))
        throw PrinterError("The print job could not be started");
    // The canvas is made last, only once painting has begun, so a failed start leaves no canvas.
    canvas_.emplace(painter_, writer_);
}

void PdfJob::finish()
{
    if (!painter_.end())
        throw PrinterError("The print job could not be finished");
}

} // namespace platform
