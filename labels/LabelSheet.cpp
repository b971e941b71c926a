/*
 * Turns the millimetre settings into device pixels and places labels on the sheet. labelScale
 * gives pixels per millimetre from the page size, and labelMeasures scales each measure by its
 * axis. LabelGridWalk steps through the grid, and labelLinePosition and labelLineFits use the
 * measures to place each text line and decide whether it is drawn.
 */
#include "labels/LabelSheet.h"

#include "platform/print/DeviceUnits.h"

namespace labels {

namespace {

// A product of two single-precision numbers, formed in extended precision and kept in single.
float product(float a, float b)
{
    return static_cast<float>(static_cast<long double>(a) * static_cast<long double>(b));
}

} // namespace

LabelScale labelScale(int pageWidth, int pageHeight)
{
    return {platform::pixelsPerMillimetre(pageWidth, kPageWidthMillimetres),
            platform::pixelsPerMillimetre(pageHeight, kPageHeightMillimetres)};
}

LabelMeasures labelMeasures(const LabelSettings& s, LabelScale scale)
{
    LabelMeasures m;
    m.labelWidth = product(scale.SchaalX, s.EtiketBreedte);
    m.leftMarginInLabel = product(scale.SchaalX, s.EtiketLinkerMarge);
    // With a label width of 69.7 mm, a 5 mm margin and a scale of 10, this gives 697 − 50 = 647
    // pixels, rounded to single precision once.
    m.usableTextWidth = static_cast<float>(static_cast<long double>(m.labelWidth) - m.leftMarginInLabel);
    m.lineSpacing = product(scale.SchaalY, s.RegelAfstand);
    m.topMarginInLabel = product(scale.SchaalY, s.EtiketBovenMarge);
    m.labelHeight = product(scale.SchaalY, s.EtiketHoogte);
    m.pageLeftMargin = product(scale.SchaalX, s.PaginaLinkerMarge);
    m.pageTopMargin = product(scale.SchaalY, s.PaginaBovenMarge);
    return m;
}

bool LabelGridWalk::next()
{
    bool newPage = false;
    // With 3 across and 4 down, the 13th call finds column 4 and then row 5, so it starts a new
    // page at column 1, row 1.
    ++column_;
    if (column_ > across_) {
        ++row_;
        if (row_ > down_) {
            newPage = true;
            row_ = 1;
        }
        column_ = 1;
    }
    return newPage;
}

DevicePoint labelLinePosition(const LabelMeasures& m, int column, int row, int line)
{
    const auto x = static_cast<float>((column - 1) * static_cast<long double>(m.labelWidth) + m.pageLeftMargin
                                      + m.leftMarginInLabel);
    const auto y = static_cast<float>((row - 1) * static_cast<long double>(m.labelHeight) + m.pageTopMargin
                                      + m.topMarginInLabel + line * static_cast<long double>(m.lineSpacing));
    return {platform::truncateToPixel(x), platform::truncateToPixel(y)};
}

bool labelLineFits(const LabelMeasures& m, int line)
{
    return (line + 1) * static_cast<long double>(m.lineSpacing) <= static_cast<long double>(m.labelHeight);
}

} // namespace labels
