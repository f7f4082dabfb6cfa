#include "../table/tabletest.h"
#include "landmarks/reginterpol.h"
#include "landmarks/reginterpolUnit.h"
#include "landmarktest.h"
#include "platform/numberformat.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include <set>
#include <string_view>

namespace reginterpol_test {

namespace {

// Positions out of order, with two series.
const landmarktest::Rows unsorted = {{3, 2.5, 10}, {0, -1, 20}, {1.5, 4, 15}, {7, 0.5, 40}, {4.2, 3.3, 12}, {10, 8, 30}};

TarrayDD resampled(const landmarktest::Rows &rows, InterpolationMethod method, double newdt, int newM)
{
    const Tmyarray a = landmarktest::selection(rows);
    const SortedSeries s = sortseries(a.arr, a.numrows, a.numcolumns);
    EXPECT_EQ(resamplerefusal(s, method), QString());
    return resample(s, method, newdt, newM);
}

void expectColumn(const TarrayDD &out, int j, const std::vector<double> &expected, double tol = 1e-12)
{
    ASSERT_EQ(out.rows(), static_cast<int>(expected.size()) + 1);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(out[int(i) + 1][j], expected[i], tol) << "point " << i + 1 << " column " << j;
}

} // namespace

TEST(RegularInterpolation, LinearAndNearestAgainstReferences)
{
    // numpy.interp(xout, sorted x, y), the values of R's approx(x, y, xout).
    TarrayDD out = resampled(unsorted, InterpolationMethod::Linear, 2, 6);
    expectColumn(out, 1, {0, 2, 4, 6, 8, 10});
    expectColumn(out, 2, {-1, 3.5, 19.0 / 6, 1.5, 3, 8});
    expectColumn(out, 3, {20, 40.0 / 3, 35.0 / 3, 30, 110.0 / 3, 30});
    out = resampled(unsorted, InterpolationMethod::Linear, 0.75, 14);
    expectColumn(out, 2, {-1, 1.5, 4, 3.25, 2.5, 3, 3, 2.25, 1.5, 0.75, 1.75, 3.625, 5.5, 7.375});
    // scipy.interpolate.interp1d(x, y, kind="nearest-up"): 0.75 and 2.25 lie
    // half-way and take the later sample.
    out = resampled(unsorted, InterpolationMethod::Nearest, 0.75, 14);
    expectColumn(out, 2, {-1, 4, 4, 2.5, 2.5, 3.3, 3.3, 3.3, 0.5, 0.5, 0.5, 0.5, 8, 8});
    expectColumn(out, 3, {20, 15, 15, 10, 10, 12, 12, 12, 40, 40, 40, 40, 30, 30});
}

TEST(RegularInterpolation, QuadraticFollowsAParabola)
{
    const auto f = [](double x) { return 2 * x * x - 3 * x + 1; };
    landmarktest::Rows rows;
    for (double x : {4.0, 0.0, 1.3, 2.0, 7.5, 3.1, 6.0, 9.0})
        rows.push_back({x, f(x)});
    const TarrayDD out = resampled(rows, InterpolationMethod::Quadratic, 0.5, 19);
    for (int i = 1; i <= 19; ++i)
        EXPECT_NEAR(out[i][2], f(0.5 * (i - 1)), 1e-11) << "x " << out[i][1];
}

// On evenly spaced data resampled at the same spacing, the windowed sinc
// returns each sample: the other samples sit at zeros of the sinc.
TEST(RegularInterpolation, AntialiasingKeepsRegularSamples)
{
    landmarktest::Rows rows;
    for (int i = 0; i < 60; ++i)
        rows.push_back({100.0 + 0.5 * i, std::sin(0.3 * i) + 0.01 * i * i});
    const TarrayDD out = resampled(rows, InterpolationMethod::Antialiasing, 0.5, 60);
    for (int i = 1; i <= 60; ++i)
        EXPECT_NEAR(out[i][2], rows[i - 1][1], 1e-12) << "point " << i;
}

// At the mean spacing the last point lies on the last sample, in inches and
// in centimetres alike, though in centimetres x1 + 5 newdt misses 44.196 by
// 7e-15: the sample itself, not its windowed weight (numpy, the sum of y
// times the Hamming-windowed sinc of each sample, 1 at the last).
TEST(RegularInterpolation, AntialiasingAtTheLastSampleInAnyUnit)
{
    const double x[] = {1.3, 10.5, 13.4, 14.8, 15.2, 17.4}, y[] = {3, 5, 4, 6, 8, 7};
    for (const double unit : {1.0, 2.54}) {
        landmarktest::Rows rows;
        for (int i = 0; i < 6; ++i)
            rows.push_back({x[i] * unit, y[i]});
        const TarrayDD out = resampled(rows, InterpolationMethod::Antialiasing, (x[5] * unit - x[0] * unit) / 5, 6);
        EXPECT_NEAR(out[6][2], 11.074494222314547, 1e-12) << unit;
    }
}

// 20 samples 2 to 8 microseconds apart in Unix seconds (doubles hold them to
// 0.24 microseconds): each output point finds its own interval (numpy.interp
// on the same doubles) and the 40 positions are written as 40 texts; the
// same series kept its interval only less 1702707651. A value between
// samples of opposite sign that is 0 but for rounding (-0.1 and 0.1, 0.35
// of 0.7 along) is written "0", not "-1.38777878078E-17" (by hand).
TEST(RegularInterpolation, MicrosecondsInUnixSecondsAndZeroCrossings)
{
    const int gaps[19] = {3, 5, 2, 8, 4, 6, 2, 7, 3, 5, 8, 2, 4, 6, 3, 7, 2, 5, 8};
    const double y[20] = {9.74, -3.2, 5.5,   -9.84, 0.7,  2.25, -6.1, 8.3,  -0.4, 3.9,
                          -7.75, 1.05, 6.6, -2.95, 4.4, -5.3, 7.15, -1.6, 0.35, -8.2};
    landmarktest::Rows rows;
    for (int i = 0, micro = 0; i < 20; ++i) {
        micro += i > 0 ? gaps[i - 1] : 0;
        rows.push_back({1702707651 + micro * 1e-6, y[i]});
    }
    const Tmyarray a = landmarktest::selection(rows);
    const SortedSeries s = sortseries(a.arr, a.numrows, a.numcolumns);
    const double newdt = s.range() / 39;
    const std::vector<double> expected = {
        9.74, -0.21384615384615557, -0.7142857142857144, 3.428571428571428, -4.0875, -7.923636363636364,
        -4.72969696969697, -1.535757575757577, 0.8823529411764706, 1.7941176470588236, 0.5800000000000001,
        -2.4259999999999993, -5.765999999999998, 8.3, 5.6000000000000005, 2.5999999999999996, -0.4,
        2.576923076923077, 0.5714285714285712, -4.976190476190476, -6.683333333333334, -4.016666666666667,
        -1.3499999999999996, 1.05, 6.003125, 0.034374999999998934, -1.8192307692307694, 1.0076923076923077,
        3.8346153846153843, -1.258333333333332, -3.225, 0.9249999999999998, 4.659999999999999, 2.7750000000000004,
        -1.042857142857143, -0.2071428571428573, -0.6863636363636362, -3.2772727272727264, -5.6090909090909085, -8.2};
    expectColumn(resample(s, InterpolationMethod::Linear, newdt, 40), 2, expected, 1e-9);
    const Interpolated cells = interpolatedcells(a, s, InterpolationMethod::Linear, newdt, 40);
    ASSERT_TRUE(cells.done);
    std::set<std::string_view> positions;
    for (int i = 1; i <= 40; ++i)
        positions.insert(cells.writes.pending(a.datacolnums[1], a.firstrow + i - 1).value_or("none"));
    EXPECT_EQ(positions.size(), 40u);

    const Tmyarray crossing = landmarktest::selection({{0, -0.1}, {0.7, 0.1}});
    const SortedSeries c = sortseries(crossing.arr, 2, 2);
    const TarrayDD out = resample(c, InterpolationMethod::Linear, 0.35, 3);
    EXPECT_EQ(out[2][2], 0.0);
    EXPECT_FALSE(std::signbit(out[2][2]));
    const Interpolated zero = interpolatedcells(crossing, c, InterpolationMethod::Linear, 0.35, 3);
    EXPECT_EQ(zero.writes.pending(crossing.datacolnums[2], crossing.firstrow + 1), std::optional<std::string_view>("0"));
}

// A 1 MHz series in Unix seconds (20 samples 1 microsecond apart) resampled
// to 39 points half a microsecond apart: each position is written with the
// digits that give it back (17 where 16 would write two points alike;
// Python's repr of the same doubles gives 1702707651.0000005 for the second).
TEST(RegularInterpolation, PositionsReadBackAtMicrosecondSpacing)
{
    landmarktest::Rows rows;
    for (int k = 0; k < 20; ++k)
        rows.push_back({1702707651 + k * 1e-6, double(k % 3)});
    const Tmyarray a = landmarktest::selection(rows);
    const SortedSeries s = sortseries(a.arr, a.numrows, a.numcolumns);
    const double newdt = s.range() / 38;
    const TarrayDD out = resample(s, InterpolationMethod::Linear, newdt, 39);
    const Interpolated cells = interpolatedcells(a, s, InterpolationMethod::Linear, newdt, 39);
    ASSERT_TRUE(cells.done);
    std::set<std::string> texts;
    for (int i = 1; i <= 39; ++i) {
        const std::string text(cells.writes.pending(a.datacolnums[1], a.firstrow + i - 1).value_or("none"));
        texts.insert(text);
        double back = 0;
        EXPECT_TRUE(numfmt::parse(text, back, '.') && back == out[i][1]) << "point " << i << ": " << text;
    }
    EXPECT_EQ(texts.size(), 39u);
    EXPECT_EQ(texts.count("1702707651.0000005"), 1u);
}

namespace {

using namespace tabletest;

// Lets the window's background resampling end and hand its rows back, and
// a window that closed go.
void settle()
{
    testsupport::settletasks();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opens the window on the block and presses one of its Apply buttons after
// typing `text` into the edit beside it; returns the window, or null when it
// closed.
QPointer<TreginterpolForm> apply(const char *button, const char *text, const char *method = "linearRadio")
{
    QPointer<TreginterpolForm> form = findorcreateform<TreginterpolForm>(nullptr);
    form->execute();
    if (!form->isVisible())
        return form;
    form->findChild<QRadioButton *>(method)->setChecked(true);
    form->findChild<QLineEdit *>(button == std::string_view("nButton") ? "nEdit" : "dtEdit")->setText(text);
    form->findChild<QPushButton *>(button)->click();
    settle();
    return form;
}

} // namespace

// The positions are written in full (not 1990.8 for 1990.75), the values
// with the 12 digits of a computed figure (8/3 by hand), without the
// rounding of the interpolation (4.5 by hand, not 4.50000000000038); with
// fewer points the rest of the block is emptied, with more the table grows.
TEST(RegularInterpolationWindow, WritesTheResampledBlock)
{
    const auto irregular = {std::initializer_list<const char *>{"1991.5", "4"}, {"1990", "1"}, {"1990.25", "2"},
                            {"1991", "3"}};
    TmainData d;
    load(d, irregular);
    selectCells(d, 1, 1, 2, 4);
    QPointer<TreginterpolForm> form = findorcreateform<TreginterpolForm>(nullptr);
    form->execute();
    EXPECT_EQ(form->findChild<QLabel *>("nLabel")->text(), "4");
    EXPECT_EQ(form->findChild<QLabel *>("dtLabel")->text(), "0.5");
    EXPECT_EQ(form->findChild<QLineEdit *>("dtEdit")->text(), "0.5");
    delete form;

    UndoCheck undo(d);
    EXPECT_TRUE(apply("nButton", "3").isNull());
    EXPECT_EQ(column(d, 1, 1, 4), (QStringList{"1990", "1990.75", "1991.5", ""}));
    EXPECT_EQ(column(d, 2, 1, 4), (QStringList{"1", "2.66666666667", "4", ""}));
    undo.verify();

    TmainData shortTable;
    load(shortTable, irregular);
    shortTable.MainGrid.setRowCount(row(4) + 1);
    selectCells(shortTable, 1, 1, 2, 4);
    EXPECT_TRUE(apply("dtButton", "0.25").isNull());
    EXPECT_EQ(column(shortTable, 1, 1, 7),
              (QStringList{"1990", "1990.25", "1990.5", "1990.75", "1991", "1991.25", "1991.5"}));
    EXPECT_EQ(column(shortTable, 2, 1, 7), (QStringList{"1", "2", "2.33333333333", "2.66666666667", "3", "3.5", "4"}));
    EXPECT_EQ(dataRow(shortTable, 7, -2, 0), (QStringList{"Black", "Dot", "7"}));
    EXPECT_TRUE(messages().isEmpty());

    TmainData decimals;
    load(decimals, {{"1990.1", "1"}, {"1990.4", "2"}, {"1990.7", "3"}, {"1991.3", "5"}, {"1992.2", "4"}});
    selectCells(decimals, 1, 1, 2, 5);
    EXPECT_TRUE(apply("nButton", "3").isNull());
    EXPECT_EQ(column(decimals, 1, 1, 3), (QStringList{"1990.1", "1991.15", "1992.2"}));
    EXPECT_EQ(column(decimals, 2, 1, 3), (QStringList{"1", "4.5", "4"}));
}

// More points than rows write below the block: cells there that hold data
// are counted and the user is asked; keeping the table is the default.
TEST(RegularInterpolationWindow, WritingOverCellsBelowTheBlockAsksFirst)
{
    TmainData d;
    load(d, {{"0", "1"}, {"2", "3"}, {"", "kept"}, {"note", ""}});
    selectCells(d, 1, 1, 2, 2);
    UndoCheck undo(d);
    testsupport::modal().pushText("No");
    QPointer<TreginterpolForm> form = apply("nButton", "4");
    EXPECT_EQ(messages(), QStringList{"2 cells below the selection would be written over, in A, B.\nGo on?"});
    ASSERT_FALSE(form.isNull()) << "the window stays open";
    undo.verifyUnchanged();

    testsupport::modal().pushText("Yes");
    form->findChild<QPushButton *>("nButton")->click();
    settle();
    EXPECT_EQ(column(d, 2, 1, 4), (QStringList{"1", "1.66666666667", "2.33333333333", "3"}));
    delete form;
}

// A row without a position has no place in the series: it is left out and
// named, not put at the mean position where its value would bend the series.
// By hand: linear between (1, 2) and (5, 5) gives 3.5 at x = 3 (at the mean
// x of 3 the row's 20 would stand there instead).
TEST(RegularInterpolationWindow, RowsWithoutAPositionAreLeftOut)
{
    TmainData d;
    load(d, {{"1", "2"}, {"5", "5"}, {"?", "20"}});
    selectCells(d, 1, 1, 2, 3);
    EXPECT_TRUE(apply("nButton", "3").isNull());
    EXPECT_EQ(messages(), QStringList{"1 row without a position (x) left out of the series: 3"});
    EXPECT_EQ(column(d, 1, 1, 3), (QStringList{"1", "3", "5"}));
    EXPECT_EQ(column(d, 2, 1, 3), (QStringList{"2", "3.5", "5"}));
}

// A missing series value is filled with its column's mean over the rows
// with a position before interpolating, and its row is named beside the
// rows left out (which are not named again). By hand: B's mean over rows
// 1-4 is (2 + 8 + 2) / 3 = 4 at x = 3, C's (1 + 4 + 1) / 3 = 2 at x = 5.
TEST(RegularInterpolationWindow, MissingValuesFilledWithTheMeanAreNamed)
{
    TmainData d;
    load(d, {{"1", "2", "1"}, {"3", "?", "4"}, {"5", "8", "?"}, {"7", "2", "1"}, {"?", "20", "?"}});
    selectCells(d, 1, 1, 3, 5);
    EXPECT_TRUE(apply("nButton", "4").isNull());
    EXPECT_EQ(messages(), QStringList{"1 row without a position (x) left out of the series: 5\n"
                                      "2 rows with a missing value, filled with the mean of its column: 2, 3"});
    EXPECT_EQ(column(d, 2, 1, 4), (QStringList{"2", "4", "8", "2"}));
    EXPECT_EQ(column(d, 3, 1, 4), (QStringList{"1", "4", "2", "1"}));
}

TEST(RegularInterpolationWindow, RefusalsLeaveTheTableAlone)
{
    struct Case {
        std::vector<std::vector<const char *>> rows;
        const char *button, *text, *method;
        const char *message;
        bool opens; // the window is shown and stays open after the refusal
    };
    const Case cases[] = {
        {{{"1", "2"}}, "nButton", "5", "linearRadio", "At least two rows required", false},
        {{{"1"}, {"2"}}, "nButton", "5", "linearRadio", "Need at least two selected columns", false},
        {{{"1", "?"}, {"2", "?"}}, "nButton", "5", "linearRadio", "No valid data in column B", false},
        {{{"1", "2"}, {"?", "3"}}, "nButton", "5", "linearRadio", "At least two rows with a position (x) required",
         false},
        {{{"1", "2"}, {"3", "4"}}, "nButton", "1", "linearRadio", "Invalid N value", true},
        {{{"1", "2"}, {"3", "4"}}, "nButton", "many", "linearRadio", "Invalid N value", true},
        {{{"1", "2"}, {"3", "4"}}, "dtButton", "0", "linearRadio", "Invalid numerical value", true},
        {{{"1", "2"}, {"3", "4"}}, "dtButton", "-0.5", "linearRadio", "Invalid numerical value", true},
        {{{"1", "2"}, {"3", "4"}}, "dtButton", "abc", "linearRadio", "Invalid numerical value", true},
        {{{"1", "2"}, {"3", "4"}, {"1", "5"}}, "nButton", "5", "nearestRadio", "Duplicate x values not allowed", true},
        {{{"1", "2"}, {"3", "4"}}, "nButton", "5", "quadRadio", "Quadratic interpolation needs at least 3 rows", true},
        {{{"1", "2"}, {"3", "4"}}, "dtButton", "1e-12", "linearRadio", "The table would become too large", true},
        // The range of x overflows: every position and value would be NaN.
        {{{"-1e308", "1"}, {"1e308", "2"}}, "nButton", "2", "linearRadio",
         "The x values span too wide a range to interpolate", true},
        {{{"0", "-1e308"}, {"1", "1e308"}}, "nButton", "3", "linearRadio", "The interpolated values of B overflow", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        TmainData d;
        loadSelected(d, c.rows);
        UndoCheck undo(d);
        QPointer<TreginterpolForm> form = apply(c.button, c.text, c.method);
        EXPECT_EQ(messages(), QStringList{c.message});
        EXPECT_EQ(!form.isNull() && form->isVisible(), c.opens);
        undo.verifyUnchanged();
        delete form;
        testsupport::modal().clear();
    }
}

} // namespace reginterpol_test
