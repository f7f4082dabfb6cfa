// The bar chart and box plot dialog: means and whiskers, quartiles by both
// methods, reproducible jitter that keeps each row's symbol and colour,
// violins, positions from the first row, and columns without values.
#include "numlib/random.h"
#include "plots/boxplotUnit.h"
#include "graph/graphUnit.h"
#include "../graph/drawnaxes.h"
#include "plotdialogtest.h"
#include "plottest.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QSlider>
#include <cmath>

namespace boxplot_test {

using namespace tabletest;

namespace {
using BoxPlotDialog = plottest::PlotDialogTest<TboxplotForm>;
// Stands for a cell without a value. The arrays here leave element 0 unused, so a leading 0 in an
// expected array is a filler and the data begin at element 1.
constexpr double NA = missingcode;

// The first draws of the run-time generator seeded with 100 (x := 134775813 x
// + 1 modulo 2^32, over 2^32), worked out by hand.
constexpr double u1 = 0.13799392920918763, u2 = 0.9982327097095549, u3 = 0.014298257185146213;

// An object's two corners may come in either order, so the smaller coordinate is sought. With
// vertical false the x coordinates are compared, and high minus low is then the width of an
// upright bar.
double low(const grobject *o, bool vertical) { return vertical ? std::min(o->y1, o->y2) : std::min(o->x1, o->x2); }
double high(const grobject *o, bool vertical) { return vertical ? std::max(o->y1, o->y2) : std::max(o->x1, o->x2); }
} // namespace

TEST(BoxPlotValues, OptionsByPlotType)
{
    struct Case {
        BoxPlotType type;
        bool whiskers, box, jitter;
    };
    // Whiskers go with the two types that show means, the box with the three types that have one
    // in their name, and jitter likewise. A plain violin uses none of the three.
    const Case cases[] = {
        {BoxPlotType::Bar, true, false, false},     {BoxPlotType::Box, false, true, false},
        {BoxPlotType::MeanWhisker, true, false, false}, {BoxPlotType::Jitter, false, false, true},
        {BoxPlotType::BoxJitter, false, true, true}, {BoxPlotType::Violin, false, false, false},
        {BoxPlotType::ViolinBox, false, true, false},
    };
    for (const Case &c : cases) {
        const BoxPlotOptions o = boxplotoptions(c.type);
        EXPECT_EQ(o.whiskers, c.whiskers) << int(c.type);
        EXPECT_EQ(o.box, c.box) << int(c.type);
        EXPECT_EQ(o.jitter, c.jitter) << int(c.type);
    }
}

TEST(BoxPlotValues, ColumnsMeansAndJitter)
{
    // Four rows: 10, 3, missing and 5. Without positions the missing row is dropped, the other
    // three stay in order, and the column stands at the number passed in, 2.
    const Tcolumn column = plottest::column(0, {0, 10, 3, NA, 5});
    EXPECT_EQ(boxcolumn(column, 2, false).values, TarrayD({0, 10, 3, 5}));
    EXPECT_EQ(boxcolumn(column, 2, false).position, 2);
    // With positions, the first row's 10 becomes the place on the axis and leaves the values, so
    // it cannot enter a mean or a quartile.
    const BoxColumn positioned = boxcolumn(column, 2, true);
    EXPECT_EQ(positioned.values, TarrayD({0, 3, 5}));
    EXPECT_EQ(positioned.position, 10);
    // A missing first row gives a missing position. It does not fall back on the column number 1.
    EXPECT_EQ(boxcolumn(plottest::column(0, {0, NA}), 1, true).position, NA);

    // R: mean, sd(v) and sd(v) / sqrt(8).
    const TarrayD v{0, 2.5, 3.1, 4.7, 4.9, 5.0, 6.2, 8.8, 9.4};
    // The results are whisker lengths, not end points, and true widens both by 1.96. The filler 0
    // is not counted: the eight values add up to 44.6, and 44.6 / 8 = 5.575.
    const MeanWhiskers one = meanwhiskers(v, false), wide = meanwhiskers(v, true);
    EXPECT_NEAR(one.mean, 5.575, 1e-12);
    EXPECT_NEAR(one.stdev, 2.465620756379, 1e-11);
    EXPECT_NEAR(one.stderror, 0.871728578335, 1e-11);
    EXPECT_NEAR(wide.stdev, 1.96 * 2.465620756379, 1e-11);
    EXPECT_NEAR(wide.stderror, 1.96 * 0.871728578335, 1e-11);

    RuntimeRandom generator;
    // The fixed seed makes the draws known. Each point takes one draw, in row order: at position 2
    // with width 0.5 and 40 % jitter, the first lies at 2 + 0.5 x (0.138 - 0.5) x 0.4, about
    // 1.9276, and none can be further than 0.1 from 2.
    generator.seed(100);
    const TarrayD jx = jitterpositions(generator, 3, 2, 0.5, 40);
    EXPECT_DOUBLE_EQ(jx[1], 2 + 0.5 * (u1 - 0.5) * 0.4);
    EXPECT_DOUBLE_EQ(jx[2], 2 + 0.5 * (u2 - 0.5) * 0.4);
    EXPECT_DOUBLE_EQ(jx[3], 2 + 0.5 * (u3 - 0.5) * 0.4);
}

TEST(BoxPlotValues, ViolinOutline)
{
    std::vector<double> xs, ys;
    // Three equal values. The outline is left empty instead of being drawn with no height, and
    // callers must expect that.
    violinoutline({0, 5, 5, 5}, 1, 1, false, xs, ys);
    EXPECT_TRUE(xs.empty()) << "no spread, no violin";

    violinoutline({0, 1, 2, 2, 3, 7}, 3, 0.5, false, xs, ys);
    // 200 points for each side. Unlike the data arrays, these vectors start at element 0.
    ASSERT_EQ(xs.size(), 400u);
    // Up the right side from the smallest to the largest value, down the left.
    EXPECT_DOUBLE_EQ(ys[0], 1);
    EXPECT_DOUBLE_EQ(ys[199], 7);
    EXPECT_DOUBLE_EQ(ys[200], 7);
    EXPECT_DOUBLE_EQ(ys[399], 1);
    double widest = 0;
    for (size_t i = 0; i < 200; ++i) {
        // Point i on the right and point 399 - i on the left share a height, so their distances
        // from the centre line at 3 must match.
        EXPECT_DOUBLE_EQ(xs[i] - 3, 3 - xs[399 - i]);
        widest = std::max(widest, xs[i] - 3);
    }
    // For a width of 0.5 the outline reaches 0.2 to either side, from 2.8 to 3.2 at its widest.
    EXPECT_NEAR(widest, 0.2, 1e-12);

    std::vector<double> fx, fy;
    // Flipping swaps the two coordinate lists and leaves the order of the points alone.
    violinoutline({0, 1, 2, 2, 3, 7}, 3, 0.5, true, fx, fy);
    EXPECT_EQ(fx, ys);
    EXPECT_EQ(fy, xs);
}

TEST_F(BoxPlotDialog, BarsWithBothWhiskers)
{
    // Column A fills all eight selected rows and column B only two. The empty cells below B's
    // values must not keep it from getting a bar.
    putColumn(data, 1, 1, {"2.5", "3.1", "4.7", "4.9", "5.0", "6.2", "8.8", "9.4"});
    putColumn(data, 2, 1, {"1", "2"});
    TboxplotForm &f = run(1, 1, 2, 8);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Box plot");
    EXPECT_EQ(graph()->xlabelstringlist, QStringList({"A", "B"}));
    // With K columns the category axis runs from 0 to K + 1, here 0 to 3, which leaves room beside
    // the outer bars.
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 3);
    const TarrayCol colours = plottest::palette(2, 1);
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_EQ(bars[0]->Color, colours[0]);
    EXPECT_DOUBLE_EQ(bars[0]->y2, 5.575);
    EXPECT_DOUBLE_EQ(high(bars[0], false) - low(bars[0], false), 0.5);
    // Each whisker takes three lines, so two columns with one kind of whisker give 6, and adding
    // the standard deviation gives 12.
    EXPECT_EQ(objects(otype::Line).size(), 6u) << "standard error whiskers only";

    f.stdevCheck->setChecked(true);
    f.conf95Radio->setChecked(true);
    const auto lines = objects(otype::Line);
    ASSERT_EQ(lines.size(), 12u);
    EXPECT_NEAR(lines[0]->y1, 5.575 + 1.96 * 2.465620756379, 1e-11) << "the standard deviation's cap";
    EXPECT_NEAR(lines[4]->y1, 5.575 - 1.96 * 0.871728578335, 1e-11) << "the standard error's lower cap";

    f.widthTrack->setValue(200);
    EXPECT_EQ(f.widthLabel->text(), "Width: 200 %");
    // The bar was 0.5 wide before. At 200 % it is 1 wide, from 0.5 to 1.5 around category 1. The
    // objects are fetched again because the option changes the drawing.
    EXPECT_DOUBLE_EQ(low(objects(otype::Rec)[0], false), 0.5);
    EXPECT_DOUBLE_EQ(high(objects(otype::Rec)[0], false), 1.5);

    f.typeComboBox->setCurrentText("Mean and whisker");
    EXPECT_TRUE(objects(otype::Rec).empty());
    // The means are now dots instead of bars, one for each column.
    EXPECT_EQ(objects(otype::Dot).size(), 2u);
    f.flipCheck->setChecked(true);
    // Flipped, the mean is read along x, and the range 0 to K + 1 moves to the y axis with the
    // categories.
    EXPECT_DOUBLE_EQ(objects(otype::Dot)[0]->x1, 5.575);
    EXPECT_EQ(graph()->yscaleend, 3) << "the category axis is the vertical one";
}

// Data from -2.64 to just above 0 in units of 1e-5, 1e-9 and 1e-12, quarter
// units near 1e6 and a constant column at -1e8, upright and flipped: every
// value label reads as its tick's value and no two alike (they read "0.0"
// six times, "999998.3" for 999998.25, "-1.050000E+008").
TEST_F(BoxPlotDialog, AxisLabelsShowTheirTicks)
{
    std::vector<std::vector<double>> columns = plottest::smallunitcolumns();
    columns.push_back({999997.9, 999998.25, 999998.4, 999998.6});
    columns.push_back({-1.05e8, -1.05e8, -1.05e8});
    for (int c = 1; c <= static_cast<int>(columns.size()); ++c) {
        // The vector counts from 0 while the grid's columns count from 1.
        const std::vector<double> &values = columns[c - 1];
        putNumbers(data, c, 1, values);
        TboxplotForm &f = run(c, 1, c, static_cast<int>(values.size()));
        ASSERT_TRUE(f.isVisible());
        for (const bool flip : {false, true}) {
            f.flipCheck->setChecked(flip);
            // The text names the column by its first value, and the direction, so that a failure
            // in this double loop can be traced.
            graphtest::expectaxesshowticks(graph(), QString::number(values[0]).toStdString() + (flip ? " flipped" : ""));
        }
        // Back to upright, so that the next column is plotted that way first.
        f.flipCheck->setChecked(false);
    }
}

// Columns from -1e308 to 1e308 span more than any axis holds: refused with
// the reason, where the window showed a graph of overflowed bars.
TEST_F(BoxPlotDialog, ValuesTooFarApartAreRefused)
{
    // Each value is a valid double, but the span of 2e308 is beyond the largest one, about
    // 1.8e308. The check therefore has to look at the range and not just at single values.
    putColumn(data, 1, 1, {"1e308", "5", "1e308"});
    putColumn(data, 2, 1, {"-1e308", "2", "-1e308"});
    TboxplotForm &f = run(1, 1, 2, 3);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Values too far apart to plot"}));
    EXPECT_EQ(graph(), nullptr);
}

TEST_F(BoxPlotDialog, QuartilesByBothMethods)
{
    // The rows are deliberately out of order. Quartiles need the sorted values, 1 2 3 4 7 9.
    putColumn(data, 1, 1, {"7", "1", "4", "2", "9", "3"});
    putColumn(data, 2, 1, {"1", "2", "3", "4"});
    TboxplotForm &f = run(1, 1, 2, 6);
    f.typeComboBox->setCurrentText("Box plot");
    struct Quartiles {
        double q1, median, q3;
    };
    auto quartiles = [&](int k) {
        const auto boxes = objects(otype::Rec);
        const auto lines = objects(otype::Line);
        return Quartiles{boxes[k]->y1, lines[5 * k + 2]->y1, boxes[k]->y2};
    };
    // Interpolation: R's quantile(v, type = 6).
    EXPECT_DOUBLE_EQ(quartiles(0).q1, 1.75);
    // The ranks are p x (n + 1). For n = 6 the upper quartile has rank 5.25, a quarter of the way
    // from the fifth value, 7, to the sixth, 9: 7.5. For n = 4 the lower quartile has rank 1.25,
    // which gives 1.25.
    EXPECT_DOUBLE_EQ(quartiles(0).median, 3.5);
    EXPECT_DOUBLE_EQ(quartiles(0).q3, 7.5);
    EXPECT_DOUBLE_EQ(quartiles(1).q1, 1.25);
    EXPECT_DOUBLE_EQ(quartiles(1).q3, 3.75);
    // Rounding: ranks 1.75, 3.5, 5.25 give 2, 4, 5 of 1 2 3 4 7 9; ranks
    // 1.25, 2.5, 3.75 give 1, 2, 4 of 1 2 3 4.
    f.roundingButton->setChecked(true);
    EXPECT_EQ(quartiles(0).q1, 2);
    EXPECT_EQ(quartiles(0).median, 4);
    EXPECT_EQ(quartiles(0).q3, 7);
    EXPECT_EQ(quartiles(1).q1, 1);
    // A rank halfway between two goes to the even one: 2.5 takes the second value here, while 3.5
    // took the fourth in the first column.
    EXPECT_EQ(quartiles(1).median, 2);
    EXPECT_EQ(quartiles(1).q3, 4);

    // The controls follow the plot type: a box plot without points has quartiles to choose and no
    // jitter to set.
    EXPECT_TRUE(f.quartileGroup->isEnabled());
    EXPECT_FALSE(f.GroupBox1->isEnabled());
    EXPECT_FALSE(f.jitterTrack->isEnabled());
    f.notchCheck->setChecked(true);
    // Notched boxes are polygons, one for each column, not rectangles.
    EXPECT_EQ(objects(otype::Polygon).size(), 2u);
}

TEST_F(BoxPlotDialog, JitterKeepsEachRowsSymbolAndColourAndRepeats)
{
    putColumn(data, 1, 1, {"3", "1", "2"});
    // Grid columns 1 and 2 hold a row's colour and symbol. The third row is given neither, so just
    // one square and one diamond are expected.
    data.MainGrid.setCell(1, row(1), QStringLiteral("Red"));
    data.MainGrid.setCell(2, row(1), QStringLiteral("Square"));
    data.MainGrid.setCell(1, row(2), QStringLiteral("Lime"));
    data.MainGrid.setCell(2, row(2), QStringLiteral("Diamond"));
    TboxplotForm &f = run(1, 1, 1, 3);
    f.typeComboBox->setCurrentText("Box and jitter");
    f.jitterTrack->setValue(50);
    EXPECT_EQ(f.jitterLabel->text(), "Jitter: 50 %");
    // The box sorts its values; the points stay with their rows.
    const auto squares = objects(otype::Square), diamonds = objects(otype::Diamond);
    ASSERT_EQ(squares.size(), 1u);
    ASSERT_EQ(diamonds.size(), 1u);
    // The square belongs to row 1 with the value 3, although 3 sorts last. Sorting in place for
    // the quartiles would pair it with another value.
    EXPECT_EQ(squares[0]->y1, 3);
    EXPECT_EQ(squares[0]->Color, 0xFFFF0000u);
    // At 50 % the points spread over 0.5 around the category, so row 1 lies at 1 - 0.362 x 0.5 =
    // 0.819. Row 2 uses the second draw.
    EXPECT_DOUBLE_EQ(squares[0]->x1, 1 + (u1 - 0.5) * 0.5);
    EXPECT_EQ(diamonds[0]->y1, 1);
    EXPECT_EQ(diamonds[0]->Color, 0xFF00FF00u);
    EXPECT_DOUBLE_EQ(diamonds[0]->x1, 1 + (u2 - 0.5) * 0.5);

    // Other options leave the points where they were.
    f.notchCheck->setChecked(true);
    f.outlierCheck->setChecked(true);
    EXPECT_DOUBLE_EQ(objects(otype::Square)[0]->x1, 1 + (u1 - 0.5) * 0.5);
    f.jitterTrack->setValue(100);
    // The same first draw with twice the spread gives 0.638. Replots must start again from the
    // same seed, or the points would jump at every change of an option.
    EXPECT_DOUBLE_EQ(objects(otype::Square)[0]->x1, 1 + (u1 - 0.5));
}

TEST_F(BoxPlotDialog, GroupsWithoutValuesKeepTheirLabels)
{
    putRows(data, 1, {{"a", "1"}, {"b", "?"}, {"c", "5"}, {"a", "2"}, {"b", "?"}, {"c", "7"}});
    // This heading makes column A the group column, so column B is split into a, b and c. Group b
    // has two rows and no value.
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    TboxplotForm &f = run(1, 1, 2, 6);
    EXPECT_EQ(graph()->xlabelstringlist, QStringList({"a", "b", "c"}));
    EXPECT_EQ(graph()->M, 3);
    // Group b has no bar but still takes up place 2. Closing the gap would put c's bar under b's
    // label.
    EXPECT_EQ(objects(otype::Rec).size(), 2u);
    EXPECT_DOUBLE_EQ(objects(otype::Rec)[1]->x1, 2.75) << "group c stands at 3";
    for (const char *type : {"Box plot", "Jitter plot", "Violin and box"}) {
        f.typeComboBox->setCurrentText(type);
        EXPECT_EQ(graph()->M, 3) << type;
    }
    // Split groups are not the table's rows: their points are black dots.
    f.typeComboBox->setCurrentText("Jitter plot");
    const auto dots = objects(otype::Dot);
    // The dots run group by group: 1 and 2 for a, then 5 and 7 for c, so the third is c's first
    // value.
    ASSERT_EQ(dots.size(), 4u);
    EXPECT_EQ(dots[0]->Color, colors::Black);
    EXPECT_EQ(dots[2]->y1, 5);
    EXPECT_TRUE(messages().isEmpty());
}

TEST_F(BoxPlotDialog, PositionsFromTheFirstRow)
{
    // The first row holds the positions 10, 20 and 40. Column B has nothing below its position.
    putRows(data, 1, {{"10", "20", "40"}, {"1", "", "5"}, {"3", "", "7"}});
    TboxplotForm &f = run(1, 1, 3, 3);
    f.xposCheck->setChecked(true);
    EXPECT_EQ(graph()->xlabelpos, TarrayD({0, 10, 20, 40}));
    EXPECT_EQ(graph()->M, 3) << "B has only its position and keeps its label";
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 2u);
    EXPECT_DOUBLE_EQ(bars[0]->y2, 2) << "the position is no value";
    // The bar is 0.5 wide around position 40, so its left edge is at 39.75.
    EXPECT_DOUBLE_EQ(bars[1]->x1, 39.75);
    EXPECT_GT(graph()->xscaleend, 40) << "the axis is not fixed to 0 .. K + 1";
    // The standard error counts the values without the position row.
    const auto caps = objects(otype::Line);
    // Column A has the values 1 and 3: standard deviation and root of n are both the square root
    // of 2, the standard error is 1 and the cap is at 3. Counting the position row as well would
    // divide by the root of 3.
    EXPECT_NEAR(caps[0]->y1, 2 + std::sqrt(2.0) / std::sqrt(2.0), 1e-12);

    // Jittered, the position row is not drawn.
    f.typeComboBox->setCurrentText("Jitter plot");
    // Two values each in A and C. Drawing the position row too would give seven dots.
    EXPECT_EQ(objects(otype::Dot).size(), 4u);
}

TEST_F(BoxPlotDialog, ViolinsAndTheirBoxes)
{
    putColumn(data, 1, 1, {"1", "2", "2", "3", "7"});
    putColumn(data, 2, 1, {"4", "4", "4"});
    TboxplotForm &f = run(1, 1, 2, 5);
    f.typeComboBox->setCurrentText("Violin plot");
    EXPECT_TRUE(graph()->filledpoly);
    const auto violins = objects(otype::Polygon);
    ASSERT_EQ(violins.size(), 1u) << "no violin for the column without spread";
    EXPECT_EQ(violins[0]->pointlistx->size(), 400u);
    EXPECT_EQ(violins[0]->tag, 2);
    EXPECT_EQ(violins[0]->fillColor, 0u);
    f.typeComboBox->setCurrentText("Violin and box");
    const auto boxes = objects(otype::Rec);
    // The column of equal values has no violin but still gets its box.
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_NEAR(high(boxes[0], false) - low(boxes[0], false), 0.1, 1e-12) << "a narrow box";
}

} // namespace boxplot_test
