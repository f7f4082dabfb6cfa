// The ternary plot: the transform, the gridded map of a fourth column and
// the density map against independent values, and the dialog's drawing,
// messages and kept maps.
#include "plotdialogtest.h"
#include "plots/ternaryUnit.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <cmath>

namespace ternary_test {

using namespace tabletest;

namespace {

constexpr double M = missingcode;
// Height of the triangle with side 1, whose corners are a at (0.5, h), b at (0, 0) and c at (1,
// 0). The h in the formula above DensityOfThePoints is a kernel width, not this 0.866.
const double h = std::sqrt(3.0) / 2;

// Rows of four columns a, b, c, w.
TarrayDD rows4(std::initializer_list<std::array<double, 4>> rows)
{
    // Rows and columns count from 1, so each dimension is one larger than the data. Row 0 and
    // column 0 are never filled here, and data.rows() - 1 gives back the number of rows.
    TarrayDD data(static_cast<int>(rows.size()) + 1, 5);
    int r = 1;
    for (const auto &row : rows) {
        for (int j = 0; j < 4; ++j)
            data[r][j + 1] = row[j];
        ++r;
    }
    return data;
}

// An expected map value at grid row p (1 to 69, from the top down) and grid column q (1 to 80,
// from left to right).
struct GridValue {
    int p, q;
    double value;
};

} // namespace

TEST(TernaryMaps, TransformPlacesTheCornersAndTheCentre)
{
    struct Case {
        double a, b, c, x, y;
    };
    // The expected points follow x = (c + a / 2) / (a + b + c) and y = h a / (a + b + c). For 60,
    // 20, 20 that is x = (20 + 30) / 100 = 0.5 and y = 0.6 h. Three times 1e308 overflows if
    // summed as it stands, so those cases fail with a plain a + b + c.
    const Case cases[] = {
        {1, 0, 0, 0.5, h}, {0, 1, 0, 0, 0}, {0, 0, 1, 1, 0}, {1, 1, 1, 0.5, h / 3}, {2, 2, 0, 0.25, h / 2},
        {60, 20, 20, 0.5, 0.6 * h}, // proportions, not values
        {1e308, 1e308, 1e308, 0.5, h / 3}, {1e-320, 1e-320, 1e-320, 0.5, h / 3}, // sums beyond the doubles' range
        {6e307, 2e307, 2e307, 0.5, 0.6 * h},
    };
    for (const Case &c : cases) {
        double x, y;
        ternarypoint(c.a, c.b, c.c, x, y);
        EXPECT_NEAR(x, c.x, 1e-15) << c.a << " " << c.b << " " << c.c;
        EXPECT_NEAR(y, c.y, 1e-15) << c.a << " " << c.b << " " << c.c;
    }
    // Rows without all three components, with a negative one (whose point
    // would lie outside the triangle) and rows summing to 0 get no point.
    const TarrayDD data = rows4({{1, 1, 1, 0}, {1, M, 1, 0}, {1, -1, 0, 0}, {0, 0, 0, 0}, {2, -1, 1, 0}});
    TarrayD x, y;
    ternarypoints(data, 5, x, y);
    EXPECT_DOUBLE_EQ(x[1], 0.5);
    for (int r = 2; r <= 5; ++r) {
        EXPECT_EQ(x[r], M) << r;
        EXPECT_EQ(y[r], M) << r;
    }
    // A row of zeros has no point either, yet its gap is None: allzerorow reports it instead.
    EXPECT_EQ(ternarygap(data, 2), TernaryGap::Missing);
    EXPECT_EQ(ternarygap(data, 5), TernaryGap::Negative);
    EXPECT_EQ(ternarygap(data, 4), TernaryGap::None);
    // The result is the number of the row found, or 0 for none. With a count of 3 the zeros in row
    // 4 are out of reach, and row 3 (1, -1, 0) does not count although its sum is 0.
    EXPECT_EQ(allzerorow(data, 4), 4);
    EXPECT_EQ(allzerorow(data, 3), 0);
}

TEST(TernaryMaps, GridCellsSpanTheTrianglesRectangle)
{
    // 80 x 0.866 = 69.28, cut to 69 rows, which keeps the cells about square over a rectangle 1
    // wide and h high.
    EXPECT_EQ(ternarygridrows, static_cast<int>(80 * std::sqrt(3.0) / 2));
    EXPECT_DOUBLE_EQ(ternarygridx(1), 0);
    EXPECT_DOUBLE_EQ(ternarygridx(80), 1);
    // Row 1 is the top of the triangle and row 69 its base, so y falls as the row number grows.
    // Neighbouring rows lie h / 68 apart, neighbouring columns 1 / 79.
    EXPECT_DOUBLE_EQ(ternarygridy(1), h);
    EXPECT_DOUBLE_EQ(ternarygridy(69), 0);
}

// Three points with values 1, 2, 3: the side conditions leave only the
// plane through them, z = 2 + 2.5 x - (1.5 / (0.4 h)) y here. Values from
// scipy's RBFInterpolator (kernel "linear", degree 1), clamped to [1, 3].
TEST(TernaryMaps, ThreePointsGiveTheirPlaneClamped)
{
    // The rows become the points (0.5, 0.6 h), (0.3, 0.2 h) and (0.7, 0.2 h). Putting the first
    // into the plane gives 2 + 1.25 - 2.25 = 1, its own value.
    const TernaryMap map = ternarygridmap(rows4({{60, 20, 20, 1}, {20, 60, 20, 2}, {20, 20, 60, 3}}), 3);
    ASSERT_EQ(map.status, TernaryMap::Ok);
    EXPECT_EQ(map.points, 3);
    EXPECT_EQ(map.zmin, 1);
    EXPECT_EQ(map.zmax, 3);
    const GridValue expected[] = {
        {35, 40, 1.3591772151898733}, {50, 30, 1.869927401340283}, {45, 41, 1.9422933730454204},
        {69, 1, 1.9999999999999998},  {60, 55, 3.0},               // the plane gives 3.21
        {69, 80, 3.0},                                              // 4.5
        {1, 1, 1.0},                                                // above the triangle: 0
    };
    for (const GridValue &g : expected)
        EXPECT_NEAR(map.grid[g.p][g.q], g.value, 1e-12) << g.p << "," << g.q;
    // Column 40 is x = 39 / 79 and row 35 is y = h / 2, so the plane gives 2 + 1.2342 - 1.875 =
    // 1.3592. That is inside 1 to 3, so clamping does not touch this cell.
    const double plane = 2 + 2.5 * ternarygridx(40) - 1.5 / (0.4 * h) * ternarygridy(35);
    EXPECT_NEAR(map.grid[35][40], plane, 1e-12);
}

TEST(TernaryMaps, SplineThroughFivePointsMatchesScipy)
{
    const TernaryMap map = ternarygridmap(
        rows4({{60, 20, 20, 1.5}, {20, 60, 20, 4}, {20, 20, 60, 2}, {40, 40, 20, 7}, {10, 30, 60, 3}}), 5);
    ASSERT_EQ(map.status, TernaryMap::Ok);
    // scipy.interpolate.RBFInterpolator(points, z, kernel="linear", degree=1).
    const GridValue expected[] = {{35, 40, 3.4391353703402165}, {50, 30, 5.275301258493385},
                                  {60, 55, 2.5004728025216143}, {55, 45, 3.6679284191908152},
                                  {20, 40, 1.5} /* 1.258 clamped */, {66, 10, 6.01995416399456}};
    // With more than three points the surface is no longer a plane, so the reference values take
    // the place of a formula. The clamp here is to 1.5 and 7, the lowest and highest of the five
    // values.
    for (const GridValue &g : expected)
        EXPECT_NEAR(map.grid[g.p][g.q], g.value, 1e-10) << g.p << "," << g.q;
}

TEST(TernaryMaps, CoincidentRowsCountAsOnePointWithTheirMeanValue)
{
    // Rows 1 and 4 are one point (the proportions are equal) with value 2.
    const TernaryMap merged = ternarygridmap(
        rows4({{60, 20, 20, 1}, {20, 60, 20, 2}, {20, 20, 60, 3}, {3, 1, 1, 3}}), 4);
    ASSERT_EQ(merged.status, TernaryMap::Ok);
    EXPECT_EQ(merged.points, 3);
    // The plane through (0.5, 0.6 h, 2), (0.3, 0.2 h, 2), (0.7, 0.2 h, 3).
    const double x = ternarygridx(40), y = ternarygridy(35);
    // Along y = 0.2 h the value rises by 1 over 0.4, so cx = 2.5. Halfway there it is 2.5, and it
    // falls to 2 at 0.6 h, so cy = -0.5 / (0.4 h). That makes c0 = 2 - 0.75 + 0.25 = 1.5.
    const double cx = 2.5, cy = -0.5 / (0.4 * h), c0 = 2 - 0.75 - cy * 0.2 * h;
    EXPECT_NEAR(merged.grid[35][40], c0 + cx * x + cy * y, 1e-12);
    // The merged point has the mean value 2, but the range is taken from the rows before merging,
    // so the 1 of row 1 still sets zmin.
    EXPECT_EQ(merged.zmin, 1) << "the range is that of the rows";

    // Equal proportions of other totals can come out of the transform a
    // rounding error apart: still one point. A point 1e-7 away is another.
    EXPECT_EQ(ternarygridmap(rows4({{60, 20, 20, 1}, {20, 60, 20, 2}, {7, 2, 1, 3}, {0.7, 0.2, 0.1, 4}}), 4).points,
              3);
    // This bounds the merging distance from above: the changed component moves the point by less
    // than 3e-8 in the plane, and it must still count as a fourth one.
    EXPECT_EQ(ternarygridmap(rows4({{60, 20, 20, 1}, {20, 60, 20, 2}, {7, 2, 1, 3}, {0.7000001, 0.2, 0.1, 4}}), 4)
                  .points,
              4);

    // However many rows, two distinct points are too few; so are three
    // identical rows.
    EXPECT_EQ(ternarygridmap(rows4({{1, 0, 0, 1}, {0, 1, 0, 2}, {2, 0, 0, 3}, {0, 5, 0, 4}}), 4).status,
              TernaryMap::TooFewPoints);
    EXPECT_EQ(ternarygridmap(rows4({{1, 1, 1, 1}, {1, 1, 1, 2}, {1, 1, 1, 3}}), 3).status, TernaryMap::TooFewPoints);
    // Rows without a fourth value take no part.
    EXPECT_EQ(ternarygridmap(rows4({{1, 0, 0, 1}, {0, 1, 0, 2}, {0, 0, 1, M}}), 3).status,
              TernaryMap::TooFewPoints);
}

TEST(TernaryMaps, PointsOnOneLineMakeTheSystemSingular)
{
    // On the left edge, on a line through the centre, and on a mixing line
    // of two compositions.
    const TarrayDD lines[] = {
        rows4({{1, 0, 0, 1}, {0, 1, 0, 2}, {1, 1, 0, 3}}),
        rows4({{1, 1, 1, 1}, {2, 1, 1, 2}, {3, 1, 1, 3}, {7, 1, 1, 5}}),
        rows4({{0.7, 0.2, 0.1, 1}, {0.1, 0.3, 0.6, 2}, {0.4, 0.25, 0.35, 3}, {0.55, 0.225, 0.225, 4}}),
    };
    // Points on one line leave the tilt across that line undetermined, whatever their number. In
    // the last set row 3 is half of row 1 and half of row 2, and row 4 three quarters and one
    // quarter. Such points may be off the line by a rounding error, and the result must still be
    // Singular.
    for (const TarrayDD &data : lines)
        EXPECT_EQ(ternarygridmap(data, data.rows() - 1).status, TernaryMap::Singular) << data.rows() - 1;
    TarrayDD grid;
    // The vectors count from 1 like the tables: entry 0 is filler and the count is 3. On failure
    // the grid keeps no rows, so the return value has to be checked before a cell is read.
    EXPECT_FALSE(gridspline(grid, {0, 0, 0.5, 1}, {0, 0, 0, 0}, {0, 1, 2, 3}, 3, 69, 80));
    EXPECT_EQ(grid.rows(), 0) << "nothing filled";
}

// Values from numpy, summing exp(-d^2 / (2 h^2)) / (pi h^2) over the points
// directly, halved: the two-dimensional normal density has 2 pi h^2.
TEST(TernaryMaps, DensityOfThePoints)
{
    // The density ignores the fourth column: row 1 counts although its value is missing. Row 5
    // lacks b and has no point, so four points are summed.
    const TernaryMap map =
        ternarydensitymap(rows4({{60, 20, 20, M}, {20, 60, 20, 1}, {20, 20, 60, 2}, {1, 1, 1, 3}, {1, M, 1, 1}}), 5);
    const GridValue expected[] = {{35, 40, 37.356073869954656 / 2},
                                  {50, 30, 34.769192485765124 / 2},
                                  {60, 55, 37.57804458113047 / 2},
                                  {69, 80, 0.0042185131824249095 / 2}};
    // The tolerance is relative because the values run from about 19 down to 0.002.
    for (const GridValue &g : expected)
        EXPECT_NEAR(map.grid[g.p][g.q], g.value, 1e-12 * g.value) << g.p << "," << g.q;
    // This cell holds about 7e-12, so it needs its own tolerance: one of 1e-12 would accept an
    // error of 14 %.
    EXPECT_NEAR(map.grid[1][1], 1.3894578668530445e-11 / 2, 1e-22);
    EXPECT_NEAR(map.zmin, 1.3894578668530445e-11 / 2, 1e-22) << "the range includes the cells outside";
    EXPECT_NEAR(map.zmax, 51.85535770731206 / 2, 1e-11);

    // Without a single point the map is still a full grid, filled with zeros, and its range is 0
    // to 0.
    const TernaryMap none = ternarydensitymap(rows4({{M, 1, 1, 1}}), 1);
    EXPECT_EQ(none.zmin, 0);
    EXPECT_EQ(none.zmax, 0);
    EXPECT_EQ(none.grid[30][30], 0);
}

namespace {

class TernaryDialog : public plottest::PlotDialogTest<TternaryForm> {
protected:
    // Rows of a, b, c and w in columns 1 to 4.
    void table(std::initializer_list<std::initializer_list<const char *>> rows) { putRows(data, 1, rows); }
    // Gridded and density maps are both Matrix objects, so this list alone does not tell which of
    // the two is drawn.
    std::vector<const grobject *> maps() const { return objects(otype::Matrix); }
};

} // namespace

TEST_F(TernaryDialog, RefusesOtherThanThreeOrFourColumns)
{
    table({{"1", "2"}, {"3", "4"}});
    // The arguments of run are the first column, first row, last column and last row of the
    // selection.
    TternaryForm &f = run(1, 1, 2, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"3 or 4 columns required"}));
}

TEST_F(TernaryDialog, ThreeColumnsPlotSymbolsOverTheGrid)
{
    table({{"1", "0", "0"}, {"1", "1", "1"}, {"?", "1", "1"}, {"0", "0", "1"}});
    // Grid row 2 holds the column's name, which becomes the corner's label. Column 3 is not named
    // here and falls back to its letter, C.
    data.MainGrid.setCell(col(1), 2, QStringLiteral("Sand"));
    TternaryForm &f = run(1, 1, 3, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_FALSE(f.GroupBox1->isVisibleTo(&f));
    EXPECT_FALSE(f.bubbleComboTrackBar->isVisibleTo(&f));
    EXPECT_TRUE(graph()->ternary);
    EXPECT_FALSE(graph()->frame);
    EXPECT_EQ(graph()->ternarylabel1, "Sand");
    EXPECT_EQ(graph()->ternarylabel3, "C");
    const auto dots = objects(otype::Dot);
    ASSERT_EQ(dots.size(), 3u) << "the row with a missing component is left out";
    EXPECT_DOUBLE_EQ(dots[0]->x1, 0.5);
    EXPECT_DOUBLE_EQ(dots[0]->y1, h);
    EXPECT_DOUBLE_EQ(dots[1]->y1, h / 3);
    // Triangle and the three 50 % lines, with their labels.
    EXPECT_EQ(objects(otype::Line).size(), 6u);
    const auto texts = objects(otype::Txt);
    EXPECT_EQ(std::count_if(texts.begin(), texts.end(), [](const grobject *t) { return t->text == "50"; }), 3);
    EXPECT_EQ(texts.size(), 3u) << "hidden row labels are not kept";
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 1);
    // The y axis runs to 1 although the triangle ends at h. Equal ranges on both axes, together
    // with the square paint box, keep the triangle equilateral.
    EXPECT_EQ(graph()->yscaleend, 1);

    f.finegridCheck->setChecked(true);
    // Three sides, and nine lines for each of the three directions in place of the single 50 %
    // line.
    EXPECT_EQ(objects(otype::Line).size(), 3u + 27u);
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Txt).size(), 3u * 4 + 3u);
    EXPECT_FALSE(graph()->colorscale);
    f.densityCheck->setChecked(true);
    EXPECT_EQ(maps().size(), 1u);
    EXPECT_TRUE(graph()->colorscale) << "the density map with three columns shows its scale";
    EXPECT_EQ(maps()[0]->symbol, TriangleMask);
    EXPECT_EQ(maps()[0]->tag, 0);
    // The map's upper edge is at h, the triangle's top, and not at the end of the axis.
    EXPECT_DOUBLE_EQ(maps()[0]->y2, h);
}

TEST_F(TernaryDialog, BubblesOfTheFourthColumn)
{
    table({{"1", "0", "0", "100"}, {"0", "1", "0", "20"}, {"0", "0", "1", "?"}, {"1", "1", "1", "60"}});
    TternaryForm &f = run(1, 1, 4, 4);
    ASSERT_TRUE(f.GroupBox1->isVisibleTo(&f));
    EXPECT_TRUE(f.bubblesRadio->isChecked());
    auto bubbles = objects(otype::Bubble);
    ASSERT_EQ(bubbles.size(), 3u) << "no bubble without a fourth value";
    // Largest first, so that small ones are drawn over them; the default
    // size 0 gives radius value x 0.00001.
    EXPECT_DOUBLE_EQ(bubbles[0]->r, 100 * 1e-5);
    EXPECT_DOUBLE_EQ(bubbles[1]->r, 60 * 1e-5);
    EXPECT_DOUBLE_EQ(bubbles[2]->r, 20 * 1e-5);
    EXPECT_DOUBLE_EQ(bubbles[2]->x1, 0);
    EXPECT_EQ(objects(otype::Txt).size(), 3u) << "the grid's labels; hidden row labels are not kept";
    f.labelsCheck->setChecked(true);
    // Row 3 has a point but no fourth value, so it gets a label without a bubble: four labels for
    // three bubbles.
    EXPECT_EQ(objects(otype::Txt).size(), 3u + 4u) << "a label for every plotted row";
    f.labelsCheck->setChecked(false);

    f.bubbleComboTrackBar->setValue(75);
    f.subtractCheck->setChecked(true);
    // Read again because both changes above re-plot. The factor is now 0.01, and the smallest
    // value, 20, is taken off each: 100 - 20 = 80 gives radius 0.8. A bubble of radius 0 stays in
    // the list.
    bubbles = objects(otype::Bubble);
    EXPECT_NEAR(bubbles[0]->r, 80 * 0.01, 1e-15);
    EXPECT_EQ(bubbles[2]->r, 0) << "the smallest value becomes radius 0";
    EXPECT_FALSE(graph()->colorscale);

    f.densityCheck->setChecked(true);
    EXPECT_EQ(maps().size(), 1u);
    EXPECT_FALSE(graph()->colorscale) << "with bubbles the density map has no scale bar";
}

TEST_F(TernaryDialog, GriddedMapIsComputedOnceAndKept)
{
    table({{"60", "20", "20", "1"}, {"20", "60", "20", "2"}, {"20", "20", "60", "3"}, {"3", "1", "1", "3"}});
    TternaryForm &f = run(1, 1, 4, 4);
    f.mapRadio->setChecked(true);
    EXPECT_FALSE(f.bubblesRadio->isChecked());
    EXPECT_FALSE(f.bubbleComboTrackBar->isVisibleTo(&f));
    EXPECT_FALSE(f.subtractCheck->isVisibleTo(&f));
    ASSERT_EQ(maps().size(), 1u);
    EXPECT_EQ(f.M2, 3);
    EXPECT_TRUE(graph()->colorscale);
    EXPECT_EQ(graph()->colorscalemin, 1);
    EXPECT_EQ(graph()->colorscalemax, 3);
    // Rows 1 and 4 are merged for the gridding only; each still gets its own dot.
    EXPECT_EQ(objects(otype::Dot).size(), 4u) << "points, not bubbles, over the map";
    EXPECT_EQ(f.mapcomputations(), 1);

    f.labelsCheck->setChecked(true);
    f.finegridCheck->setChecked(true);
    EXPECT_EQ(maps().size(), 1u);
    EXPECT_EQ(f.mapcomputations(), 1) << "re-plots reuse the map";

    // The density map comes first and is computed once, too.
    f.densityCheck->setChecked(true);
    // This change only causes a re-plot, which must reuse the density map. The count of 2 below is
    // one gridded map and one density map.
    f.labelsCheck->setChecked(false);
    ASSERT_EQ(maps().size(), 1u);
    EXPECT_GT(graph()->colorscalemax, 3);
    EXPECT_EQ(f.mapcomputations(), 2);

    // A new run takes the data afresh.
    f.densityCheck->setChecked(false);
    put(data, 4, 1, "5");
    run(1, 1, 4, 4);
    // Rows 1 and 4 share a point with the mean (5 + 3) / 2 = 4, so a maximum of 5 shows that the
    // scale follows the rows' own values.
    EXPECT_EQ(graph()->colorscalemax, 5);
    EXPECT_EQ(f.mapcomputations(), 3);
    EXPECT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
}

TEST_F(TernaryDialog, MapsThatCannotBeMadeSayWhyAndDrawNone)
{
    // All three rows have c = 0 and so lie on the left edge, which makes the system singular.
    table({{"1", "0", "0", "1"}, {"0", "1", "0", "2"}, {"1", "1", "0", "3"}});
    TternaryForm &f = run(1, 1, 4, 3);
    f.mapRadio->setChecked(true);
    EXPECT_EQ(messages(), QStringList({"Error in Gauss - singular matrix"}));
    EXPECT_TRUE(maps().empty());
    EXPECT_EQ(objects(otype::Dot).size(), 3u) << "the rest of the plot is drawn";

    // Row 3 becomes 2, 0, 0, the same point as row 1. Two distinct points remain, and the message
    // changes from the singular matrix to too few points.
    put(data, 1, 3, "2");
    put(data, 2, 3, "0");
    run(1, 1, 4, 3);
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(messages().last(), "Need at least 3 unique points for gridding");
    EXPECT_TRUE(maps().empty());
}

TEST_F(TernaryDialog, ARowOfZerosStopsThePlot)
{
    table({{"1", "2", "3"}, {"0", "0", "0"}});
    TternaryForm &f = run(1, 1, 3, 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"A row contains all zeros"}));
    // Unlike a missing or negative component, which costs only its own row, a row of zeros leaves
    // the whole plot empty, even the triangle, while the window stays open.
    EXPECT_TRUE(graph()->grobjects.empty());
    f.convexCheck->setChecked(true);
    EXPECT_EQ(messages().size(), 2) << "shown again at every re-plot";
}

TEST_F(TernaryDialog, HullsAndGroupLabelsLeaveOutRowsWithoutAPoint)
{
    table({{"a", "1", "0", "0"}, {"a", "0", "1", "0"}, {"a", "0", "0", "1"}, {"a", "?", "1", "1"}, {"b", "1", "1", "1"}});
    // Text in grid row 1 marks the column as the grouping one. The components then come from
    // columns 2 to 4, and the four selected columns are not read as a, b, c and a fourth value.
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    TternaryForm &f = run(1, 1, 4, 5);
    f.convexCheck->setChecked(true);
    f.grouplabelsCheck->setChecked(true);
    const auto hulls = objects(otype::Polygon);
    ASSERT_EQ(hulls.size(), 1u) << "group b has one point";
    // The hull lists each corner once, without repeating the first to close the outline.
    EXPECT_EQ(hulls[0]->pointlistx->size(), 3u);
    const auto texts = objects(otype::TxtCenter);
    const auto label = std::find_if(texts.begin(), texts.end(), [](const grobject *t) { return t->text == "a"; });
    ASSERT_NE(label, texts.end());
    // The label stands at the centre of the group's points: x = (0.5 + 0 + 1) / 3 = 0.5 and y = h
    // / 3. The row with the missing component must not enter, or the label would shift.
    EXPECT_NEAR((*label)->x1r, 0.5, 1e-12);
    EXPECT_NEAR((*label)->y1r, h / 3, 1e-12);
}

// The rows left out are counted and named once, when the data arrive.
TEST_F(TernaryDialog, RowsLeftOutAreNamed)
{
    table({{"1", "2", "3"}, {"2", "-1", "1"}, {"3", "1", "1"}, {"?", "1", "1"}});
    TternaryForm &f = run(1, 1, 3, 4);
    EXPECT_EQ(objects(otype::Dot).size(), 2u);
    // Each reason has its own line with a count and the row numbers, the negative values before
    // the missing ones.
    EXPECT_EQ(messages(), QStringList{"Left out of the plot:\n1 row with a negative value, which has no place in the "
                                      "triangle: 2\n1 row with a missing value among the first three columns: 4"});
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(messages().size(), 1) << "not again at a re-plot";
}

TEST_F(TernaryDialog, ThePaintBoxStaysSquare)
{
    table({{"1", "2", "3"}});
    TternaryForm &f = run(1, 1, 3, 1);
    // The panel's width is fixed here first because the expected height below is computed from it.
    EXPECT_EQ(f.Panel2->width(), 181);
    f.resize(700, 800);
    QCoreApplication::processEvents();
    // The width left beside the panel, 700 - 181 = 519, limits the height although the window is
    // 800 high. Events are processed first so that the new layout has taken effect.
    EXPECT_EQ(f.PaintBox1->maximumHeight(), 700 - 181);
}

} // namespace ternary_test
