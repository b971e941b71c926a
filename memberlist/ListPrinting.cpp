/*
 * Prints the member list as one job. The scale is worked out from the page size the printer
 * reports after the job has begun. Then lines are drawn one under another, with a new page at a
 * separator line or when the page is full. The body font replaces the heading font at line
 * EersteRegel.
 */
#include "memberlist/ListPrinting.h"

#include "platform/print/DeviceUnits.h"
#include "platform/print/PrintJobGuard.h"
#include "platform/text/IntegerConversion.h"

namespace memberlist {

ListScale listScale(int pageWidth, int pageHeight, platform::Orientation orientation)
{
    const bool landscape = orientation == platform::Orientation::Landscape;
    ListScale scale;
    // The page's device pixels are spread over 196 mm across in portrait and 290 mm in landscape.
    scale.SchaalX = platform::pixelsPerMillimetre(pageWidth, landscape ? 290 : 196);
    scale.SchaalY = platform::pixelsPerMillimetre(pageHeight, landscape ? 196 : 290);
    scale.Regelhoogte = static_cast<float>(4.5L * scale.SchaalY);
    scale.linesPerPage = landscape ? 38 : 55;
    return scale;
}

bool startsNewPage(std::string_view line)
{
    // A line shorter than seven characters gives a shorter piece and so never matches.
    return line.substr(0, 7) == "+------";
}

void DrukLijstAf(platform::Printer& printer, const std::vector<std::string>& lines,
                 platform::Orientation orientation, std::string_view fontSizeText, int EersteRegel)
{
    printer.setOrientation(orientation);
    printer.setTitle(kListJobTitle);
    // The guard is made before the page size is read, because the scale depends on the running
    // job.
    platform::PrintJobGuard job(printer);
    const ListScale scale = listScale(printer.pageWidth(), printer.pageHeight(), orientation);
    platform::Canvas& canvas = printer.canvas();
    canvas.setFont({"Courier New", 12, true});

    // Every line starts 10 mm from the left of the printable area.
    const int x = platform::truncateToPixel(10.0L * scale.SchaalX);
    int counter = 0;
    for (std::size_t j = 0; j < lines.size(); ++j) {
        // After the page break the counter is 0, so the next line prints as the page's first.
        if (startsNewPage(lines[j])) {
            printer.newPage();
            counter = 0;
            continue;
        }
        if (++counter > scale.linesPerPage) {
            printer.newPage();
            counter = 1;
        }
        // EersteRegel counts all lines, separators included.
        if (static_cast<long long>(j) == EersteRegel)
            canvas.setFont({"Courier New", platform::strToIntDef(fontSizeText, 8), false});
        // The first line of a page lands at 4.5 + 10 = 14.5 mm from the top.
        const float y = static_cast<float>(counter * static_cast<long double>(scale.Regelhoogte) + 10.0L * scale.SchaalY);
        canvas.textOut(x, platform::truncateToPixel(y), lines[j]);
    }
    job.end();
}

int copiesRequested(std::string_view copiesText)
{
    return platform::strToIntDef(copiesText, 1);
}

} // namespace memberlist
