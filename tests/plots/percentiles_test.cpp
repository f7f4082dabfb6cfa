// The percentile plot: percentile values by rounding and by interpolation,
// the "Numbers" table and its copy, and the dialog's checks and curves.
#include "plotdialogtest.h"
#include "graph/graphUnit.h"
#include "plots/percentilesUnit.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace percentiles_test {

using namespace tabletest;

namespace {

constexpr double M = missingcode;

TarrayD sorted(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

} // namespace

TEST(PercentileValues, WorkedExampleByBothMethods)
{
    // 10, 20, 30, 40: the rank of percentile p is t = p / 20.
    const TarrayD v = sorted({10, 20, 30, 40});
    struct Case {
        int p;
        double rounding, interpolation;
    };
    const Case cases[] = {
        {1, 10, 10},  {10, 10, 10}, // t = 0.5 rounds to 0, taken as rank 1
        {20, 10, 10}, {30, 20, 15}, // t = 1.5 rounds to the even rank 2
        {50, 20, 25},               // t = 2.5 rounds to 2
        {70, 40, 35},               // t = 3.5 rounds to 4
        {80, 40, 40}, {90, 40, 40}, {100, 40, 40},
    };
    for (const Case &c : cases) {
        EXPECT_DOUBLE_EQ(percentilevalue(v, c.p, Percentilemethod::Rounding), c.rounding) << c.p;
        EXPECT_DOUBLE_EQ(percentilevalue(v, c.p, Percentilemethod::Interpolation), c.interpolation) << c.p;
    }
}

TEST(PercentileValues, CurveOfAnUnsortedColumnWithAGap)
{
    // Interpolation: R's quantile(c(7,1,12,5,9,3,15), p/100, type = 6);
    // rounding by hand from the sorted 1 3 5 7 9 12 15 and t = 0.08 p.
    const TarrayD column = sorted({7, 1, M, 12, 5, 9, 3, 15});
    const TarrayD inter = percentilecurve(column, Percentilemethod::Interpolation);
    const TarrayD round = percentilecurve(column, Percentilemethod::Rounding);
    ASSERT_EQ(inter.size(), 101u);
    struct Case {
        int p;
        double r, rounding;
    };
    const Case cases[] = {{1, 1, 1},         {12, 1, 1},     {13, 1.08, 1},      {25, 3, 3},
                          {31, 3.96, 3},     {44, 6.04, 7},  {50, 7, 7},         {56, 7.96, 7},
                          {69, 10.56, 12},   {87, 14.88, 15}, {88, 15, 15},      {100, 15, 15}};
    for (const Case &c : cases) {
        EXPECT_NEAR(inter[c.p], c.r, 1e-12) << c.p;
        EXPECT_EQ(round[c.p], c.rounding) << c.p;
    }
    // One value: every percentile is that value.
    const TarrayD single = percentilecurve(sorted({M, 4}), Percentilemethod::Interpolation);
    EXPECT_EQ(single[1], 4);
    EXPECT_EQ(single[100], 4);
}

TEST(PercentileValues, TableHoldsPercentileAndValuePerColumn)
{
    TarrayD a(101), b(101);
    for (int p = 1; p <= 100; ++p) {
        a[p] = p / 3.0;
        b[p] = -p;
    }
    const CellStore cells = percentiletable({a, b});
    ASSERT_EQ(cells.colCount(), 4);
    ASSERT_EQ(cells.rowCount(), 100);
    EXPECT_EQ(cells.text(0, 0), "1");
    EXPECT_EQ(cells.text(1, 0), "0.333333");
    EXPECT_EQ(cells.text(2, 99), "100");
    EXPECT_EQ(cells.text(3, 99), "-100");
    // Percentiles near 1e9 read apart (with 6 digits all read "1E9"), to a
    // thousandth of their spread (standard deviation 9.7, numpy); Python
    // "%.13g" of the same values.
    TarrayD far(101);
    for (int p = 1; p <= 100; ++p)
        far[p] = 1e9 + p / 3.0;
    const CellStore farcells = percentiletable({far});
    EXPECT_EQ(farcells.text(1, 0), "1000000000.333");
    EXPECT_EQ(farcells.text(1, 1), "1000000000.667");
    EXPECT_EQ(farcells.text(1, 99), "1000000033.333");
}

using PercentilesDialog = plottest::PlotDialogTest<TpercentilesForm>;

TEST_F(PercentilesDialog, OneCurvePerColumnAndItsNumbers)
{
    putRows(data, 1, {{"10", "5"}, {"20", "?"}, {"30", ""}, {"40", ""}});
    TpercentilesForm &f = run(1, 1, 2, 4);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Percentile plot");
    EXPECT_TRUE(graph()->legend);
    EXPECT_EQ(graph()->legendstringlist, QStringList({"A", "B"}));
    EXPECT_EQ(graph()->xlabeltext, "Percentile");
    EXPECT_EQ(graph()->ylabeltext, "Value");
    const auto curves = objects(otype::Polyline);
    ASSERT_EQ(curves.size(), 2u);
    ASSERT_EQ(curves[0]->pointlistx->size(), 100u);
    EXPECT_EQ((*curves[0]->pointlistx)[49], 50);
    EXPECT_EQ((*curves[0]->pointlisty)[49], 20) << "rounding at first";
    EXPECT_EQ((*curves[1]->pointlisty)[0], 5) << "a column of one value is flat";
    EXPECT_EQ((*curves[1]->pointlisty)[99], 5);
    EXPECT_EQ(graph()->xscalestart, 0);
    EXPECT_EQ(graph()->xscaleend, 100);

    f.interpolRadio->setChecked(true);
    EXPECT_EQ((*objects(otype::Polyline)[0]->pointlisty)[49], 25);
    ASSERT_EQ(numbers()->columnCount(), 4);
    ASSERT_EQ(numbers()->rowCount(), 100);
    EXPECT_EQ(numbers(49, 0), "50");
    EXPECT_EQ(numbers(49, 1), "25");

    f.flipCheck->setChecked(true);
    EXPECT_EQ((*objects(otype::Polyline)[0]->pointlisty)[49], 50) << "the percentile runs along y";
    EXPECT_EQ(graph()->yscalestart, 0);
    EXPECT_EQ(graph()->yscaleend, 100);

    // Copy on the "Numbers" tab gives the table: 100 lines of 4 fields.
    f.TabControl1->setCurrentIndex(1);
    f.copyButton->click();
    const QString text = QGuiApplication::clipboard()->text();
    const QStringList lines = text.split("\r\n");
    ASSERT_EQ(lines.size(), 101); // the last line ends too
    EXPECT_EQ(lines[0], "1\t10\t1\t5");
    EXPECT_EQ(lines[49], "50\t25\t50\t5");
}

TEST_F(PercentilesDialog, OneColumnHasNoLegendAndRefusedSelectionsStayHidden)
{
    putRows(data, 1, {{"3"}, {"1"}});
    run(1, 1, 1, 2);
    EXPECT_FALSE(graph()->legend);
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);

    delete form;
    put(data, 2, 1, "8");
    TpercentilesForm &f = run(2, 1, 2, 2);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"More than one value must be given"}));

    // Only a group column: no data column to plot.
    data.MainGrid.setCell(col(3), 1, QStringLiteral("Group"));
    put(data, 3, 1, "a");
    delete form;
    EXPECT_FALSE(run(3, 1, 3, 2).isVisible());
    EXPECT_EQ(messages().last(), "No data selected");
}

} // namespace percentiles_test
