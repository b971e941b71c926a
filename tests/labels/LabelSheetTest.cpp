#include "labels/LabelSheet.h"
#include "platform/print/DeviceUnits.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

using namespace labels;

namespace {

// A page of 2050 x 2900 device pixels is exactly 10 pixels a millimetre both ways.
const LabelScale kTenPerMillimetre = labelScale(2050, 2900);

LabelSettings startValues()
{
    LabelSettings settings;
    ZetStandaardWaarden(settings);
    return settings;
}

// page, column, row of each label in turn.
using Place = std::tuple<int, int, int>;

std::vector<Place> walk(int across, int down, int labels)
{
    LabelGridWalk grid(across, down);
    std::vector<Place> places;
    int page = 1;
    for (int i = 0; i < labels; ++i) {
        if (grid.next())
            ++page;
        places.emplace_back(page, grid.column(), grid.row());
    }
    return places;
}

} // namespace

TEST(LabelSheet, ScalesFromAPrintableAreaOf205By290Millimetres)
{
    EXPECT_EQ(kTenPerMillimetre.SchaalX, 10.0f);
    EXPECT_EQ(kTenPerMillimetre.SchaalY, 10.0f);
    const LabelScale a4 = labelScale(4958, 7017);
    EXPECT_EQ(a4.SchaalX, platform::pixelsPerMillimetre(4958, 205));
    EXPECT_EQ(a4.SchaalY, platform::pixelsPerMillimetre(7017, 290));
}

TEST(LabelSheet, MeasuresAreSinglePrecisionProductsOfTheScale)
{
    const LabelScale a4 = labelScale(4958, 7017);
    const LabelMeasures m = labelMeasures(startValues(), a4);
    EXPECT_EQ(m.labelWidth, static_cast<float>(static_cast<double>(a4.SchaalX) * 69.7f));
    EXPECT_EQ(m.leftMarginInLabel, static_cast<float>(static_cast<double>(a4.SchaalX) * 5.0f));
    EXPECT_EQ(m.usableTextWidth, static_cast<float>(static_cast<double>(m.labelWidth) - m.leftMarginInLabel));
    EXPECT_EQ(m.lineSpacing, static_cast<float>(static_cast<double>(a4.SchaalY) * 4.0f));
    EXPECT_EQ(m.labelHeight, static_cast<float>(static_cast<double>(a4.SchaalY) * 67.5f));
    EXPECT_EQ(m.pageTopMargin, static_cast<float>(static_cast<double>(a4.SchaalY) * 12.0f));
    EXPECT_EQ(m.pageLeftMargin, 0.0f);
    EXPECT_EQ(m.topMarginInLabel, 0.0f);
}

TEST(LabelSheet, LabelsLieSideBySideWithoutGaps)
{
    LabelSettings settings = startValues();
    settings.PaginaLinkerMarge = 2.5f;
    settings.EtiketBovenMarge = 3.0f;
    const LabelMeasures m = labelMeasures(settings, kTenPerMillimetre);
    // x = (column - 1) x 697 + 25 + 50; y = (row - 1) x 675 + 120 + 30 + line x 40
    EXPECT_EQ(labelLinePosition(m, 1, 1, 0), (DevicePoint{75, 150}));
    EXPECT_EQ(labelLinePosition(m, 3, 1, 2), (DevicePoint{1469, 230}));
    EXPECT_EQ(labelLinePosition(m, 2, 4, 1), (DevicePoint{772, 2215}));
    // Negative margins move the text left and up, off the page if need be.
    settings.PaginaLinkerMarge = -10.0f;
    settings.PaginaBovenMarge = -20.0f;
    EXPECT_EQ(labelLinePosition(labelMeasures(settings, kTenPerMillimetre), 1, 1, 0), (DevicePoint{-50, -170}));
}

TEST(LabelSheet, PositionsAreCutTowardZeroToWholePixels)
{
    LabelSettings settings = startValues();
    settings.EtiketLinkerMarge = 0.07f;   // 0.7 pixels
    settings.PaginaBovenMarge = -0.05f;   // -0.5 pixels
    EXPECT_EQ(labelLinePosition(labelMeasures(settings, kTenPerMillimetre), 1, 1, 0), (DevicePoint{0, 0}));
}

TEST(LabelSheet, ALineIsDrawnOnlyWhenItEndsWithinTheLabelHeight)
{
    // Start values: 4.0 mm lines in a 67.5 mm label; lines 1 to 16 fit, 17 does not.
    const LabelMeasures m = labelMeasures(startValues(), labelScale(4958, 7017));
    EXPECT_TRUE(labelLineFits(m, 15));
    EXPECT_FALSE(labelLineFits(m, 16));
    // A line that ends exactly at the label's bottom is drawn: 15 x 4.5 mm = 67.5 mm.
    LabelSettings settings = startValues();
    settings.RegelAfstand = 4.5f;
    const LabelMeasures exact = labelMeasures(settings, kTenPerMillimetre);
    EXPECT_TRUE(labelLineFits(exact, 14));
    EXPECT_FALSE(labelLineFits(exact, 15));
    // The top margin inside the label is left out of account.
    settings.EtiketBovenMarge = 60.0f;
    EXPECT_TRUE(labelLineFits(labelMeasures(settings, kTenPerMillimetre), 14));
}

TEST(LabelSheet, LabelsFillAcrossThenDownThenTheNextPage)
{
    const std::vector<Place> places = walk(3, 4, 13);
    EXPECT_EQ(places[0], Place(1, 1, 1));
    EXPECT_EQ(places[2], Place(1, 3, 1));
    EXPECT_EQ(places[3], Place(1, 1, 2));
    EXPECT_EQ(places[9], Place(1, 1, 4));
    EXPECT_EQ(places[11], Place(1, 3, 4));
    EXPECT_EQ(places[12], Place(2, 1, 1));   // label 13: a new page
    EXPECT_EQ(walk(3, 4, 12).back(), Place(1, 3, 4));   // 12 labels: no new page
}

TEST(LabelSheet, CountsOfZero)
{
    // None across: every label in column 1 of a new row, beginning in row 2 of the first page.
    EXPECT_EQ(walk(0, 4, 5), (std::vector<Place>{{1, 1, 2}, {1, 1, 3}, {1, 1, 4}, {2, 1, 1}, {2, 1, 2}}));
    // None down: one row a page.
    EXPECT_EQ(walk(3, 0, 4), (std::vector<Place>{{1, 1, 1}, {1, 2, 1}, {1, 3, 1}, {2, 1, 1}}));
    // Neither: a page for every label, and the first page stays empty.
    EXPECT_EQ(walk(0, 0, 2), (std::vector<Place>{{2, 1, 1}, {3, 1, 1}}));
}
