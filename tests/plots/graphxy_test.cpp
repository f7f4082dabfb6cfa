// The XY graph: column pairs, their checks, grouping by columns with its
// symbols and legend, the overlays and the van Krevelen curves.
#include "plots/graphxyUnit.h"
#include "../graph/drawnaxes.h"
#include "graph/graphUnit.h"
#include "plotdialogtest.h"
#include "plottest.h"

#include <QCheckBox>
#include <set>

namespace graphxy_test {

using namespace tabletest;
using plottest::palette;

namespace {
using XYGraph = plottest::PlotDialogTest<TgraphxyForm>;
constexpr double M = missingcode;
} // namespace

TEST(XYGraphValues, PairSymbolsRepeatAfterSixteen)
{
    EXPECT_EQ(pairsymbol(1), "Dot");
    EXPECT_EQ(pairsymbol(2), "Plus");
    // Pair numbers start at 1, so 16 is the last distinct symbol and 17 = 16 + 1 falls back to the
    // first.
    EXPECT_EQ(pairsymbol(16), "Fill diamond");
    EXPECT_EQ(pairsymbol(17), "Dot");
}

TEST(XYGraphValues, VanKrevelenCurves)
{
    // Hand computations from the curves' formulas.
    const std::vector<VanKrevelenCurve> curves = vankrevelencurves();
    ASSERT_EQ(curves.size(), 3u);
    const VanKrevelenCurve &III = curves[0], &II = curves[1], &I = curves[2];
    EXPECT_EQ(III.label, "III");
    ASSERT_EQ(III.x.size(), 51u);
    // The expected values of this curve agree with x = 20 + 2.8 i and y = 6 i - 0.12 i * i: i = 1
    // gives 22.8 and 5.88, the peak at i = 25 gives 75, and i = 30 gives 104 and 72, the point
    // that carries the label.
    EXPECT_DOUBLE_EQ(III.x[1], 22.8);
    EXPECT_NEAR(III.y[1], 5.88, 1e-12);
    EXPECT_DOUBLE_EQ(III.y[25], 75);
    EXPECT_DOUBLE_EQ(III.labelx, 154); // point 30 at x 104, 50 to the right
    EXPECT_NEAR(III.labely, 72, 1e-12);
    EXPECT_TRUE(III.labelfirst);
    ASSERT_EQ(II.x.size(), 41u);
    EXPECT_NEAR(II.x[40], 57.43825703020565, 1e-9); // h = 536, t = 286 / 70
    EXPECT_NEAR(II.y[40], 626.8, 1e-9);
    // The label stands 5 to the right of the curve's last point: 57.438 + 5 = 62.438.
    EXPECT_NEAR(II.labelx, 62.43825703020565, 1e-9);
    EXPECT_TRUE(II.labelfirst);
    EXPECT_NEAR(I.x[40], 31.661531043052673, 1e-9); // h = 922.5, t = 3.9375
    EXPECT_DOUBLE_EQ(I.y[40], 922.5);
    EXPECT_FALSE(I.labelfirst);
}

TEST(XYGraphValues, UnequalColumnGroupsAndRowAlignment)
{
    Tcolumns cols;
    cols.firstrow = 3;
    cols.numrows = 4;
    for (int nall : {3, 3, 4, 2})
        cols.columnlist.push_back(plottest::column(3, TarrayD(nall + 1, 1)));
    cols.numcolumns = 4;
    // Groups are numbered from 1. In twos the columns hold 3 and 3, then 4 and 2 values, so only
    // group 2 is unequal; in fours there is one group, reported as 1.
    EXPECT_EQ(unequalcolumngroups(cols, 2), std::vector<int>({2}));
    EXPECT_EQ(unequalcolumngroups(cols, 4), std::vector<int>({1}));

    // A column whose first cell is empty lines up with its own rows.
    const TarrayD v = valuesbyrow(cols, plottest::column(5, {0, 7, 8}));
    // Index 1 stands for row 3, the first row of the selection, so a column starting at row 5 puts
    // its first value at index 5 - 3 + 1 = 3, with missing codes before it.
    EXPECT_EQ(v, TarrayD({0, M, M, 7, 8}));
}

TEST_F(XYGraph, OnePairInTheRowsSymbolsAndColours)
{
    putRows(data, 1, {{"1", "10"}, {"2", "20"}, {"3", "?"}});
    // Columns 1 and 2 of the grid, addressed without col(), hold the row's colour and symbol; data
    // columns go through col(). Only row 2 has them set, so row 1 keeps the default dot.
    data.MainGrid.setCell(1, row(2), QStringLiteral("Red"));
    data.MainGrid.setCell(2, row(2), QStringLiteral("Square"));
    TgraphxyForm &f = run(1, 1, 2, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "XY graph");
    EXPECT_FALSE(f.columnCheck->isEnabled());
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->xlabeltext, "A");
    EXPECT_EQ(graph()->ylabeltext, "B");
    const auto dots = objects(otype::Dot), squares = objects(otype::Square);
    ASSERT_EQ(dots.size(), 1u) << "the row with a missing y is left out";
    ASSERT_EQ(squares.size(), 1u);
    EXPECT_EQ(squares[0]->x1, 2);
    EXPECT_EQ(squares[0]->y1, 20);
    EXPECT_EQ(squares[0]->Color, 0xFFFF0000u);
    // Row labels are added with "Labels" only: hidden ones are not kept.
    EXPECT_TRUE(objects(otype::Txt).empty());
    f.labelsCheck->setChecked(true);
    const auto labels = objects(otype::Txt);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_TRUE(labels[0]->visible);
    EXPECT_EQ(labels[0]->Color, 0xFF0000FFu);

    f.flipCheck->setChecked(true);
    EXPECT_TRUE(graph()->flipaxes);
    // Flipping exchanges the coordinates stored in the objects, (2, 20) to (20, 2), and does not
    // just set the axis flag, so code reading the objects must expect swapped values.
    EXPECT_EQ(objects(otype::Square)[0]->x1, 20);
    EXPECT_EQ(objects(otype::Square)[0]->y1, 2);
}

// Values far from zero, 1e6 + N(0, 1) against UTM northings: each axis of
// the drawn graph has at least two tick labels, no two alike (with 5 digits
// they all read "1E+06" and "5.5E+06").
TEST_F(XYGraph, TickLabelsFarFromZeroDiffer)
{
    putRows(data, 1, {{"999999.3", "5512340"}, {"1000001.2", "5512870"}, {"1000000.4", "5512655"},
                      {"999998.7", "5512402"}, {"1000000.9", "5512511"}});
    run(1, 1, 2, 5);
    graphtest::DrawnAxis x, y;
    graphtest::drawnaxes(graph(), x, y);
    for (const graphtest::DrawnAxis *axis : {&x, &y}) {
        EXPECT_GE(axis->labels.size(), 2u);
        // A set drops repeats, so equal sizes mean that no label occurs twice.
        EXPECT_EQ(std::set<std::string>(axis->labels.begin(), axis->labels.end()).size(), axis->labels.size());
    }
}

TEST_F(XYGraph, GroupByColumnsGivesEachPairASymbolColourAndLegendEntry)
{
    putRows(data, 1, {{"1", "2", "5", "6"}, {"2", "3", "6", "8"}});
    TgraphxyForm &f = run(1, 1, 4, 2);
    EXPECT_TRUE(f.columnCheck->isEnabled());
    EXPECT_FALSE(graph()->legend) << "the first plot is not grouped";
    f.columnCheck->setChecked(true);
    const TarrayCol colours = palette(2, 0);
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "C"}));
    // Legend colours count from 1 and the palette from 0, hence the shift by one.
    EXPECT_EQ(graph()->legendcolors[1], colours[0]);
    EXPECT_EQ(graph()->legendcolors[2], colours[1]);
    EXPECT_EQ(graph()->xlabeltext, "A") << "the titles stay from the first plot";
    // The second symbol, which pairsymbol names "Plus", is drawn as an object of type Cross.
    const auto dots = objects(otype::Dot), crosses = objects(otype::Cross);
    ASSERT_EQ(dots.size(), 2u);
    ASSERT_EQ(crosses.size(), 2u);
    EXPECT_EQ(dots[1]->Color, colours[0]);
    EXPECT_EQ(crosses[0]->Color, colours[1]);
    EXPECT_EQ(crosses[1]->x1, 6);
    EXPECT_EQ(crosses[1]->y1, 8);

    // Grouped by columns each pair has its own hull in its colour.
    putRows(data, 3, {{"3", "1", "9", "9"}});
    // The third row gives each pair three points off one line, enough for a hull with an area. f
    // still refers to the same form after this run, and the grouping chosen above stays in force.
    run(1, 1, 4, 3);
    f.convexCheck->setChecked(true);
    const auto hulls = objects(otype::Polygon);
    ASSERT_EQ(hulls.size(), 2u);
    EXPECT_EQ(hulls[0]->Color, colours[0]);
    EXPECT_EQ(hulls[1]->Color, colours[1]);
}

TEST_F(XYGraph, HullsEllipsesAndGroupLabelsFollowTheGroupColumn)
{
    putRows(data, 1, {{"a", "0", "0"}, {"a", "1", "0"}, {"a", "0", "1"}, {"b", "5", "5"}, {"b", "6", "5"}, {"b", "5", "7"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    data.MainGrid.setCell(1, row(4), QStringLiteral("Red"));
    TgraphxyForm &f = run(1, 1, 3, 6);
    f.convexCheck->setChecked(true);
    f.grouplabelsCheck->setChecked(true);
    f.mstCheck->setChecked(true);
    const auto hulls = objects(otype::Polygon);
    ASSERT_EQ(hulls.size(), 2u);
    EXPECT_EQ(hulls[1]->Color, 0xFFFF0000u) << "group b takes its first row's colour";
    const auto names = objects(otype::TxtCenter);
    ASSERT_EQ(names.size(), 2u);
    EXPECT_EQ(names[1]->text, "b");
    // The name stands at the mean of the group's points: x = (5 + 6 + 5) / 3.
    EXPECT_DOUBLE_EQ(names[1]->x1, 16.0 / 3);
    // Six points joined by one tree need 6 - 1 = 5 lines; a tree for each group would give 2 + 2 =
    // 4, so the groups play no part here.
    EXPECT_EQ(objects(otype::Line).size(), 5u) << "a tree over six points";
    f.ellipseCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Ellipse).size(), 2u);
}

TEST_F(XYGraph, LineSilhouetteLogAndAverage)
{
    putRows(data, 1, {{"1", "10"}, {"2", "1000"}, {"3", "100"}});
    TgraphxyForm &f = run(1, 1, 2, 3);
    f.pointsCheck->setChecked(false);
    f.lineCheck->setChecked(true);
    f.silhouetteCheck->setChecked(true);
    f.logCheck->setChecked(true);
    const auto line = objects(otype::Polyline);
    ASSERT_EQ(line.size(), 1u);
    // The logarithm to base 10 is taken before the line is built: 10, 1000, 100 become 1, 3, 2.
    EXPECT_EQ(*line[0]->pointlisty, std::vector<double>({1, 3, 2}));
    EXPECT_EQ(objects(otype::Polygon).size(), 1u);
    EXPECT_TRUE(objects(otype::Dot).empty());
    f.avgCheck->setChecked(true);
    const std::vector<double> averaged = *objects(otype::Polyline)[0]->pointlisty;
    // The averages agree with a window of three that repeats the end value where a neighbour is
    // lacking: (1 + 1 + 3) / 3, (1 + 3 + 2) / 3 and (3 + 2 + 2) / 3. They are taken over the
    // logarithms, not the raw values.
    EXPECT_DOUBLE_EQ(averaged[0], 5.0 / 3);
    EXPECT_DOUBLE_EQ(averaged[1], 2);
    EXPECT_DOUBLE_EQ(averaged[2], 7.0 / 3);
}

TEST_F(XYGraph, PairsLineUpByRowWhenAColumnStartsLower)
{
    // Both columns span three rows, B's from row 2: only rows 2 and 3 have
    // both coordinates.
    putRows(data, 1, {{"1", ""}, {"2", "20"}, {"3", "30"}, {"", "40"}});
    run(1, 1, 2, 4);
    const auto dots = objects(otype::Dot);
    // Equal spans pass the check on the number of points, so the pairing must go by row: by
    // position it would give three points, (1, 20), (2, 30) and (3, 40).
    ASSERT_EQ(dots.size(), 2u);
    EXPECT_EQ(dots[0]->x1, 2);
    EXPECT_EQ(dots[0]->y1, 20);
    EXPECT_EQ(dots[1]->x1, 3);
    EXPECT_EQ(dots[1]->y1, 30);
}

TEST_F(XYGraph, VanKrevelenStartsTheViewportAtTheOrigin)
{
    putRows(data, 1, {{"50", "60"}, {"70", "90"}});
    TgraphxyForm &f = run(1, 1, 2, 2);
    f.vankrevelenCheck->setChecked(true);
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->yscalestart, 0);
    const auto curves = objects(otype::Polyline);
    ASSERT_EQ(curves.size(), 3u);
    EXPECT_EQ(curves[0]->Color, 0xFFFF0000u);
    EXPECT_EQ(curves[0]->pointlistx->size(), 50u);
    const auto labels = objects(otype::Txt);
    ASSERT_EQ(labels.size(), 3u) << "three curve labels; the row labels are hidden and not kept";
    EXPECT_EQ(labels[0]->text, "III");
    EXPECT_TRUE(labels[0]->visible);
    // "I" follows its curve: after the second curve's label and the third curve.
    EXPECT_EQ(graph()->grobjects[5].text, "I");
}

TEST_F(XYGraph, RefusedSelections)
{
    struct Case {
        int columns;
        const char *message;
    };
    // Column 4 ends after row 1 while column 3 runs over three rows, so the second pair is
    // unequal; a selection of three columns is refused for its odd count.
    putRows(data, 1, {{"1", "2", "3", "4"}, {"2", "3", "4", ""}, {"3", "4", "5", ""}});
    const Case cases[] = {{3, "Even number of columns required"}, {4, "Unequal number of points in x/y columns"}};
    for (const Case &c : cases) {
        testsupport::modal().clear();
        TgraphxyForm &f = run(1, 1, c.columns, 3);
        EXPECT_FALSE(f.isVisible());
        EXPECT_EQ(messages(), QStringList({c.message}));
    }
    // A missing cell inside equal spans is no error.
    testsupport::modal().clear();
    put(data, 4, 2, "?");
    put(data, 4, 3, "1");
    EXPECT_TRUE(run(1, 1, 4, 3).isVisible());
    EXPECT_TRUE(messages().isEmpty());
}

} // namespace graphxy_test
