#include "../table/tabletest.h"
#include "landmarks/reginterpol.h"
#include "landmarks/reginterpolUnit.h"
#include "landmarktest.h"

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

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

namespace {

using namespace tabletest;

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
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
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
