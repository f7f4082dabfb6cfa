// The bubble plot: size scaling, the size values, and the dialog's bubbles,
// colour map, labels, tree and ellipses.
#include "plotdialogtest.h"
#include "plots/bubbleplotUnit.h"

#include <QCheckBox>
#include <QDoubleSpinBox>

#include <set>

namespace bubbleplot_test {

using namespace tabletest;

namespace {
// Marks a row without a size. As in the data arrays, element 0 of the size arrays is unused.
constexpr double M = missingcode;
}

TEST(BubbleSizes, TrackValueScalesByPowersOfTen)
{
    // The factor is 10 to the power (track - 50) / 25, so 25 steps change the size tenfold: 75
    // gives 10 and 0 gives 0.01.
    EXPECT_DOUBLE_EQ(bubblefactor(50), 1);
    EXPECT_DOUBLE_EQ(bubblefactor(75), 10);
    EXPECT_DOUBLE_EQ(bubblefactor(0), 0.01);
    EXPECT_DOUBLE_EQ(bubblefactor(100), 100);
}

TEST(BubbleSizes, NegativeSizesBecomeZeroAndTheMinimumCanBeSubtracted)
{
    TarrayD s = {0, 3, -2, M, 5};
    double smin, smax;
    // The sizes are changed in place, so the array has to be filled again before each call. The
    // minimum reported is the one before the change, -2, although that row's size is now 0.
    bubblesizes(s, false, smin, smax);
    EXPECT_EQ(smin, -2);
    EXPECT_EQ(smax, 5);
    EXPECT_EQ(s, TarrayD({0, 3, 0, M, 5}));

    s = {0, 3, -2, M, 5};
    bubblesizes(s, true, smin, smax);
    // Subtracting -2 turns 3 into 5 and 5 into 7, and the maximum is taken afterwards. The missing
    // row stays missing and is not shifted.
    EXPECT_EQ(s, TarrayD({0, 5, 0, M, 7}));
    EXPECT_EQ(smax, 7);

    s = {0, M, -4};
    bubblesizes(s, false, smin, smax);
    EXPECT_EQ(smin, -4);
    EXPECT_EQ(smax, 0) << "the largest is 0 at least";
}

TEST(BubbleSizes, LargestFirstMissingBeforeAll)
{
    // The result holds row numbers from 1: the missing row 3, then the sizes 9, 5 and 2. With the
    // largest first, small bubbles come after the big ones that could cover them.
    EXPECT_EQ(bubbleorder({0, 2, 9, M, 5}, 4), std::vector<int>({3, 2, 4, 1}));
    EXPECT_TRUE(bubbleorder({0}, 0).empty());
}

namespace {

class BubbleDialog : public plottest::PlotDialogTest<TbubbleplotForm> {};

} // namespace

TEST_F(BubbleDialog, NeedsThreeColumns)
{
    // Four data columns are refused. A selection of four passes when one of them is the group
    // column, as in the tree test below.
    putRows(data, 1, {{"1", "2", "3", "4"}});
    TbubbleplotForm &f = run(1, 1, 4, 1);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"3 columns required"}));
}

TEST_F(BubbleDialog, BubblesScaleWithTheThirdColumn)
{
    // Row 3 has no y, so the sizes 2, -1 and 1 remain. Row 4 alone is given a label, in grid
    // column 3.
    putRows(data, 1, {{"1", "10", "2"}, {"2", "20", "-1"}, {"3", "?", "4"}, {"4", "40", "1"}});
    data.MainGrid.setCell(3, row(4), QStringLiteral("Site 4"));
    TbubbleplotForm &f = run(1, 1, 3, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(graph()->xlabeltext, "A");
    EXPECT_EQ(graph()->ylabeltext, "B");
    auto bubbles = objects(otype::Bubble);
    ASSERT_EQ(bubbles.size(), 3u) << "no bubble for a row with a missing value";
    // Largest first; the default track value 0 gives radius 0.01 x size.
    EXPECT_DOUBLE_EQ(bubbles[0]->r, 0.02);
    EXPECT_DOUBLE_EQ(bubbles[1]->r, 0.01);
    // The second largest bubble is row 4 with size 1, so the objects are in order of size and not
    // of rows.
    EXPECT_EQ(bubbles[1]->x1, 4);
    EXPECT_EQ(bubbles[2]->r, 0) << "a negative size has radius 0";
    EXPECT_FALSE(bubbles[0]->colormapped);
    EXPECT_TRUE(objects(otype::Txt).empty()) << "hidden labels are not kept";
    f.labelsCheck->setChecked(true);
    const auto labels = objects(otype::Txt);
    ASSERT_EQ(labels.size(), 3u);
    // The labels are in the bubbles' order, so row 4's text is the second one too.
    EXPECT_EQ(labels[1]->text, "Site 4");
    EXPECT_EQ(labels[1]->Color, 0xFF0000FFu);
    f.labelsCheck->setChecked(false);

    f.bubbleComboTrackBar->setValue(50);
    // The factor is 1 at 50 and 10 at 75, so the size 2 gives radius 2 and then 20.
    EXPECT_DOUBLE_EQ(objects(otype::Bubble)[0]->r, 2);
    f.bubbleComboTrackBar->setValue(75);
    EXPECT_DOUBLE_EQ(objects(otype::Bubble)[0]->r, 20);
    f.subtractCheck->setChecked(true);
    bubbles = objects(otype::Bubble);
    EXPECT_DOUBLE_EQ(bubbles[0]->r, 30) << "(2 - (-1)) x 10";
    // The row with -1 has radius 0 either way: as a negative size before, and as the minimum minus
    // itself now.
    EXPECT_EQ(bubbles[2]->r, 0);

    f.flipCheck->setChecked(true);
    EXPECT_TRUE(graph()->flipaxes);
    // Row 4 at (4, 40) moves to (40, 4). The coordinates themselves are swapped, besides the flag
    // being set.
    EXPECT_EQ(objects(otype::Bubble)[1]->x1, 40);
    EXPECT_EQ(objects(otype::Bubble)[1]->y1, 4);
    f.labelsCheck->setChecked(true);
    EXPECT_TRUE(objects(otype::Txt)[0]->visible);
}

TEST_F(BubbleDialog, ColourMapGivesEqualBubblesInGradientColours)
{
    putRows(data, 1, {{"1", "1", "2"}, {"2", "2", "6"}, {"3", "3", "-1"}});
    TbubbleplotForm &f = run(1, 1, 3, 3);
    // Switched on before the colour map, to show that the map ignores the subtraction: the scale
    // still starts at -1 and the largest value stays 6.
    f.subtractCheck->setChecked(true);
    f.bubbleComboTrackBar->setValue(7);
    f.colorCheck->setChecked(true);
    EXPECT_FALSE(f.subtractCheck->isEnabled());
    EXPECT_TRUE(graph()->colorscale);
    EXPECT_EQ(graph()->colorscalemin, -1);
    EXPECT_EQ(graph()->colorscalemax, 6);
    const auto bubbles = objects(otype::Bubble);
    ASSERT_EQ(bubbles.size(), 3u);
    for (const grobject *b : bubbles) {
        // In this mode the track value is the radius itself and not an exponent, and it is the
        // same for each bubble.
        EXPECT_EQ(b->r, 7) << "the track value in pixels";
        EXPECT_TRUE(b->colormapped);
        EXPECT_EQ(b->Color, b->fillColor);
        EXPECT_EQ(b->Color, gradientcolor(*graph(), b->z1));
    }
    EXPECT_EQ(bubbles[0]->z1, 6) << "not reduced by the minimum";
    // Coloured by the value itself: -1 takes the bar's lowest colour (it
    // took the colour of 0, under a bar running from -1).
    EXPECT_EQ(bubbles[2]->z1, -1);
    EXPECT_EQ(bubbles[2]->Color, gradientcolor(*graph(), graph()->colorscalemin));
    EXPECT_NE(bubbles[2]->Color, gradientcolor(*graph(), 0));

    f.colorCheck->setChecked(false);
    EXPECT_FALSE(graph()->colorscale);
    // Leaving the colour map makes the subtraction available again.
    EXPECT_TRUE(f.subtractCheck->isEnabled());
}

// Values all below 0: the bar runs from the smallest to the largest value
// (it ended at 0, the size's clamp, and every bubble had the colour of 0).
TEST_F(BubbleDialog, ColourMapOfNegativeValuesSpansTheValues)
{
    putRows(data, 1, {{"1", "1", "-5"}, {"2", "2", "-2"}, {"3", "3", "-3"}});
    TbubbleplotForm &f = run(1, 1, 3, 3);
    f.colorCheck->setChecked(true);
    EXPECT_EQ(graph()->colorscalemin, -5);
    EXPECT_EQ(graph()->colorscalemax, -2);
    std::set<TAlphaColor> colours;
    for (const grobject *b : objects(otype::Bubble))
        colours.insert(b->Color);
    // The set drops repeated colours, so three entries mean that each value has its own.
    EXPECT_EQ(colours.size(), 3u);
}

// At the default size 0 the colour-mapped bubbles are the smallest circle,
// and the SVG export holds them so, not as circles of radius 0.
TEST_F(BubbleDialog, ColourMapAtSizeZeroIsSeenInTheExport)
{
    putRows(data, 1, {{"1", "1", "2"}, {"2", "2", "6"}});
    TbubbleplotForm &f = run(1, 1, 3, 2);
    ASSERT_EQ(f.bubbleComboTrackBar->value(), 0);
    f.colorCheck->setChecked(true);
    const std::string svg = grsvgdocument(graph());
    EXPECT_EQ(svg.find(R"(r="0")"), std::string::npos);
    size_t circles = 0;
    // The pattern starts with the quote that ends the attribute before, so a longer attribute name
    // ending in r does not match. Searching on from at + 1 finds each circle once.
    for (size_t at = svg.find(R"(" r="1" )"); at != std::string::npos; at = svg.find(R"(" r="1" )", at + 1))
        ++circles;
    EXPECT_EQ(circles, 2u) << svg;
}

TEST_F(BubbleDialog, TreeAndEllipsesUseTheCompleteRows)
{
    // The fourth row has a position but no size, and it is the only row with x = 5, so an edge
    // that touched it would be recognised by that coordinate.
    putRows(data, 1,
            {{"a", "0", "0", "1"}, {"a", "1", "0", "1"}, {"a", "0", "2", "1"}, {"a", "5", "5", "?"}, {"b", "3", "3", "1"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    TbubbleplotForm &f = run(1, 1, 4, 5);
    f.mstCheck->setChecked(true);
    const auto edges = objects(otype::Line);
    // A tree over n points has n - 1 edges: three for the four complete rows. It joins the rows of
    // both groups.
    ASSERT_EQ(edges.size(), 3u) << "a tree of the four complete rows";
    for (const grobject *e : edges)
        EXPECT_FALSE(e->x1 == 5 || e->x2 == 5) << "the row without a size is not in the tree";
    f.ellipseCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Ellipse).size(), 1u) << "group a has three complete rows, group b one";
}

} // namespace bubbleplot_test
