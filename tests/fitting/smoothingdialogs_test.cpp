// The smoothing dialogs on a table: what they show, the refusals, option
// changes and the background tasks.
#include "../plots/plotdialogtest.h"
#include "fitting/deboorUnit.h"
#include "fitting/filterUnit.h"
#include "fitting/loessUnit.h"
#include "fitting/smoothUnit.h"
#include "numlib/random.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QSpinBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

namespace smoothingdialogs_test {

using namespace tabletest;

namespace {

template <class Form> class SmoothingDialog : public plottest::PlotDialogTest<Form> {
protected:
    void SetUp() override
    {
        plottest::PlotDialogTest<Form>::SetUp();
        testsupport::modal().clear();
    }
    QStringList messages() const { return testsupport::modal().messages(); }
    // For the dialogs with a background task.
    bool waitWhileBusy() const
    {
        const QDeadlineTimer deadline(60000);
        while (this->form->processing() && !deadline.hasExpired())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        return !this->form->processing();
    }
};

using LoessDialog = SmoothingDialog<TloessForm>;
using SmoothDialog = SmoothingDialog<TsmoothForm>;
using FilterDialog = SmoothingDialog<TfilterForm>;
using SplineDialog = SmoothingDialog<TdeboorForm>;

// R: lowess(1:10, y, f = 0.5, iter = 2, delta = 0).
const std::initializer_list<std::initializer_list<const char *>> loessTable = {
    {"1", "2.1"}, {"2", "3.9"}, {"3", "6.2"}, {"4", "7.8"}, {"5", "12.5"},
    {"6", "11.9"}, {"7", "14.2"}, {"8", "15.8"}, {"9", "18.3"}, {"10", "25.0"}};

} // namespace

TEST_F(LoessDialog, SmoothsAndBootstrapsInTheBackground)
{
    load(data, loessTable);
    TloessForm &f = run(1, 1, 2, 10);
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.smoothEdit->text(), "0.2");
    f.smoothEdit->setText("0.5");
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 0), "LOESS");
    // To a ten-thousandth of the spread of y (22.9): 2.05178 and 24.2920.
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 1), "2.0518");
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 10), "24.292");
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);

    // A text that is no number keeps the factor.
    f.smoothEdit->setText("abc");
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.smoothingfactor(), 0.5);

    setrandomseed(-2);
    f.bootCheck->setChecked(true);
    EXPECT_TRUE(f.processing());
    EXPECT_FALSE(f.computeButton->isEnabled());
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 7);
    EXPECT_EQ(f.TMSFMXGrid1->cell(6, 0), "97.5 percentile");
    EXPECT_EQ(objects(otype::Polyline).size(), 3u) << "the curve and the band";
    const QString lo = f.TMSFMXGrid1->cell(5, 4);
    setrandomseed(-2);
    f.computeButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->cell(5, 4), lo) << "the band repeats from the seed";

    f.bootCheck->setChecked(false);
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_EQ(f.TMSFMXGrid1->colCount(), 5);
    EXPECT_EQ(objects(otype::Polyline).size(), 1u);
}

// The same y in ten-thousandths beside 1e8: the smoothed values spread over
// 0.00229 print their millionths (15 digits), R's lowess times 1e-4 plus 1e8
// (2.05178, 4.03845, 8.56399 and 24.2920 for rows 1, 2, 4 and 10); at twelve
// they all read 100000000. A shift moves the bootstrap band by as much (the
// same resampled residuals are added to the fitted values), but for the
// robustness weights of a replicate, which the rounding of values beside 1e8
// (1.5e-8) moves where its residuals nearly vanish: the band from the same
// seed lies within 2% of the spread of the band without the offset, where
// twelve digits were a thousandth, 40% of it, off.
TEST_F(LoessDialog, FiguresBesideAnOffsetKeepTheDigitsOfTheSpread)
{
    const auto bandof = [this](std::initializer_list<std::initializer_list<const char *>> table) {
        load(data, table);
        TloessForm &f = run(1, 1, 2, 10);
        EXPECT_TRUE(waitWhileBusy());
        f.smoothEdit->setText("0.5");
        f.computeButton->click();
        EXPECT_TRUE(waitWhileBusy());
        setrandomseed(-2);
        f.bootCheck->setChecked(true);
        EXPECT_TRUE(waitWhileBusy());
        std::vector<double> band;
        for (int i = 1; i <= 10; ++i)
            for (const int c : {5, 6}) {
                double v = 0;
                EXPECT_TRUE(numfmt::parse(f.TMSFMXGrid1->cell(c, i), v)) << f.TMSFMXGrid1->cell(c, i).toStdString();
                band.push_back(v);
            }
        return band;
    };
    const std::vector<double> base = bandof({{"1", "0.00021"}, {"2", "0.00039"}, {"3", "0.00062"}, {"4", "0.00078"},
                                             {"5", "0.00125"}, {"6", "0.00119"}, {"7", "0.00142"}, {"8", "0.00158"},
                                             {"9", "0.00183"}, {"10", "0.0025"}});
    const std::vector<double> shifted =
        bandof({{"1", "100000000.00021"}, {"2", "100000000.00039"}, {"3", "100000000.00062"},
                {"4", "100000000.00078"}, {"5", "100000000.00125"}, {"6", "100000000.00119"},
                {"7", "100000000.00142"}, {"8", "100000000.00158"}, {"9", "100000000.00183"},
                {"10", "100000000.0025"}});
    const platform::ResultGrid &grid = *form->TMSFMXGrid1;
    const char *smoothed[][2] = {{"1", "100000000.000205"}, {"2", "100000000.000404"}, {"4", "100000000.000856"},
                                 {"10", "100000000.002429"}};
    for (const auto &[row, text] : smoothed)
        EXPECT_EQ(grid.cell(3, std::stoi(row)).toStdString(), text) << row;
    ASSERT_EQ(shifted.size(), base.size());
    for (size_t k = 0; k < base.size(); ++k)
        EXPECT_NEAR(shifted[k] - 1e8, base[k], 5e-5) << k;
}

TEST_F(LoessDialog, MissingRowsAreListedEmpty)
{
    load(data, {{"3", "30"}, {"", "40"}, {"1", "10"}, {"2", ""}, {"5", "50"}});
    TloessForm &f = run(1, 1, 2, 5);
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 6);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "1");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), "5");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 4), "");
}

TEST_F(LoessDialog, Refusals)
{
    load(data, {{"1", "2", "3"}, {"4", "", "6"}, {"", "8", "9"}});
    run(1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList{"Two columns must be selected"});
    testsupport::modal().clear();
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"At least 2 value pairs must be given"});
    EXPECT_FALSE(form->isVisible());
}

TEST_F(SmoothDialog, SmoothsAtEveryChange)
{
    load(data, {{"2"}, {"4"}, {"9"}, {"1"}, {"?"}, {"7"}, {"3"}, {"8"}});
    TsmoothForm &f = run(1, 1, 1, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.avnSpin->value(), 3);
    EXPECT_EQ(f.avnSpin->maximum(), 4);
    EXPECT_EQ(f.lambdaEdit->text(), "0.8");
    EXPECT_FALSE(f.alphaSpin->isEnabled());
    EXPECT_FALSE(f.lambdaEdit->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 8);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 0), "3");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 4), "?");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 5), "5");

    f.filtertypeCombo->setCurrentIndex(3); // AR1
    EXPECT_TRUE(f.alphaSpin->isEnabled());
    EXPECT_FALSE(f.avnSpin->isEnabled());
    f.alphaSpin->setValue(0);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 2), "9");

    f.filtertypeCombo->setCurrentIndex(6); // non-local means
    EXPECT_TRUE(f.lambdaEdit->isEnabled());
    const QString before = f.TMSFMXGrid1->cell(0, 3);
    for (const char *text : {"x", "0", "-1"}) {
        f.lambdaEdit->setText(text);
        emit f.lambdaEdit->textEdited(text);
    }
    EXPECT_EQ(messages(), QStringList(3, "Illegal value for lambda"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 3), before);
    f.avnSpin->setValue(4); // other controls go on with the last accepted lambda
    EXPECT_EQ(f.avnSpin->value(), 4);
    EXPECT_FALSE(objects(otype::Line).empty());
}

// The series of SmoothsAtEveryChange near 1,000,000: the smoothed rows read
// apart (with 5 digits all read "1E6"), 1e6 plus the means of 2 and 4, of 4,
// 9 and 1 (14/3), and of 7 and 3 by hand, to a thousandth of the series'
// standard deviation (3.13, numpy).
TEST_F(SmoothDialog, SeriesFarFromZeroReadsApart)
{
    load(data, {{"1000002"}, {"1000004"}, {"1000009"}, {"1000001"}, {"?"}, {"1000007"}, {"1000003"}, {"1000008"}});
    TsmoothForm &f = run(1, 1, 1, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 0), "1000003");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 2), "1000004.667");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 4), "?");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 5), "1000005");
}

TEST_F(SmoothDialog, ShortSeriesAndRefusals)
{
    load(data, {{"3", "1"}, {"1", "2"}, {"2", "3"}});
    TsmoothForm &f = run(1, 1, 1, 3);
    EXPECT_EQ(f.avnSpin->value(), 1) << "the maximum 1 lowers the minimum";
    EXPECT_EQ(f.smoothed(), (TarrayD{0, 3, 1, 2}));
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"One column must be selected"});
    testsupport::modal().clear();
    run(1, 1, 1, 2);
    EXPECT_EQ(messages(), QStringList{"At least 3 values must be given"});
}

TEST_F(FilterDialog, DesignsAtEveryChangeAndAppliesOnRequest)
{
    std::vector<std::vector<const char *>> rows(100, {"5"});
    rows[40] = {""}; // filled by interpolation
    data.MainGrid.setRowCount(row(100) + 1);
    loadSelected(data, rows);
    TfilterForm &f = run(1, 1, 1, 100);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.tapsSpin->value(), 67);
    EXPECT_EQ(f.design().specN, 2048);
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 2049);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Gain");

    // Before "Apply filter" the data plot shows the series itself.
    f.plotCombo->setCurrentIndex(3);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 41), "5");
    f.applyButton->click();
    EXPECT_TRUE(messages().isEmpty());
    EXPECT_NEAR(f.filtered()[50], 5, 0.5);
    EXPECT_LT(f.filtered()[1], 4.0) << "zeros beyond the ends";
    const QString applied = f.TMSFMXGrid1->cell(1, 50);
    f.tapsSpin->setValue(21); // redesigns, but the filtered data stay
    EXPECT_EQ(f.design().h.size(), 21u);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 50), applied);

    f.plotCombo->setCurrentIndex(2);
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 22);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 1), "1");

    f.filtertypeCombo->setCurrentIndex(1); // Highpass: "To" becomes 0.5
    EXPECT_DOUBLE_EQ(f.toSpin->value(), 0.5);
    EXPECT_DOUBLE_EQ(f.fromSpin->value(), 0.01);

    // A design that does not converge warns when applied.
    f.filtertypeCombo->setCurrentIndex(0);
    f.tapsSpin->setValue(41);
    f.transSpin->setValue(0.2);
    f.toSpin->setValue(0.31);
    ASSERT_TRUE(f.design().failed);
    f.applyButton->click();
    EXPECT_EQ(messages(), QStringList{"The filter does not seem optimal - another order suggested"});
}

// The series 1e8 + k/1000 with its fifth value missing, shown as filtered
// before "Apply filter": the data themselves, the missing one interpolated
// (100000000.005, by hand), to a thousandth of their spread of 0.009 (15
// digits); at 5 digits they all read 1E08.
TEST_F(FilterDialog, SeriesBesideAnOffsetKeepsTheDigitsOfItsSpread)
{
    load(data, {{"100000000.001"}, {"100000000.002"}, {"100000000.003"}, {"100000000.004"}, {""},
                {"100000000.006"}, {"100000000.007"}, {"100000000.008"}, {"100000000.009"}, {"100000000.01"}});
    TfilterForm &f = run(1, 1, 1, 10);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    f.plotCombo->setCurrentIndex(3);
    const char *expected[] = {"100000000.001", "100000000.004", "100000000.005", "100000000.006", "100000000.01"};
    const int rows[] = {1, 4, 5, 6, 10};
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(f.TMSFMXGrid1->cell(1, rows[k]).toStdString(), expected[k]) << rows[k];
}

TEST_F(FilterDialog, LogResponseAndRefusals)
{
    load(data, {{"1", "2"}, {"3", "4"}, {"5", "6"}});
    run(1, 1, 2, 3);
    EXPECT_EQ(messages(), QStringList{"One column must be selected"});
    testsupport::modal().clear();
    run(1, 1, 1, 2);
    EXPECT_EQ(messages(), QStringList{"At least 3 values must be given"});
    testsupport::modal().clear();
    TfilterForm &f = run(1, 1, 1, 3);
    ASSERT_TRUE(messages().isEmpty());
    f.plotCombo->setCurrentIndex(1);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 0), "Gain (dB)");
    const double db = 20 * std::log10(f.design().hspec[1]);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), numfmt::gen(db, 5, 2));
}

// x, y, error and the interpolation abscissae; the repeated x = 3 is fitted
// as one point. Factor 0: the natural spline through the merged points.
TEST_F(SplineDialog, FitsOptimizesAndBootstraps)
{
    load(data, {{"0", "1", "0.5", "0.5"}, {"1", "2.2", "0.2", "2"}, {"2.5", "1.7", "0.4", "3.5"},
                {"3", "3.4", "0.3", ""}, {"3", "3.4", "0.3", ""}, {"4.5", "2.9", "0.6", ""}, {"6", "4.8", "0.25", ""}});
    TdeboorForm &f = run(1, 1, 4, 7);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->rowCount(), 8);
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 4), f.TMSFMXGrid1->cell(3, 5)) << "rows of one x share the fit";
    EXPECT_TRUE(f.errorbarCheck->isEnabled());
    f.smoothEdit->setText("0");
    f.computeButton->click();
    EXPECT_EQ(f.TMSFMXGrid1->cell(3, 2), "2.2");
    EXPECT_EQ(f.TMSFMXGrid2->colCount(), 3);
    // scipy CubicSpline, natural: 1.86894502228826, to a ten-thousandth of
    // the standard deviation of y (1.26).
    EXPECT_EQ(f.TMSFMXGrid2->cell(1, 1), "1.8689");
    EXPECT_EQ(f.TMSFMXGrid2->cell(2, 3), "") << "the last row has no difference";

    f.crossvalButton->click();
    ASSERT_TRUE(waitWhileBusy());
    EXPECT_GE(f.smoothingfactor(), 0);
    EXPECT_EQ(f.smoothEdit->text(), numfmt::floattostr(f.smoothingfactor()));

    f.bootstrapButton->click();
    EXPECT_FALSE(f.bootstrapButton->isEnabled());
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.confCheck->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid2->colCount(), 7);
    EXPECT_EQ(f.TMSFMXGrid2->cell(2, 0), "Lower 95% point");
    f.confCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Polyline).size(), 3u);
}

// The given y near 1,000,000: the column of y reads apart (with 5 digits all
// read "1E6"), 8 digits for 1000001.7 beside 1000002.2; x keeps its 5.
TEST_F(SplineDialog, GivenValuesFarFromZeroReadApart)
{
    load(data, {{"0", "1000001"}, {"1", "1000002.2"}, {"2.5", "1000001.7"}, {"3", "1000003.4"}, {"4.5", "1000002.9"},
                {"6", "1000004.8"}});
    TdeboorForm &f = run(1, 1, 2, 6);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const QStringList y = {f.TMSFMXGrid1->cell(2, 1), f.TMSFMXGrid1->cell(2, 2), f.TMSFMXGrid1->cell(2, 3)};
    EXPECT_EQ(y, QStringList({"1000001", "1000002.2", "1000001.7"}));
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), "2.5");
    EXPECT_NE(f.TMSFMXGrid1->cell(3, 1), f.TMSFMXGrid1->cell(3, 6)) << "the smoothed ends";
}

// Points on the line y = 1e8 + 1e-4 x, which a smoothing spline keeps
// whatever its smoothing (a line bends nowhere), with errors of 1e-9, below
// the rounding of values beside 1e8: the curve and its bootstrap band at
// x = 1.5, 2.5 and 3.5 are the line there, by hand 100000000.00015,
// .00025 and .00035, printed to a thousandth of the standard deviation of y
// (1.6e-4, 15 digits). At twelve digits they all read 100000000.
TEST_F(SplineDialog, InterpolatedCurveBesideAnOffsetKeepsTheDigitsOfTheSpread)
{
    load(data, {{"1", "100000000.0001", "1e-9", "1.5"}, {"2", "100000000.0002", "1e-9", "2.5"},
                {"3", "100000000.0003", "1e-9", "3.5"}, {"4", "100000000.0004", "1e-9", ""},
                {"5", "100000000.0005", "1e-9", ""}});
    TdeboorForm &f = run(1, 1, 4, 5);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    f.bootstrapButton->click();
    ASSERT_TRUE(waitWhileBusy());
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const platform::ResultGrid &grid = *f.TMSFMXGrid2;
    ASSERT_EQ(grid.colCount(), 7);
    const char *line[] = {"100000000.00015", "100000000.00025", "100000000.00035"};
    for (int r = 1; r <= 3; ++r)
        for (const int c : {1, 2, 3})
            EXPECT_EQ(grid.cell(c, r).toStdString(), line[r - 1]) << r << " " << c;
}

TEST_F(SplineDialog, Refusals)
{
    load(data, {{"1", "2", "0.5", "1", "1"}, {"1", "3", "0", "2", "2"}, {"1", "4", "0.5", "3", "3"}});
    struct Case {
        int columns;
        const char *message;
    };
    const Case cases[] = {{1, "At least two columns must be selected"},
                          {2, "At least two different x values are needed"},
                          {3, "Standard errors must be positive"},
                          {5, "Need additional column with x upper boundaries"}};
    for (const Case &c : cases) {
        testsupport::modal().clear();
        run(1, 1, c.columns, 3);
        EXPECT_EQ(messages(), QStringList{c.message}) << c.columns;
    }
    EXPECT_FALSE(form->isVisible());
    // Two columns: errors from y's spread, no error bars, no optimisation of
    // two distinct x.
    load(data, {{"1", "2"}, {"2", "3"}, {"2", "5"}});
    testsupport::modal().clear();
    TdeboorForm &f = run(1, 1, 2, 3);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_FALSE(f.errorbarCheck->isEnabled());
    EXPECT_FALSE(f.crossvalButton->isEnabled());
    EXPECT_EQ(f.TMSFMXGrid1->cell(4, 1), numfmt::gen(0.1 * std::sqrt(7.0 / 3), 5));
}

// Error bars: two of column 7's errors in y (none where it is missing) and
// the x range of columns 5 and 6, or x ± 2 × column 5 where column 6 is 0.
TEST_F(SplineDialog, ErrorBarsFollowTheColumns)
{
    load(data, {{"1", "2", "0.5", "1.5", "0.2", "0", "0.1"},
                {"2", "3", "0.5", "", "1.5", "2.5", ""},
                {"3", "5", "0.5", "", "2.8", "3.1", "0.3"}});
    TdeboorForm &f = run(1, 1, 7, 3);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    f.errorbarCheck->setChecked(true);
    const auto ybars = objects(otype::Vertbarline), xbars = objects(otype::Horibarline);
    ASSERT_EQ(ybars.size(), 3u);
    ASSERT_EQ(xbars.size(), 3u);
    EXPECT_DOUBLE_EQ(ybars[0]->y1, 1.8);
    EXPECT_DOUBLE_EQ(ybars[0]->y2, 2.2);
    EXPECT_DOUBLE_EQ(ybars[1]->y1, ybars[1]->y2);
    EXPECT_DOUBLE_EQ(xbars[0]->x1, 0.6);
    EXPECT_DOUBLE_EQ(xbars[0]->x2, 1.4);
    EXPECT_DOUBLE_EQ(xbars[1]->x1, 1.5);
    EXPECT_DOUBLE_EQ(xbars[1]->x2, 2.5);
    f.flipCheck->setChecked(true);
    EXPECT_EQ(objects(otype::Horibarline).size(), 3u);
    EXPECT_DOUBLE_EQ(objects(otype::Horibarline)[0]->x1, 1.8) << "flipped: the y bars lie along x";
}

} // namespace smoothingdialogs_test
