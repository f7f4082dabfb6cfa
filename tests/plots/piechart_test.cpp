// The pie chart: sector angles, label sides and the paint box's height, and
// the dialog's pies, options, checks and legend.
#include "plotdialogtest.h"
#include "graph/graphUnit.h"
#include "plots/piechartUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <cmath>
#include <numbers>

namespace piechart_test {

using namespace tabletest;

namespace {
constexpr double M = missingcode;
constexpr double pi = std::numbers::pi;
} // namespace

TEST(PieGeometry, SectorsRunClockwiseFromTheTop)
{
    // 1 + 2 + 1 = 4: a quarter, a half and a quarter (by hand).
    const std::vector<Tpieslice> s = pieslices({0, 1, M, 2, 1});
    ASSERT_EQ(s.size(), 3u);
    struct Expected {
        int row;
        double a1, a2, t;
    };
    const Expected e[] = {{1, 0, 90, pi / 4}, {3, -180, 0, 3 * pi / 2}, {4, -270, -180, 3 * pi / 4}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(s[k].row, e[k].row) << k;
        EXPECT_DOUBLE_EQ(s[k].a1, e[k].a1) << k;
        EXPECT_DOUBLE_EQ(s[k].a2, e[k].a2) << k;
        EXPECT_NEAR(s[k].t, e[k].t, 1e-12) << k;
    }
    EXPECT_TRUE(pieslices({0, 0, 0, M}).empty()) << "nothing to share out";
    EXPECT_TRUE(pieslices({0, M}).empty());

    EXPECT_TRUE(pielabelonright(pi / 4));
    EXPECT_TRUE(pielabelonright(7 * pi / 4));
    EXPECT_FALSE(pielabelonright(pi / 2)) << "straight up reads leftward";
    EXPECT_FALSE(pielabelonright(pi));
    EXPECT_FALSE(pielabelonright(3 * pi / 2));

    // Rows of pies where they make the pies larger (hand computation of the
    // scales: the smaller of width and height over the pies' extent).
    EXPECT_EQ(piesperrow(1, 265, 265, 100, 100), 1);
    EXPECT_EQ(piesperrow(2, 265, 265, 120, 165), 2) << "side by side 0.414 against 0.387 stacked";
    EXPECT_EQ(piesperrow(3, 265, 265, 100, 165), 2) << "two rows 0.398 against 0.265 in one";
    EXPECT_EQ(piesperrow(5, 1665, 265, 100, 165), 5) << "a wide box keeps one row";
}

using PieDialog = plottest::PlotDialogTest<TpiechartForm>;

TEST_F(PieDialog, PiesSideBySideInTheRowsColours)
{
    putRows(data, 1, {{"1", "3"}, {"?", "1"}, {"3", ""}});
    for (int r = 1; r <= 3; ++r)
        data.MainGrid.setCell(3, row(r), QStringLiteral("r%1").arg(r));
    TpiechartForm &f = run(1, 1, 2, 3);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Pie chart");
    EXPECT_FALSE(graph()->axes);
    EXPECT_FALSE(graph()->frame);
    // The view holds the pies and their titles at one scale, centred in
    // the paint box.
    EXPECT_DOUBLE_EQ(graph()->scalex, graph()->scaley);
    EXPECT_LE(graph()->xscalestart, -100);
    EXPECT_GE(graph()->xscaleend, 500);
    EXPECT_DOUBLE_EQ(graph()->xscalestart + graph()->xscaleend, 400);
    EXPECT_GE(graph()->yscaleend, 165);
    EXPECT_LE(graph()->yscalestart, -100);
    const auto titles = objects(otype::TxtCenter);
    ASSERT_EQ(titles.size(), 2u);
    EXPECT_EQ(titles[1]->text, "B");
    EXPECT_EQ(titles[1]->x1, 400);
    EXPECT_EQ(titles[1]->y1, 165);

    TarrayCol palette;
    makepalette(palette, 3, graph()->discretecolorscheme);
    const auto sectors = objects(otype::Sector);
    ASSERT_EQ(sectors.size(), 4u) << "no sector for the missing value";
    EXPECT_EQ(sectors[1]->Color, palette[2]) << "row 3 keeps its colour after the gap";
    EXPECT_DOUBLE_EQ(sectors[1]->a2 - sectors[1]->a1, 270);
    EXPECT_EQ(sectors[2]->x1r, 400) << "the second pie's centre";
    EXPECT_EQ(sectors[2]->r, 100);
    // The legend lists every row, the missing one included.
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"r1", "r2", "r3"}));
    EXPECT_EQ(graph()->legendcolors[2], palette[1]);
    f.legendCheck->setChecked(false);
    EXPECT_FALSE(graph()->legend);

    // Explode one row: its sectors move 15 out along their middle angle.
    EXPECT_EQ(f.explodeCombo->count(), 4);
    f.explodeCombo->setCurrentIndex(2); // r2: 1 of 4 in pie B, from -180 to -270 + 360
    const grobject *exploded = objects(otype::Sector)[3];
    const double t = (90 - 270 - 45) * pi / 180 + 2 * pi;
    EXPECT_NEAR(exploded->x1r, 400 + 15 * std::cos(t), 1e-9);
    EXPECT_NEAR(exploded->y1r, 15 * std::sin(t), 1e-9);
    EXPECT_EQ(objects(otype::Sector)[2]->x1r, 400);
    f.explodeCheck->setChecked(true);
    EXPECT_NE(objects(otype::Sector)[0]->y1r, 0);

    f.doughCheck->setChecked(true);
    const auto holes = objects(otype::Bubble);
    ASSERT_EQ(holes.size(), 2u);
    EXPECT_EQ(holes[1]->x1, 400) << "the hole stays at the centre";
    EXPECT_EQ(holes[1]->fillColor, colors::White);
}

TEST_F(PieDialog, LabelsReadOutwardWithLeaderLines)
{
    putRows(data, 1, {{"1"}, {"2"}, {"1"}});
    for (int r = 1; r <= 3; ++r)
        data.MainGrid.setCell(3, row(r), QStringLiteral("r%1").arg(r));
    TpiechartForm &f = run(1, 1, 1, 3);
    EXPECT_TRUE(objects(otype::TxtCenter).empty()) << "one pie, no title";
    f.rowlabelsCheck->setChecked(true);
    const auto left = objects(otype::Txt), right = objects(otype::TxtRight);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0]->text, " r1"); // middle angle 45 degrees
    ASSERT_EQ(right.size(), 2u);
    EXPECT_EQ(right[0]->text, "r2  "); // straight down
    const auto leaders = objects(otype::Line);
    ASSERT_EQ(leaders.size(), 3u);
    // From radius 105 to the label's point at 120 (the drawing may move the
    // text itself off its neighbours).
    EXPECT_NEAR(leaders[0]->x1, 105 * std::cos(pi / 4), 1e-9);
    EXPECT_NEAR(leaders[0]->y2, 120 * std::sin(pi / 4), 1e-9);
}

TEST_F(PieDialog, RefusesTooManyColumnsAndNegativeValues)
{
    putRows(data, 1, {{"1", "2", "3", "4", "5", "6"}});
    EXPECT_FALSE(run(1, 1, 6, 1).isVisible());
    EXPECT_EQ(messages(), QStringList({"Max 5 columns"}));

    putRows(data, 1, {{"1", "2"}, {"3", "-0.5"}});
    EXPECT_FALSE(run(1, 1, 2, 2).isVisible());
    EXPECT_EQ(messages().last(), "Negative values in column B: a pie chart shows values of 0 or more only");

    // Only a group column: nothing to draw.
    data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
    put(data, 3, 1, "a");
    EXPECT_FALSE(run(3, 1, 3, 1).isVisible());
    EXPECT_EQ(messages().last(), "No data selected");

    // A column of zeros draws nothing but its title.
    putRows(data, 1, {{"1", "0"}, {"3", "0"}});
    run(1, 1, 2, 2);
    EXPECT_EQ(objects(otype::TxtCenter).size(), 2u);
    EXPECT_EQ(objects(otype::Sector).size(), 2u);
    const grcontextP first = graph();
    run(1, 1, 1, 2);
    EXPECT_EQ(graph(), first) << "a second run keeps the graph";
}

TEST_F(PieDialog, ARefusedRunOnTheOpenWindowLeavesNothingToReplot)
{
    putRows(data, 1, {{"1", "2", "3", "4", "5", "6"}, {"2", "3", "4", "5", "6", "7"}});
    TpiechartForm &f = run(1, 1, 2, 2);
    ASSERT_TRUE(f.isVisible());
    run(1, 1, 6, 2);
    EXPECT_EQ(messages(), QStringList({"Max 5 columns"}));
    // The options and a resize of the window find no data and draw nothing.
    f.legendCheck->toggle();
    f.resize(700, 500);
    EXPECT_EQ(graph(), nullptr);
}

} // namespace piechart_test
