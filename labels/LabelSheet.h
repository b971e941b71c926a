#pragma once
// The page model of a label sheet: a printable area taken to be 205 x 290 mm whatever the paper,
// labels side by side without gaps in a grid filled across and then down, page after page, and
// the measures of a label in device pixels.

#include "labels/LabelSettings.h"

namespace labels {

inline constexpr int kPageWidthMillimetres = 205;
inline constexpr int kPageHeightMillimetres = 290;

// Device pixels per millimetre of one job, from the page size the printer reports once the job
// has begun.
struct LabelScale {
    float SchaalX = 0; // across
    float SchaalY = 0; // down
};
LabelScale labelScale(int pageWidth, int pageHeight);

// The measures of the settings in device pixels, each a single-precision product.
struct LabelMeasures {
    float labelWidth = 0;
    float leftMarginInLabel = 0;
    float usableTextWidth = 0; // label width less the left margin inside it
    float lineSpacing = 0;
    float topMarginInLabel = 0;
    float labelHeight = 0;
    float pageLeftMargin = 0;
    float pageTopMargin = 0;
};
LabelMeasures labelMeasures(const LabelSettings& settings, LabelScale scale);

// Where the labels go, one after the other: across a row, then the next row down, then the next
// page. A count of 0 (or less) across puts every label in column 1 of a new row; 0 down puts one
// row on each page.
class LabelGridWalk {
public:
    LabelGridWalk(int across, int down) : across_(across), down_(down) {}

    // Moves on to the next label; true when that label needs a new page. The first label is
    // column 1, row 1 of the first page unless the counts send it further.
    bool next();
    int column() const { return column_; }
    int row() const { return row_; }

private:
    int across_;
    int down_;
    int column_ = 0;
    int row_ = 1;
};

// The top left corner, in device pixels cut toward zero, of text line `line` (from 0) of the
// label at `column` and `row` (from 1).
struct DevicePoint {
    int x = 0;
    int y = 0;
    bool operator==(const DevicePoint&) const = default;
};
DevicePoint labelLinePosition(const LabelMeasures& measures, int column, int row, int line);

// Whether text line `line` (from 0) lies within the label's height: the top margin inside the
// label is left out of account.
bool labelLineFits(const LabelMeasures& measures, int line);

} // namespace labels
