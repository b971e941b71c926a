#include "labels/LabelPrinting.h"

#include "labels/Layout.h"

namespace labels {

void trimTrailingControls(std::string& text)
{
    std::size_t end = text.size();
    while (end > 0 && static_cast<unsigned char>(text[end - 1]) < 33)
        --end;
    text.resize(end);
}

void cutToWidth(platform::Canvas& canvas, std::string& text, float width)
{
    while (!text.empty() && static_cast<long double>(canvas.textWidth(text)) > static_cast<long double>(width))
        text.pop_back();
}

namespace {

void drawLabel(platform::Canvas& canvas, const LabelMeasures& measures, const platform::StringList& layout,
               const std::string& address, int column, int row)
{
    for (std::size_t l = 0; l < layout.count(); ++l) {
        const int line = static_cast<int>(l);
        std::string text = VulRegelIn(layout[l], address);
        const DevicePoint at = labelLinePosition(measures, column, row, line);
        trimTrailingControls(text);
        cutToWidth(canvas, text, measures.usableTextWidth);
        if (labelLineFits(measures, line))
            canvas.textOut(at.x, at.y, text);
    }
}

} // namespace

LabelScale printLabelSheets(platform::Printer& printer, LabelSettings settings, platform::StringList layout,
                            const std::filesystem::path& addressFile, platform::StringList& addressLines)
{
    // The orientation first: while another job runs the printer refuses it, and the running
    // job's title and font stay as they are.
    printer.setOrientation(platform::Orientation::Portrait);
    printer.setTitle(kLabelJobTitle);
    platform::Canvas& canvas = printer.canvas();
    platform::Font font = canvas.font();
    if (!settings.LetterType.empty())
        font.name = settings.LetterType;
    font.size = settings.LetterGrootte;
    canvas.setFont(font);

    printer.beginDoc();
    LabelScale scale;
    try {
        scale = labelScale(printer.pageWidth(), printer.pageHeight());
        const LabelMeasures measures = labelMeasures(settings, scale);
        platform::StringList addresses;
        addresses.loadFromFile(addressFile);
        addressLines = addresses;

        LabelGridWalk walk(settings.AantalHorizontaal, settings.AantalVerticaal);
        for (const std::string& address : addresses) {
            if (walk.next())
                printer.newPage();
            drawLabel(canvas, measures, layout, address, walk.column(), walk.row());
        }
    } catch (...) {
        if (printer.printing())
            printer.abort();
        throw;
    }
    printer.endDoc();
    return scale;
}

} // namespace labels
