// The polar plot: the two angle conventions, the grids with their labels,
// series grouped by columns, and the dialog's checks.
#include "graph/graphUnit.h"
#include "plotdialogtest.h"
#include "plots/polarplotUnit.h"

#include <QCheckBox>
#include <QRadioButton>
#include <cmath>

namespace polarplot_test {

using namespace tabletest;

namespace {

// Adds lookup by position to the shared fixture, so a test can ask which angle label stands at a
// given place on the rim.
class PolarDialog : public plottest::PlotDialogTest<TpolarplotForm> {
protected:
    // The centred text at (x, y), or null.
    const grobject *textat(double x, double y) const
    {
        // Label positions come out of cosines and sines, so they are matched within 1e-12 rather
        // than exactly; the first match in drawing order wins.
        for (const grobject *o : objects(otype::TxtCenter))
            if (std::fabs(o->x1r - x) < 1e-12 && std::fabs(o->y1r - y) < 1e-12)
                return o;
        // Callers that read the text of a label which may be absent assert on this null first.
        return nullptr;
    }
};

} // namespace

TEST(PolarPoints, MathematicalAndGeographicConventions)
{
    struct Case {
        double angle, radius;
        bool geographic;
        double x, y;
    };
    // 2 cos 30° = √3, the long side of the 30° cases with radius 2.
    const double h = std::sqrt(3.0);
    // Mathematical angles give (r cos a, r sin a), geographic ones (r sin a, r cos a): 30° at
    // radius 2 is (√3, 1) in the first and (1, √3) in the second. A negative radius lands on the
    // opposite side, so 0° at -1 is (-1, 0).
    const Case cases[] = {
        {0, 1, false, 1, 0},    {0, 1, true, 0, 1},    {90, 1, false, 0, 1}, {90, 1, true, 1, 0},
        {30, 2, false, h, 1},   {30, 2, true, 1, h},   {180, 1, true, 0, -1}, {270, 1, true, -1, 0},
        {0, -1, false, -1, 0},  {-90, 2, true, -2, 0},
    };
    for (const Case &c : cases) {
        double x, y;
        polarpoint(c.angle, c.radius, c.geographic, x, y);
        // The tolerance is needed because the cosine of a right angle in radians comes out near
        // 6e-17, not 0.
        EXPECT_NEAR(x, c.x, 1e-15) << c.angle << " " << c.geographic;
        EXPECT_NEAR(y, c.y, 1e-15) << c.angle << " " << c.geographic;
    }
}

TEST_F(PolarDialog, PointsOverTheFineGrid)
{
    // The row with "?" has the largest radius, 5, so it would show up both as a fourth dot and as
    // a wider grid if it were counted.
    putRows(data, 1, {{"0", "1"}, {"90", "2"}, {"?", "5"}, {"180", "-3"}});
    TpolarplotForm &f = run(1, 1, 2, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Polar plot");
    EXPECT_FALSE(graph()->axes);
    EXPECT_FALSE(graph()->frame);
    EXPECT_TRUE(graph()->polargrid);
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->xlabeltext, "A");
    EXPECT_EQ(graph()->ylabeltext, "B");

    // The negative radius gives R = 3; the row without an angle is left out.
    const auto dots = objects(otype::Dot);
    ASSERT_EQ(dots.size(), 3u);
    EXPECT_NEAR(dots[1]->x1, 0, 1e-15);
    EXPECT_NEAR(dots[1]->y1, 2, 1e-15);
    // 180° with radius -3 is turned round to (3, 0).
    EXPECT_NEAR(dots[2]->x1, 3, 1e-15);
    // The viewport reaches 1.25 R on each side, 1.25 * 3 = 3.75, which leaves room for the angle
    // labels.
    EXPECT_EQ(graph()->xscalestart, -3.75);
    EXPECT_EQ(graph()->yscaleend, 3.75);
    // The labels come when asked for; hidden ones are not kept.
    EXPECT_TRUE(objects(otype::Txt).empty());
    f.labelsCheck->setChecked(true);
    const auto labels = objects(otype::Txt);
    ASSERT_EQ(labels.size(), 3u);
    EXPECT_TRUE(labels[0]->visible);
    EXPECT_EQ(labels[0]->Color, 0xFF0000FFu);

    // Twelve spokes, twelve angle labels at 1.1 R, four circles.
    const auto spokes = objects(otype::Line, 0);
    // Layer 0 holds the grid's lines. They are 30° apart, so the second one ends at 3 cos 30°.
    ASSERT_EQ(spokes.size(), 12u);
    EXPECT_NEAR(spokes[1]->x2, 3 * std::cos(M_PI / 6), 1e-12);
    EXPECT_EQ(spokes[1]->Color, 0xFFD3D3D3u);
    EXPECT_EQ(objects(otype::TxtCenter).size(), 12u);
    ASSERT_NE(textat(3.3, 0), nullptr);
    EXPECT_EQ(textat(3.3, 0)->text, "0");
    const auto circles = objects(otype::Ellipse);
    ASSERT_EQ(circles.size(), 4u);
    // An ellipse's x2 is compared with the ring's radius: rings step by R / 4 = 0.75 up to R
    // itself.
    EXPECT_DOUBLE_EQ(circles[0]->x2, 0.75);
    EXPECT_DOUBLE_EQ(circles[3]->x2, 3);

    // Azimuths: 0 at the top, 90 to the right, clockwise.
    f.geoCheck->setChecked(true);
    // The objects are fetched again after each option change, since the pointers found before
    // refer to the earlier drawing. The point at 90° with radius 2 moves from (0, 2) to (2, 0).
    EXPECT_NEAR(objects(otype::Dot)[1]->x1, 2, 1e-15);
    EXPECT_NEAR(objects(otype::Dot)[1]->y1, 0, 1e-15);
    EXPECT_EQ(textat(0, 3.3)->text, "0");
    EXPECT_EQ(textat(3.3, 0)->text, "90");
    // Azimuth 120 lies 30° below the right-hand direction, hence the positive cosine and the
    // negative sine of 30°.
    ASSERT_NE(textat(3.3 * std::cos(M_PI / 6), -3.3 * std::sin(M_PI / 6)), nullptr);
    EXPECT_EQ(textat(3.3 * std::cos(M_PI / 6), -3.3 * std::sin(M_PI / 6))->text, "120");

    f.radvalsCheck->setChecked(true);
    QStringList radii;
    // Row labels are switched on as well and are also of kind Txt; they are blue, so the test for
    // black leaves just the ring values.
    for (const grobject *o : objects(otype::Txt, 2))
        if (o->Color == colors::Black)
            radii << o->text;
    EXPECT_EQ(radii, QStringList({"0.75", "1.5", "2.25", "3"}));
}

TEST_F(PolarDialog, CoarseAndNoGrid)
{
    // The larger radius gives R = 4, so the angle labels stand at 1.1 * 4 = 4.4.
    putRows(data, 1, {{"45", "4"}, {"135", "2"}});
    TpolarplotForm &f = run(1, 1, 2, 2);
    f.coarseRadio->setChecked(true);
    f.radvalsCheck->setChecked(true);
    // The coarse grid has rings at R / 2 and R only, here 2 and 4.
    EXPECT_EQ(objects(otype::Ellipse).size(), 2u);
    const auto axes = objects(otype::Line, 0);
    // Its two lines are whole diameters, the first from x = -4 and the second up to y = 4, where
    // the fine grid draws separate spokes.
    ASSERT_EQ(axes.size(), 2u);
    EXPECT_EQ(axes[0]->x1, -4);
    EXPECT_EQ(axes[1]->y2, 4);
    EXPECT_EQ(textat(0, 4.4)->text, "90");
    EXPECT_EQ(textat(0, -4.4)->text, "270");
    f.geoCheck->setChecked(true);
    EXPECT_EQ(textat(0, 4.4)->text, "0");
    EXPECT_EQ(textat(4.4, 0)->text, "90");
    QStringList radii;
    for (const grobject *o : objects(otype::Txt, 2))
        if (o->Color == colors::Black)
            radii << o->text;
    EXPECT_EQ(radii, QStringList({"2", "4"}));

    // The ring values stay checked here, which shows that they go away with the grid they belong
    // to.
    f.noneRadio->setChecked(true);
    EXPECT_TRUE(objects(otype::Ellipse).empty());
    EXPECT_TRUE(objects(otype::Line).empty());
    EXPECT_TRUE(objects(otype::TxtCenter).empty());
    EXPECT_TRUE(objects(otype::Txt).empty()) << "no ring labels, and no hidden row labels";
}

TEST_F(PolarDialog, SeriesGroupedByColumns)
{
    // Columns are taken in pairs of angle and radius: A with B and C with D make two series of
    // three points.
    putRows(data, 1, {{"0", "1", "90", "1"}, {"120", "1", "180", "2"}, {"240", "1", "270", "1"}});
    TpolarplotForm &f = run(1, 1, 4, 3);
    f.lineCheck->setChecked(true);
    f.arrowCheck->setChecked(true);
    f.convexCheck->setChecked(true);
    // The rows' own colours and symbols; a hull of each series' one group.
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(objects(otype::Dot).size(), 6u);
    EXPECT_EQ(objects(otype::Polygon).size(), 2u);
    EXPECT_EQ(objects(otype::Polyline).size(), 2u);
    // Layer 1 separates the lines drawn to the points, one for each of the six, from the grid's
    // lines on layer 0.
    const auto spokes = objects(otype::Line, 1);
    ASSERT_EQ(spokes.size(), 6u);
    EXPECT_EQ(spokes[0]->width, 2);
    EXPECT_EQ(spokes[0]->Color, colors::Black);

    // Colouring by column replaces the rows' own colours and symbols, and a legend names each
    // series after its angle column.
    f.columnCheck->setChecked(true);
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "C"}));
    TarrayCol pastels;
    makepalette(pastels, 2, graph()->discretecolorscheme);
    // The legend's colours are one place further on than the palette's: entry 2 belongs to the
    // second series, whose palette index is 1.
    EXPECT_EQ(graph()->legendcolors[2], pastels[1]);
    // The second series in its own symbol and colour, with its own hull.
    EXPECT_EQ(objects(otype::Dot).size(), 3u);
    const auto plus = objects(otype::Cross);
    ASSERT_EQ(plus.size(), 3u);
    EXPECT_EQ(plus[0]->Color, pastels[1]);
    const auto hulls = objects(otype::Polygon);
    ASSERT_EQ(hulls.size(), 2u);
    EXPECT_EQ(hulls[1]->Color, pastels[1]);
    // The first series' three lines come first, so index 3 is the first line of the second series.
    EXPECT_EQ(objects(otype::Line, 1)[3]->Color, pastels[1]);
}

TEST_F(PolarDialog, APairStartingLowerKeepsItsRowsSymbols)
{
    // The second pair is empty in row 1, so its first value is in the second row of the selection.
    putRows(data, 1, {{"0", "1", "", ""}, {"90", "1", "0", "2"}});
    data.MainGrid.setCell(2, row(2), QStringLiteral("Square"));
    run(1, 1, 4, 2);
    // C and D start at row 2: their one point takes row 2's symbol.
    const auto squares = objects(otype::Square);
    // One square is row 2 of the first pair, the other the lone point of the second pair, at
    // azimuth-free angle 0 and radius 2. Had the symbol been looked up by the point's place in its
    // series, that point would be a second dot.
    ASSERT_EQ(squares.size(), 2u);
    EXPECT_NEAR(squares[1]->x1, 2, 1e-12);
    EXPECT_NEAR(squares[1]->y1, 0, 1e-12);
    EXPECT_EQ(objects(otype::Dot).size(), 1u);
}

TEST_F(PolarDialog, ChecksOfTheSelection)
{
    putRows(data, 1, {{"0", "1", "5"}, {"90", "2", "6"}});
    TpolarplotForm &f = run(1, 1, 3, 2);
    EXPECT_FALSE(f.isVisible());
    // Emptying B's last cell leaves two angles against one radius, which refuses the whole
    // selection, unlike a "?" that only drops its row.
    put(data, 2, 2, "");
    run(1, 1, 2, 2);
    EXPECT_FALSE(f.isVisible());
    // Both refusals are compared at once, in the order of the runs.
    EXPECT_EQ(messages(), QStringList({"Even number of columns required", "Unequal number of points in x/y columns"}));

    // Radii of 0 leave no extent: the grid of radius 1.
    putRows(data, 1, {{"0", "0"}, {"90", "0"}});
    run(1, 1, 2, 2);
    ASSERT_TRUE(f.isVisible());
    // With R taken as 1 the viewport ends at 1.25 and the four rings of the fine grid are still
    // drawn.
    EXPECT_EQ(graph()->xscaleend, 1.25);
    EXPECT_EQ(objects(otype::Ellipse).size(), 4u);
}

} // namespace polarplot_test
