// The Histogram dialog: its default bin layout, the "Numbers" table with the
// exact confidence limits of the counts, the copied text, and the dialog's
// life with groups, two columns and typed bin edges.
#include "plots/histogramUnit.h"
#include "platform/resulttext.h"
#include "graph/graphUnit.h"
#include "../graph/drawnaxes.h"
#include "plotdialogtest.h"
#include "plottest.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace histogram_test {

using namespace tabletest;

namespace {
using HistogramDialog = plottest::PlotDialogTest<ThistogramForm>;
constexpr double NA = missingcode;

TarrayD oneTo(int n)
{
    TarrayD v(n + 1, 0);
    for (int i = 1; i <= n; ++i)
        v[i] = i;
    return v;
}

QStringList tablerow(const CellStore &cells, int r)
{
    QStringList row;
    for (int c = 0; c < cells.colCount(); ++c)
        row << cells.text(c, r);
    return row;
}
} // namespace

TEST(HistogramValues, DefaultLayout)
{
    // 1 to 10: IQR estimate 5 / 1.349, s = 3.03, h = 4.90 over a range of 9: 2 bins.
    const HistogramLayout ten = defaulthistogramlayout(oneTo(10));
    EXPECT_EQ(ten.bins, 2);
    EXPECT_EQ(ten.start, 1);
    EXPECT_EQ(ten.end, 10);
    // Missing values take no part.
    const HistogramLayout gaps = defaulthistogramlayout({0, NA, 4, 2, NA, 9});
    EXPECT_EQ(gaps.start, 2);
    EXPECT_EQ(gaps.end, 9);
    // A far outlier asks for millions of bins; the dialog offers 1000.
    TarrayD wide(1, 0);
    for (int i = 1; i <= 1000; ++i)
        wide.push_back(i / 1000.0);
    wide.push_back(1e6);
    EXPECT_EQ(defaulthistogramlayout(wide).bins, maxhistogrambins);
}

// The default layout of values of any size or sign: iris's petal widths
// (R 4.2.2 datasets::iris) times 1e12 and -1e12. The rule asks for 5 bins;
// numpy 1.24 histogram(x, bins=5) counts 49, 8, 41, 29, 23 over [0.1, 2.5]
// and the mirror image for -x (no value lies on an inner edge).
TEST(HistogramValues, DefaultLayoutOfValuesFarBeyondTheMissingCode)
{
    const std::vector<std::pair<double, int>> widths{
        {0.1, 5}, {0.2, 29}, {0.3, 7}, {0.4, 7}, {0.5, 1}, {0.6, 1},  {1, 7},   {1.1, 3}, {1.2, 5}, {1.3, 13}, {1.4, 8},
        {1.5, 12}, {1.6, 4}, {1.7, 2}, {1.8, 12}, {1.9, 5}, {2, 6}, {2.1, 6}, {2.2, 3}, {2.3, 8}, {2.4, 3}, {2.5, 3}};
    for (const double unit : {1e12, -1e12}) {
        SCOPED_TRACE(unit);
        TarrayD x(1, 0);
        for (const auto &[width, count] : widths)
            x.insert(x.end(), count, width * unit);
        const HistogramLayout layout = defaulthistogramlayout(x);
        ASSERT_EQ(layout.bins, 5);
        EXPECT_DOUBLE_EQ(layout.start, unit > 0 ? 0.1 * unit : 2.5 * unit);
        EXPECT_DOUBLE_EQ(layout.end, unit > 0 ? 2.5 * unit : 0.1 * unit);
        const CellStore cells = histogramnumbers({"x"}, {x}, layout.bins, layout.start, layout.end);
        QStringList counts;
        for (int b = 1; b <= layout.bins; ++b)
            counts << cells.text(2, b);
        EXPECT_EQ(counts, unit > 0 ? QStringList({"49", "8", "41", "29", "23"}) : QStringList({"23", "29", "41", "8", "49"}));
    }
    // Nothing present: both edges are left to the data (missing).
    const HistogramLayout none = defaulthistogramlayout({0, NA, NA});
    EXPECT_TRUE(ismissing(none.start) && ismissing(none.end));
}

TEST(HistogramValues, NumbersTable)
{
    // Three bins of width 3 over 1..10; the confidence limits are R's
    // binom.test(x, N)$conf.int * N, to 5 significant digits.
    const CellStore cells = histogramnumbers({"A", "B"}, {oneTo(10), {0, 2, 3, 9, NA}}, 3, 1, 10);
    ASSERT_EQ(cells.rowCount(), 4);
    ASSERT_EQ(cells.colCount(), 8);
    EXPECT_EQ(tablerow(cells, 0),
              QStringList({"Bin start", "Bin end", "A", "95% CI lo", "95% CI hi", "B", "95% CI lo", "95% CI hi"}));
    EXPECT_EQ(tablerow(cells, 1), QStringList({"1", "4", "3", "0.6674", "6.5245", "2", "0.2829", "2.9748"}));
    EXPECT_EQ(tablerow(cells, 2), QStringList({"4", "7", "3", "0.6674", "6.5245", "0", "0", "2.1228"}));
    EXPECT_EQ(tablerow(cells, 3), QStringList({"7", "10", "4", "1.2155", "7.3762", "1", "0.025211", "2.7171"}));
}

TEST(HistogramValues, UserRangeCountsOnlyTheValuesInside)
{
    // 2 to 8 in three bins: 2 and 3, 4 and 5, 6 to 8; 1, 9 and 10 are left
    // out, also of N (R: binom.test(2, 7), binom.test(3, 7)).
    const CellStore cells = histogramnumbers({"A"}, {oneTo(10)}, 3, 2, 8);
    EXPECT_EQ(tablerow(cells, 1), QStringList({"2", "4", "2", "0.25685", "4.9671"}));
    EXPECT_EQ(tablerow(cells, 3), QStringList({"6", "8", "3", "0.69292", "5.7116"}));
    // A bin holding every value has the upper limit N.
    EXPECT_EQ(tablerow(histogramnumbers({"A"}, {{0, 1, 1.5}}, 1, 1, 2), 1), QStringList({"1", "2", "2", "0.31623", "2"}));
    // Without a width there are no bins.
    EXPECT_EQ(histogramnumbers({"A"}, {{0, 4, 4}}, 5, 4, 4).rowCount(), 1);
    EXPECT_EQ(histogramnumbers({"A"}, {{0, 4, 5}}, 5, 6, 4).rowCount(), 1);
    // Bins of values far from zero: the bounds take the digits that tell
    // them apart (with 5 every bound read "1E6").
    const CellStore far = histogramnumbers({"A"}, {{0, 1e6 + 0.5, 1e6 + 1.5, 1e6 + 2.5}}, 3, 1e6, 1e6 + 3);
    EXPECT_EQ(tablerow(far, 1).mid(0, 2), QStringList({"1000000", "1000001"}));
    EXPECT_EQ(tablerow(far, 3).mid(0, 2), QStringList({"1000002", "1000003"}));
    // Bins 1.1382 wide near -1e8 show their bounds to 4 digits of the width
    // (by hand), not "-100000003" to "-100000002".
    const CellStore million = histogramnumbers({"A"}, {{0, -100000002.6585, -100000001.5203, -99999998.0}}, 3,
                                               -100000002.6585, -100000002.6585 + 3 * 1.1382);
    EXPECT_EQ(tablerow(million, 1).mid(0, 2), QStringList({"-100000002.659", "-100000001.52"}));
}

// Two samples over common bins, the first far narrower (spread 5.995) than
// the bins (76.451 wide), as they are and moved by 1e9. The rule asks for 2
// bins (numpy: range / h = 1.94); numpy 1.24 histogram(x, bins=2) has the
// edges 27.005, 103.456, 179.907 (plus 1e9) and counts 6, 0 and 3, 3. The
// bounds keep 4 significant digits of the narrow sample's spread, so that
// they move with the data: 1000000027.005, not 1000000027.01 (by hand).
TEST(HistogramValues, BoundsKeepTheDigitsOfTheNarrowestSample)
{
    const std::vector<double> narrow{27.005, 28.312, 30.118, 33.0, 29.47, 31.206},
        wide{60.25, 95.5, 140.75, 179.907, 112.4, 71.83};
    for (const double offset : {0.0, 1e9}) {
        SCOPED_TRACE(offset);
        TarrayD a(1, 0), b(1, 0), pooled(1, 0);
        for (const double v : narrow)
            a.push_back(v + offset);
        for (const double v : wide)
            b.push_back(v + offset);
        pooled.insert(pooled.end(), a.begin() + 1, a.end());
        pooled.insert(pooled.end(), b.begin() + 1, b.end());
        const HistogramLayout layout = defaulthistogramlayout(pooled);
        ASSERT_EQ(layout.bins, 2);
        const CellStore cells = histogramnumbers({"A", "B"}, {a, b}, layout.bins, layout.start, layout.end);
        if (offset == 0) {
            EXPECT_EQ(tablerow(cells, 1).mid(0, 3), QStringList({"27.005", "103.456", "6"}));
            EXPECT_EQ(tablerow(cells, 2).mid(0, 3), QStringList({"103.456", "179.907", "0"}));
        } else {
            EXPECT_EQ(tablerow(cells, 1).mid(0, 3), QStringList({"1000000027.005", "1000000103.456", "6"}));
            EXPECT_EQ(tablerow(cells, 2).mid(0, 3), QStringList({"1000000103.456", "1000000179.907", "0"}));
        }
        EXPECT_EQ(cells.text(5, 1), "3");
        EXPECT_EQ(cells.text(5, 2), "3");
    }
}

TEST_F(HistogramDialog, OneColumnSplitByThreeGroups)
{
    putRows(data, 1, {{"a", "1"}, {"b", "2"}, {"c", "3"}, {"a", "4"}, {"b", "5"}, {"c", "6"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    ThistogramForm &f = run(1, 1, 2, 6);
    ASSERT_TRUE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Histogram");
    EXPECT_FALSE(f.bihistogramCheck->isEnabled());
    EXPECT_EQ(f.binsSpin->value(), 2);
    EXPECT_EQ(f.startEdit->text(), "1");
    EXPECT_EQ(f.endEdit->text(), "6");
    EXPECT_EQ(graph()->ylabeltext, "Frequency");
    EXPECT_TRUE(graph()->absolutey);
    // Three series of bars in the first three colours of the default scheme.
    const TarrayCol colours = plottest::palette(3, 0);
    const auto bars = objects(otype::Rec);
    ASSERT_EQ(bars.size(), 6u);
    EXPECT_EQ(bars[0]->Color, colours[0]);
    EXPECT_EQ(bars[2]->Color, colours[1]);
    EXPECT_EQ(bars[4]->Color, colours[2]);
    EXPECT_EQ(f.TMSFMXGrid->objectName(), "TMSFMXGrid1");
    EXPECT_EQ(numbers(0, 2), "a");
    EXPECT_EQ(numbers(0, 8), "c");
    EXPECT_EQ(numbers()->rowCount(), 3);
    EXPECT_EQ(numbers(1, 1), "3.5");

    // More bins re-plot and refill the table.
    f.binsSpin->setValue(5);
    EXPECT_EQ(numbers()->rowCount(), 6);
    EXPECT_EQ(objects(otype::Rec).size(), 6u);
}

// Data from -2.64 to just above 0 in units of 1e-5, 1e-9 and 1e-12,
// northings every few metres and coordinates on either side of 0, upright
// and flipped: every axis label reads as its tick's value and no two alike
// (the x axis read "0.0" six times; flipped, the values' axis read -7.5 and
// 7.5 both as "7.5", the counts' absolute values).
TEST_F(HistogramDialog, AxisLabelsShowTheirTicks)
{
    std::vector<std::vector<double>> columns = plottest::smallunitcolumns();
    columns.push_back({6499990, 6499991.5, 6499993, 6499995.5, 6499997, 6499999.5});
    columns.push_back({-9.1, -6.2, -3, 0.5, 4, 8.2});
    for (int c = 1; c <= static_cast<int>(columns.size()); ++c) {
        const std::vector<double> &values = columns[c - 1];
        putNumbers(data, c, 1, values);
        ThistogramForm &f = run(c, 1, c, static_cast<int>(values.size()));
        ASSERT_TRUE(f.isVisible());
        for (const bool flip : {false, true}) {
            f.flipCheck->setChecked(flip);
            graphtest::expectaxesshowticks(graph(), QString::number(values[0]).toStdString() + (flip ? " flipped" : ""));
        }
        f.flipCheck->setChecked(false);
    }
}

TEST_F(HistogramDialog, CopyTakesTheShownTab)
{
    putRows(data, 1, {{"1"}, {"2"}, {"3"}, {"10"}});
    ThistogramForm &f = run(1, 1, 1, 4);
    QClipboard *clipboard = QGuiApplication::clipboard();
    clipboard->clear();
    f.copyButton->click();
    EXPECT_FALSE(clipboard->image().isNull()) << "the graph";
    f.TabControl1->setCurrentWidget(f.TabItem2);
    f.copyButton->click();
    // One column without a group column is headed "All"; 2 bins over 1..10.
    EXPECT_EQ(clipboard->text(), "Bin start\tBin end\tAll\t95% CI lo\t95% CI hi\r\n"
                                 "1\t5.5\t3\t0.77648\t3.9748\r\n"
                                 "5.5\t10\t1\t0.025238\t3.2235\r\n");
}

TEST_F(HistogramDialog, TypedEdgesAndBihistogram)
{
    putRows(data, 1, {{"1", "2"}, {"2", "3"}, {"3", "3"}, {"4", "5"}});
    ThistogramForm &f = run(1, 1, 2, 4);
    ASSERT_TRUE(f.bihistogramCheck->isEnabled());
    const size_t before = graph()->grobjects.size();
    typeInto(f.startEdit, "abc");
    EXPECT_EQ(graph()->grobjects.size(), before);
    EXPECT_EQ(numbers(1, 0), "1");
    typeInto(f.startEdit, "0");
    typeInto(f.endEdit, "4");
    f.binsSpin->setValue(4);
    EXPECT_EQ(numbers(4, 5), "2")
        << "the two 3s of B in the last bin; 5 lies beyond the end";

    // The second column hangs down, and a black line marks zero.
    f.bihistogramCheck->setChecked(true);
    double lowest = 0;
    for (const grobject *bar : objects(otype::Rec))
        lowest = std::min({lowest, bar->y1, bar->y2});
    EXPECT_EQ(lowest, -2) << "two 3s of the second column";
    const auto lines = objects(otype::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->y1, 0);
    EXPECT_EQ(lines[0]->x1, graph()->xscalestart);
    EXPECT_EQ(lines[0]->x2, graph()->xscaleend);
}

TEST_F(HistogramDialog, ASingleRowIsRefused)
{
    putRows(data, 1, {{"a", "1"}, {"b", "2"}, {"b", "3"}});
    data.MainGrid.setCell(col(1), 1, QStringLiteral("Group"));
    ThistogramForm &f = run(1, 1, 2, 3);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Need more than one value for histogram"}));
    EXPECT_EQ(graph(), nullptr);
    f.normalCheck->setChecked(true);
    EXPECT_EQ(graph(), nullptr) << "nothing is drawn into a refused window";
}

// Values from -1e308 to 1e308 span more than any axis holds: refused with
// the reason, where the window stayed empty. Up to 1.7e308 from 0 the span
// is a double: the bins end where the values do (by hand), and the graph's
// extent is finite.
TEST_F(HistogramDialog, ValuesNearTheLargestDouble)
{
    putColumn(data, 1, 1, {"1e308", "-1e308", "1e308", "-1e308", "5"});
    ThistogramForm &f = run(1, 1, 1, 5);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"Values too far apart to plot"}));
    EXPECT_EQ(graph(), nullptr);

    putColumn(data, 1, 1, {"0", "1.7e308", "3", "1.7e308", "5"});
    run(1, 1, 1, 5);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(numbers(numbers()->rowCount() - 1, 1), "1.7E308");
    expectfinite();
}

TEST_F(HistogramDialog, ConstantDataSaysNoSpreadOnce)
{
    putRows(data, 1, {{"4", "4"}, {"4", "4"}});
    ThistogramForm &f = run(1, 1, 2, 2);
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(messages(), QStringList({"No spread in data"}));
    EXPECT_EQ(numbers()->rowCount(), 1) << "the header only";
}

} // namespace histogram_test
