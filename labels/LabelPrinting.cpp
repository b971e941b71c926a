#include "labels/LabelPrinting.h"

#include "labels/Layout.h"
#include "platform/print/PrintJobGuard.h"
#include "platform/files/LineReader.h"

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
    const auto usable = static_cast<long double>(width);
    const auto tooWide = [&](std::size_t length) {
        return static_cast<long double>(canvas.textWidth(std::string_view(text).substr(0, length))) > usable;
    };
    // A prefix whose characters' least widths already add up to more than the usable width
    // cannot fit, so it is never measured: the widths measured stay near the usable width, far
    // from the sizes at which the text engine's sums overflow, and the cost of a long line is
    // that of its part that fits.
    std::size_t longestPossible = 0;
    long double leastWidth = 0;
    while (longestPossible < text.size()) {
        leastWidth += canvas.leastCharacterWidth(text[longestPossible]);
        if (leastWidth - 1 > usable)
            break;
        ++longestPossible;
    }
    // A prefix is never narrower than a shorter one, so the longest that is not too wide is
    // found by halving; the whole candidate is tried first, as most lines fit whole. The empty
    // text is never measured.
    std::size_t fitting = 0; // the longest prefix known to fit (the empty one at first)
    std::size_t unknown = longestPossible; // every prefix up to this length may fit
    if (unknown > 0 && !tooWide(unknown))
        fitting = unknown;
    else if (unknown > 0)
        --unknown;
    while (fitting < unknown) {
        const std::size_t middle = fitting + (unknown - fitting + 1) / 2;
        if (tooWide(middle))
            unknown = middle - 1;
        else
            fitting = middle;
    }
    text.resize(fitting);
}

namespace {

void drawLabel(platform::Canvas& canvas, const LabelMeasures& measures, const platform::StringList& layout,
               std::string_view address, int column, int row)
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
                            const std::filesystem::path& addressFile)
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

    platform::PrintJobGuard job(printer);
    const LabelScale scale = labelScale(printer.pageWidth(), printer.pageHeight());
    const LabelMeasures measures = labelMeasures(settings, scale);
    platform::LineReader addresses(addressFile);

    LabelGridWalk walk(settings.AantalHorizontaal, settings.AantalVerticaal);
    while (const auto address = addresses.next()) {
        if (walk.next())
            printer.newPage();
        drawLabel(canvas, measures, layout, *address, walk.column(), walk.row());
    }
    job.end();
    return scale;
}

} // namespace labels
