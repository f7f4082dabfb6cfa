// The stacked chart: stacking with and without percentages, the area
// outlines, and the dialog's bars, areas, axes and legend.
#include "plotdialogtest.h"
#include "../graph/drawnaxes.h"
#include "graph/graphUnit.h"
#include "plots/stackedchartUnit.h"

#include <QCheckBox>
#include <QComboBox>

namespace stackedchart_test {

using namespace tabletest;

namespace {
constexpr double M = missingcode;
} // namespace

TEST(StackedValues, RunningSumsWithAndWithoutPercentages)
{
    TarrayDD a(5, 4);
    const double cells[4][3] = {{1, M, 3}, {2, -1, 4}, {0, 0, M}, {2, -2, 1}};
    for (int i = 1; i <= 4; ++i)
        for (int j = 1; j <= 3; ++j)
            a[i][j] = cells[i - 1][j - 1];
    // By hand. A missing cell adds nothing; a negative one goes down.
    const double plain[4][4] = {{0, 1, 1, 4}, {0, 2, 1, 5}, {0, 0, 0, 0}, {0, 2, 0, 1}};
    // Shares of the row sums 4 and 0 (taken as 1); rows 2 and 4 mix signs,
    // so that their shares lie outside 0 to 100 (row 4 went to 200 %): left
    // out, all missing.
    const double percent[4][4] = {{0, 25, 25, 100}, {M, M, M, M}, {0, 0, 0, 0}, {M, M, M, M}};
    const TarrayDD s = stackedsums(a, 4, 3, false), p = stackedsums(a, 4, 3, true);
    for (int i = 1; i <= 4; ++i)
        for (int j = 0; j <= 3; ++j) {
            EXPECT_DOUBLE_EQ(s[i][j], plain[i - 1][j]) << i << "," << j;
            EXPECT_DOUBLE_EQ(p[i][j], percent[i - 1][j]) << i << "," << j;
        }

    std::vector<double> xs, ys;
    stackedband(s, 2, 3, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{1, 2, 2, 1, 1}));
    EXPECT_EQ(ys, (std::vector<double>{1, 1, 5, 4, 1}));
    // The band of the percentages passes over the rows left out.
    stackedband(p, 4, 2, xs, ys);
    EXPECT_EQ(xs, (std::vector<double>{1, 3, 3, 1, 1}));
    EXPECT_EQ(ys, (std::vector<double>{25, 0, 0, 25, 25}));
}

// A row of 1e308 + 1e308 has no total among the doubles but its shares (50
// and 100 %, by hand); its plain stack ends beyond them, which the window
// says.
TEST(StackedValues, SharesOfRowsBeyondTheDoubles)
{
    TarrayDD a(2, 3);
    a[1][1] = 1e308;
    a[1][2] = 1e308;
    const TarrayDD p = stackedsums(a, 1, 2, true), s = stackedsums(a, 1, 2, false);
    EXPECT_DOUBLE_EQ(p[1][1], 50);
    EXPECT_DOUBLE_EQ(p[1][2], 100);
    EXPECT_EQ(s[1][1], 1e308);
    EXPECT_FALSE(std::isfinite(s[1][2]));
}

using StackedDialog = plottest::PlotDialogTest<TstackedchartForm>;

TEST_F(StackedDialog, BarsStackInColumnOrder)
{
    putRows(data, 1, {{"1", "?", "3"}, {"2", "2", "4"}});
    data.MainGrid.setCell(3, row(1), QStringLiteral("first"));
    data.MainGrid.setCell(3, row(2), QStringLiteral("second"));
    TstackedchartForm &f = run(1, 1, 3, 2);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Stacked chart");
    EXPECT_TRUE(graph()->xlabels);
    EXPECT_EQ(graph()->xlabelstringlist, QStringList({"first", "second"}));
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "B", "C"}));
    TarrayCol palette;
    makepalette(palette, 3, graph()->discretecolorscheme);
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 5u) << "no bar for the missing cell";
    // Row 1: C stands on A, from 1 to 4.
    EXPECT_DOUBLE_EQ(bars[1]->x1, 0.7);
    EXPECT_DOUBLE_EQ(bars[1]->x2, 1.3);
    EXPECT_EQ(bars[1]->y1, 1);
    EXPECT_EQ(bars[1]->y2, 4);
    EXPECT_EQ(bars[1]->Color, palette[2]);
    EXPECT_FALSE(bars[1]->transparent);
    EXPECT_EQ(bars[4]->y2, 8);

    f.percCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Rec)[1]->y2, 100);
    EXPECT_DOUBLE_EQ(objects(otype::Rec)[3]->y2, 50) << "row 2: 2 + 2 of 8";
    EXPECT_DOUBLE_EQ(graph()->yscaleend, 100.01);

    f.flipCheck->setChecked(true);
    const grobject *flipped = objects(otype::Rec)[1];
    EXPECT_EQ(flipped->x1, 25);
    EXPECT_DOUBLE_EQ(flipped->y1, 0.7);
    EXPECT_DOUBLE_EQ(graph()->xscaleend, 100.01);
}

// Percentages leave out the rows that mix signs, and name them when they
// are turned on or the data arrive (5, -5, 1 was drawn as bars of +-500 %
// clipped by the axis).
TEST_F(StackedDialog, StacksBeyondTheDoublesAreSaid)
{
    putRows(data, 1, {{"1e308", "1e308"}, {"1", "2"}});
    run(1, 1, 2, 2);
    ASSERT_EQ(messages().size(), 1);
    EXPECT_TRUE(messages()[0].contains("beyond the largest number")) << messages()[0].toStdString();
}

TEST_F(StackedDialog, PercentagesLeaveOutRowsMixingSigns)
{
    putRows(data, 1, {{"5", "-5", "1"}, {"1", "1", "2"}});
    data.MainGrid.setCell(3, row(1), QStringLiteral("mixed"));
    TstackedchartForm &f = run(1, 1, 3, 2);
    EXPECT_EQ(objects(otype::Rec).size(), 6u) << "without percentages negative cells stack down";
    EXPECT_TRUE(messages().isEmpty());
    f.percCheck->setChecked(true);
    const QString leftout = "Left out of the percentages: 1 row mixing positive and negative values, so that their "
                            "percentages lie outside 0 to 100: mixed";
    EXPECT_EQ(messages(), QStringList{leftout});
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 3u);
    for (const grobject *b : bars) {
        EXPECT_DOUBLE_EQ(b->x1, 1.7) << "row 2 only";
        EXPECT_GE(std::min(b->y1, b->y2), 0);
        EXPECT_LE(std::max(b->y1, b->y2), 100);
    }
    testsupport::modal().clear();
    run(1, 1, 3, 2);
    EXPECT_EQ(messages(), QStringList{leftout}) << "said again for the data of a new run";

    // Every row left out: no bar to autoscale on, and the value axis still
    // runs from 0 to 100.01 (it kept the range of the plot before, -5 up).
    f.percCheck->setChecked(false);
    run(2, 1, 3, 1); // -5, 1
    EXPECT_LT(graph()->yscalestart, 0);
    f.percCheck->setChecked(true);
    EXPECT_EQ(graph()->yscalestart, 0);
    EXPECT_DOUBLE_EQ(graph()->yscaleend, 100.01);
}

// The percent axis is labelled up to 100 at every size (it read 0 to 90 in
// steps of 15 where the legend's rows left it short), and the label of a row
// left out at the axis's end is not drawn outside the frame, where it stood
// turned and cut at the picture's edge. By hand: the axis runs from 0 to
// 100.01, and row 3 (5, -5, ...) mixes signs.
TEST_F(StackedDialog, PercentAxisReadsTo100AndLeftOutRowsStayOffIt)
{
    for (int r = 1; r <= 3; ++r)
        for (int c = 1; c <= 9; ++c)
            put(data, c, r, QByteArray::number(r == 3 && c == 2 ? -5 : 1 + (r * 3 + c) % 4).constData());
    data.MainGrid.setCell(3, row(1), QStringLiteral("first"));
    data.MainGrid.setCell(3, row(2), QStringLiteral("second"));
    data.MainGrid.setCell(3, row(3), QStringLiteral("mixedrow"));
    TstackedchartForm &f = run(1, 1, 9, 3);
    f.percCheck->setChecked(true);
    for (const auto &[W, H] : {std::pair{566, 405}, {500, 330}, {450, 300}, {700, 520}, {566, 280}, {800, 360}, {420, 240}, {392, 220}}) {
        f.resize(W, H);
        graphtest::DrawnAxis x, y;
        graphtest::drawnaxes(graph(), x, y);
        ASSERT_FALSE(y.labels.empty()) << W << "x" << H;
        std::string all;
        for (const std::string &l : y.labels)
            all += l + " ";
        EXPECT_EQ(y.labels.back(), "100") << W << "x" << H << ": " << all;
        for (const double t : y.ticks)
            EXPECT_LE(t, 100.01) << W << "x" << H;
        const std::string svg = grsvgdocument(graph());
        EXPECT_NE(svg.find(">second<"), std::string::npos) << W << "x" << H;
        EXPECT_EQ(svg.find(">mixedrow<"), std::string::npos) << W << "x" << H << ": the row left out is labelled";
    }
}

TEST_F(StackedDialog, AreasAndOneColumn)
{
    putRows(data, 1, {{"1", "2"}, {"?", "1"}, {"2", "2"}});
    TstackedchartForm &f = run(1, 1, 2, 3);
    f.typeComboBox->setCurrentText("Stacked area");
    const auto areas = objects(otype::Polygon);
    ASSERT_EQ(areas.size(), 2u);
    // B's band: on A (a missing cell counts 0) and up by B.
    EXPECT_EQ(*areas[1]->pointlistx, (std::vector<double>{1, 2, 3, 3, 2, 1, 1}));
    EXPECT_EQ(*areas[1]->pointlisty, (std::vector<double>{1, 0, 2, 4, 1, 3, 1}));
    EXPECT_EQ(areas[1]->tag, 0);
    EXPECT_EQ(areas[1]->fillColor, areas[1]->Color);
    EXPECT_FALSE(areas[1]->transparent);
    f.flipCheck->setChecked(true);
    EXPECT_EQ(*objects(otype::Polygon)[1]->pointlisty, (std::vector<double>{1, 2, 3, 3, 2, 1, 1}));

    // One column: its name is the title, and a second run keeps the graph.
    const grcontextP first = graph();
    run(2, 1, 2, 3);
    EXPECT_EQ(graph(), first);
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(graph()->title, "B");
    run(1, 1, 2, 3);
    EXPECT_EQ(graph()->title, "") << "no stale title once there is a legend";
}

TEST_F(StackedDialog, ARefusedRunOnTheOpenWindowLeavesNothingToReplot)
{
    putRows(data, 1, {{"1", "2"}, {"3", "x"}});
    TstackedchartForm &f = run(1, 1, 1, 2);
    ASSERT_TRUE(f.isVisible());
    run(1, 1, 2, 2);
    EXPECT_EQ(messages(), QStringList({"Invalid value \"x\" in row 2 column B"}));
    f.percCheck->toggle();
    EXPECT_EQ(graph(), nullptr);
}

} // namespace stackedchart_test
