// The model dialogs on a table: what they show, Copy of each kind of tab,
// option changes that re-plot without recomputing, refusals that leave an
// open window as it was, and the polynomial bootstrap as a background task.
#include "farfromzero.h"
#include "glmpeers.h"
#include "modeldialogtest.h"
#include "polynomialpeer.h"
#include "linear/glimUnit.h"
#include "linear/linmodUnit.h"
#include "linear/linmultimultiUnit.h"
#include "linear/linmultipleUnit.h"
#include "linear/linmultivarUnit.h"
#include "linear/modelcolors.h"
#include "linear/polynomialUnit.h"
#include "numlib/random.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "printedequation.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QResizeEvent>
#include <QSpinBox>
#include <QTabWidget>
#include <QToolButton>

namespace dialogs_test {

using namespace tabletest;

namespace {

// sr on pop15 of LifeCycleSavings (R datasets), the first 25 rows.
constexpr double pop15[] = {29.35, 23.32, 23.8,  41.89, 42.19, 31.72, 39.74, 44.75, 46.64, 47.64, 24.42, 46.31, 27.84,
                            25.06, 23.31, 25.62, 46.05, 47.32, 34.03, 41.31, 31.16, 24.52, 27.01, 41.74, 21.8};
constexpr const char *sr[] = {"11.43", "12.07", "13.17", "5.75",  "12.88", "8.79",  "0.6",   "11.9",  "4.98",
                              "10.78", "16.85", "3.59",  "11.24", "12.64", "12.55", "10.67", "3.01",  "7.7",
                              "1.27",  "9",     "11.34", "14.28", "21.1",  "3.98",  "10.35"};

// x = offset + sign pop15 to 2 decimals in column 1, sr in column 2.
void putsavings(TmainData &data, double offset, double sign)
{
    for (int r = 1; r <= 25; ++r) {
        put(data, 1, r, QByteArray::number(offset + sign * pop15[r - 1], 'f', 2).constData());
        put(data, 2, r, sr[r - 1]);
    }
}

// y, x1, x2 (R: summary(lm(y ~ x1 + x2))).
void loadMultiple(TmainData &d)
{
    load(d, {{"3.1", "1", "2.0"},
             {"4.0", "2", "1.5"},
             {"5.2", "3", "3.7"},
             {"6.8", "4", "2.2"},
             {"7.1", "5", "5.1"},
             {"9.4", "6", "4.0"},
             {"10.0", "7", "6.3"},
             {"11.9", "8", "5.5"}});
}

QString copied() { return QGuiApplication::clipboard()->text(); }

using MultipleDialog = ModelDialog<TlinmultipleForm>;
using MultiMultiDialog = ModelDialog<TlinmultimultiForm>;
using MultivarDialog = ModelDialog<TlinmultivarForm>;
using GlmDialog = ModelDialog<TglimForm>;
using PolynomialDialog = ModelDialog<TpolynomialForm>;
using LinearFitDialog = ModelDialog<TlinmodForm>;

} // namespace

TEST_F(MultipleDialog, ShowsTheFitAndCopiesEachTab)
{
    loadMultiple(data);
    TlinmultipleForm &f = run(1, 1, 3, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_TRUE(f.isVisible());
    EXPECT_EQ(f.TabControl1->currentWidget(), f.TabItemStats);
    const QString markup = f.stat_HTMLText->markup();
    EXPECT_TRUE(markup.contains("<b>Multiple <i>R</i><sup>2</sup>:</b><ind x=\"140\">0.99232<br>"));
    EXPECT_TRUE(markup.contains("<b>df1, df2</b>:<ind x=\"140\">2, 5<br>"));
    EXPECT_TRUE(markup.contains("<b><i>p</i></b>:<ind x=\"140\">5.1682E-06<br>"));
    f.copyButtonClick();
    EXPECT_TRUE(copied().startsWith("Dependent variable:\t"));

    f.TabControl1->setCurrentWidget(f.TabItemNumbers);
    f.copyButtonClick();
    const QStringList lines = copied().split("\r\n");
    EXPECT_EQ(lines[0], "\tCoeff.\tStd.err.\tt\tp\tR^2");
    EXPECT_EQ(lines[1], "Constant\t1.8758\t0.2808\t6.6801\t0.001136\t");
    EXPECT_TRUE(lines[2].endsWith("\t1.425\t0.096548\t14.76\t2.581E-05\t0.98504"));

    // Too few rows: refused, and the window keeps its results.
    run(1, 1, 3, 3);
    EXPECT_EQ(messages(), QStringList{"Need more rows than columns"});
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 2), "1.425");
}

// A row without its dependent is left out, a missing independent takes its
// column's mean, and the text says so. Reference: R 4.2.2, rows with y
// present, x2 filled with their mean: coef(lm(y ~ x1 + x2, d)).
TEST_F(MultipleDialog, LeavesOutRowsWithoutTheDependentAndFillsTheOthers)
{
    loadMultiple(data);
    put(data, 1, 3, "");
    put(data, 3, 6, "?");
    TlinmultipleForm &f = run(1, 1, 3, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 2), "1.4416");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 3), "-0.3112");
    const QString markup = f.stat_HTMLText->markup();
    EXPECT_TRUE(markup.contains("<b><i>N</i>:</b><ind x=\"140\">7<br>"
                                "<b>Rows left out:</b><ind x=\"140\">1 (dependent missing)<br>"
                                "<b>Cells filled:</b><ind x=\"140\">1 (column means)<br>"))
        << markup.toStdString();
}

TEST_F(MultiMultiDialog, AsksForTheDependentsAndFillsThreeSections)
{
    load(data, {{"5.1", "2.2", "1", "3.3"},
                {"6.3", "1.9", "2", "1.2"},
                {"7.0", "3.5", "3", "4.4"},
                {"8.8", "3.1", "4", "2.1"},
                {"9.1", "4.8", "5", "6.0"},
                {"10.7", "4.0", "6", "3.9"},
                {"11.2", "5.9", "7", "7.7"},
                {"13.0", "5.2", "8", "5.0"},
                {"13.1", "7.1", "9", "8.1"},
                {"15.2", "6.6", "10", "6.4"}});
    testsupport::modal().push(QStringLiteral("2"));
    TlinmultimultiForm &f = run(1, 1, 4, 10);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.lambdaLabel->text(), "0.0001031");
    EXPECT_EQ(f.FLabel->text(), "292.5");
    EXPECT_EQ(f.df1Label->text(), "4");
    EXPECT_EQ(f.df2Label->text(), "12");
    EXPECT_EQ(f.pregLabel->text(), "7.594E-12");
    const platform::ResultGrid &g = *f.TMSFMXGrid1;
    EXPECT_EQ(g.rowCount(), 3 * 2 + 2 + 2 + 6);
    for (int row : {0, 4, 8}) {
        EXPECT_EQ(g.span(0, row), 7);
        EXPECT_TRUE(g.bold(0, row));
        EXPECT_EQ(g.alignment(0, row), Qt::AlignHCenter);
    }
    EXPECT_EQ(g.cell(0, 0), "Tests on independent variables");
    EXPECT_EQ(g.cell(1, 3), "0.072");
    EXPECT_EQ(g.cell(5, 3), "0.0003732");
    EXPECT_EQ(g.cell(0, 8), "Regression coefficients and statistics");
    EXPECT_EQ(g.cell(1, 10), "Constant");
    EXPECT_EQ(g.cell(2, 11), "1.1996");
    f.copyButtonClick();
    EXPECT_TRUE(copied().startsWith("Tests on independent variables\t\t\t\t\t\t\r\n\tWilks lambda\tF\tdf1\tdf2\tp\t\r\n"));

    // A bad answer and too few rows are refused.
    testsupport::modal().clear();
    for (const char *answer : {"4", "0", "two"}) {
        testsupport::modal().push(QString::fromLatin1(answer));
        run(1, 1, 4, 10);
    }
    testsupport::modal().push(QStringLiteral("1"));
    run(1, 1, 4, 4);
    EXPECT_EQ(messages(), (QStringList{"Number of dependent variables must be between 1 and 3",
                                       "Number of dependent variables must be between 1 and 3",
                                       "Number of dependent variables must be between 1 and 3",
                                       "Need more rows than independent variables"}));
    EXPECT_EQ(f.lambdaLabel->text(), "0.0001031");
}

TEST_F(MultivarDialog, PlotsOneVariateAndRecomputesNothing)
{
    load(data, {{"", "50", "-20"},
                {"1.2", "2.0", "10.1"},
                {"2.3", "2.9", "8.7"},
                {"3.1", "4.4", "9.9"},
                {"4.8", "5.1", "7.2"},
                {"5.0", "6.3", "6.8"},
                {"6.7", "7.2", "6.0"},
                {"7.4", "8.8", "4.1"}});
    for (int r = 1; r <= 8; ++r)
        data.MainGrid.setCell(TmainData::FirstDataCol - 1, row(r), QStringLiteral("r%1").arg(r));
    TlinmultivarForm &f = run(1, 1, 3, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.slopeLabel->text(), "1.0323");
    EXPECT_EQ(f.rLabel->text(), "0.98302");
    const QString stats = f.stat_HTMLText->markup();
    EXPECT_TRUE(stats.contains(QStringLiteral("<b>Wilks' lambda:</b><ind x=\"100\">0.02539<br>")));
    EXPECT_TRUE(stats.contains("<b><i>p</i>(regr):</b><ind x=\"100\">0.0006447<br>"));

    f.varCombo->setCurrentIndex(1);
    EXPECT_EQ(f.slopeLabel->text(), "-0.90365");
    EXPECT_EQ(f.stat_HTMLText->markup(), stats);
    // The points keep their rows: the first row has no x and no label.
    f.labelsCheck->setChecked(true);
    EXPECT_EQ(f.stat_HTMLText->markup(), stats);
    QStringList labels;
    for (const grobject &o : f.PaintBox1->grc->grobjects)
        if (o.otyp == otype::Txt)
            labels << o.text;
    EXPECT_EQ(labels, (QStringList{"r2", "r3", "r4", "r5", "r6", "r7", "r8"}));

    f.gridCombo->setCurrentIndex(1);
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 1), "?");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 2), "1.2");
}

// The line beside the plot, read as a reader would, gives the least-squares
// line back with x far from 0 (sr on pop15 of LifeCycleSavings, R datasets,
// the first 25 rows, as UTM eastings 2.2e5 - pop15 and at pop15 + 1.23e11):
// at row 1 11.20431 (numpy polyfit on the centred values), to a thousandth
// of sd(sr) 4.8900. Slopes of 5 digits missed it by 0.87 and by 4.8e5.
TEST_F(MultivarDialog, PrintedLineGivesTheFitBackFarFromZero)
{
    for (const auto &[offset, sign] : {std::pair{2.2e5, -1.0}, {1.23e11, 1.0}}) {
        putsavings(data, offset, sign);
        saveAsLoaded(data);
        TlinmultivarForm &f = run(1, 1, 2, 25);
        const QString line = f.slopeLabel->text() + QStringLiteral("x + ") + f.intLabel->text();
        SCOPED_TRACE(line.toStdString());
        EXPECT_NEAR(double(printedequation::evaluate(line, offset + sign * pop15[0])), 11.204309642540572, 4.89 / 1000);
    }
}

TEST_F(GlmDialog, FitsSwitchesToLogitAndKeepsResultsOnRefusal)
{
    load(data, {{"1", "1"}, {"2", "3"}, {"3", "2"}, {"4", "5"}, {"5", "6"}, {"6", "9"}, {"7", "8"}, {"8", "13"}});
    TglimForm &f = run(1, 1, 2, 8);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.PaintBox1->grc->title, "y = 1.5595x-1.1429");
    f.distribCombo->setCurrentIndex(3);
    f.linkCombo->setCurrentIndex(2);
    const QString poisson = f.stats_HTMLText->markup();
    EXPECT_TRUE(poisson.contains("Poisson distribution, log link<br><br>"));
    EXPECT_TRUE(poisson.contains("<b>Slope <i>a</i>:</b><ind x=\"100\">0.28857"));
    EXPECT_TRUE(poisson.contains(" (assumed)<br><br>"));

    const QString xtitle = f.PaintBox1->grc->xlabeltext, ytitle = f.PaintBox1->grc->ylabeltext;
    f.labelsCheck->setChecked(true);
    f.flipCheck->setChecked(true);
    EXPECT_EQ(f.stats_HTMLText->markup(), poisson);
    EXPECT_EQ(f.PaintBox1->grc->xlabeltext, ytitle);
    EXPECT_EQ(f.PaintBox1->grc->ylabeltext, xtitle);

    // Binomial on counts: the link turns to logit, the data are refused and
    // the Poisson result stays.
    f.distribCombo->setCurrentIndex(2);
    EXPECT_EQ(f.linkCombo->currentIndex(), 3);
    EXPECT_EQ(messages(), QStringList{"Binomial distribution requires values between 0 and 1 inclusive"});
    EXPECT_EQ(f.stats_HTMLText->markup(), poisson);

    f.TabControl1->setCurrentIndex(1);
    f.copyButtonClick();
    EXPECT_TRUE(copied().startsWith("Generalized linear model\r\nPoisson distribution, log link\r\n"));
}

// A constant far from zero is shown to a thousandth of the dependent's
// spread or of its own standard error, whichever is smaller: a northing
// (+6.5e6) and a time in Julian days read 6.5E06 and 2.456E06 at 5 digits.
// Reference: R 4.2.2, coef(summary(lm(y + 6500000 ~ x1 + x2))) = 6500001.87579961
// with standard error 0.2808 (sd(y) 3.07), so 12 digits.
TEST_F(MultipleDialog, ConstantFarFromZeroShowsTheDigitsOfTheSpread)
{
    loadMultiple(data);
    for (int r = 1; r <= 8; ++r)
        put(data, 1, r, QString::number(at(data, 1, r).toDouble() + 6500000, 'f', 1).toUtf8().constData());
    TlinmultipleForm &f = run(1, 1, 3, 8);
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 1), "6500001.8758");
}

// R 4.2.2: coef(summary(lm(y ~ cycle))) of the eclipse minima, constants
// 2456000.1234125034 and 2456000.5617445605 with standard errors 5.62e-5 and
// 4.18e-5 days (sd(y) 545.2): 4 digits of the standard error, so 15 digits.
TEST_F(MultiMultiDialog, ConstantsFarFromZeroShowTheDigitsOfTheSpread)
{
    for (int r = 1; r <= farfromzero::eclipserows; ++r) {
        const double *e = farfromzero::eclipses[r - 1];
        putNumbers(data, 1, r, {e[0]});
        putNumbers(data, 2, r, {e[1]});
        putNumbers(data, 3, r, {e[2]});
    }
    saveAsLoaded(data);
    testsupport::modal().push(QStringLiteral("2"));
    TlinmultimultiForm &f = run(1, 1, 3, farfromzero::eclipserows);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const int first = 1 + 2 + 5 + 1; // the first dependent's constant, below the tests
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, first), "2456000.1234125");
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, first + 2), "2456000.56174456");
}

// R 4.2.2: coef(summary(glm(y + 6500000 ~ x))) = 6499998.85714286 with
// standard error 1.042 (sd(y) 4.016), so 11 digits, in the text and the title.
TEST_F(GlmDialog, InterceptFarFromZeroShowsTheDigitsOfTheSpread)
{
    load(data, {{"1", "6500001"}, {"2", "6500003"}, {"3", "6500002"}, {"4", "6500005"},
                {"5", "6500006"}, {"6", "6500009"}, {"7", "6500008"}, {"8", "6500013"}});
    TglimForm &f = run(1, 1, 2, 8);
    EXPECT_TRUE(f.stats_HTMLText->markup().contains("<b>Intercept <i>b</i>:</b><ind x=\"100\">6499998.8571<"));
    EXPECT_EQ(f.PaintBox1->grc->title, "y = 1.5595x+6499998.8571");
}

// MASS's GAGurine (every 4th row) with GAG + 1e7, gamma with the log link:
// converged, with the slope and standard error of R's glm (glmpeers.h).
TEST_F(GlmDialog, GammaFarFromZeroConverges)
{
    const glmpeers::Case &c = glmpeers::gagurine[3];
    ASSERT_STREQ(c.what, "GAGurine Gamma log, GAG + 1e+07");
    for (size_t i = 0; i < c.x.size(); ++i) {
        putNumbers(data, 1, int(i) + 1, {c.x[i]});
        putNumbers(data, 2, int(i) + 1, {c.y[i]});
    }
    TglimForm &f = run(1, 1, 2, int(c.x.size()));
    f.distribCombo->setCurrentIndex(1);
    f.linkCombo->setCurrentIndex(2);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const QString text = f.stats_HTMLText->markup();
    EXPECT_TRUE(text.contains("Gamma distribution, log link<br><br>")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Slope <i>a</i>:</b><ind x=\"100\">-1.3001E-07<")) << text.toStdString();
    EXPECT_TRUE(text.contains("<b>Std. err. <i>a</i>:</b><ind x=\"300\">1.5691E-08<")) << text.toStdString();
}

// y = 2 x - 1999999997 through every point x = 1e9 + 1 .. 1e9 + 10: no
// dispersion, but standard errors of what rounding leaves (the first of
// farfromzero::exactlines), with the note that says so.
TEST_F(GlmDialog, ExactLineFarFromZeroShowsWhatRoundingLeaves)
{
    load(data, {{"1000000001", "5"}, {"1000000002", "7"}, {"1000000003", "9"}, {"1000000004", "11"},
                {"1000000005", "13"}, {"1000000006", "15"}, {"1000000007", "17"}, {"1000000008", "19"},
                {"1000000009", "21"}, {"1000000010", "23"}});
    TglimForm &f = run(1, 1, 2, 10);
    const QString text = f.stats_HTMLText->markup();
    EXPECT_FALSE(text.contains("<b>Std. err. <i>b</i>:</b><ind x=\"300\">0<")) << text.toStdString();
    EXPECT_TRUE(text.contains("within the rounding of the stored values")) << text.toStdString();
}

TEST_F(PolynomialDialog, FitsAndBootstrapsInTheBackground)
{
    load(data, {{"1", "2.9"}, {"2", "4.1"}, {"3", "7.2"}, {"4", "11.8"}, {"5", "17.1"},
                {"6", "24.3"}, {"7", "31.9"}, {"8", "41.2"}, {"9", "50.8"}, {"10", "62.1"}});
    TpolynomialForm &f = run(1, 1, 2, 10);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.chi2Label->text(), "0.81653");
    EXPECT_EQ(f.r2Label->text(), "0.99979");
    // R lm: 0.585984848485, 0.203863636364, 1.65833333333; the term in x^2
    // reaches 58.6 beside a spread of y of 20.6, so its coefficient keeps 5
    // digits, enough for the fitted values to a thousandth of the spread.
    EXPECT_EQ(f.PaintBox1->grc->title, "0.58598x2+0.2039x+1.658");
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 1), "2.44818");

    runtimegenerator().seed(3);
    f.confCheck->setChecked(true);
    EXPECT_TRUE(f.processing());
    EXPECT_FALSE(f.orderSpin->isEnabled());
    f.labelsCheck->setChecked(true); // re-plots meanwhile
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_TRUE(f.orderSpin->isEnabled());
    EXPECT_TRUE(f.TMSFMXProgressBar1->isHidden());
    const QString withIntervals = f.stats_HTMLText->markup();
    EXPECT_TRUE(withIntervals.contains("<b>a<sub>2</sub>:</b><ind x=\"100\">0.585985<ind x=\"200\">("));
    int polylines = 0;
    for (const grobject &o : f.PaintBox1->grc->grobjects)
        polylines += o.otyp == otype::Polyline;
    EXPECT_EQ(polylines, 3) << "the curve and the band";

    // Copy on the plot tab gives the picture; a resize redraws it at the new
    // size without refitting.
    f.TabControl1->setCurrentIndex(0);
    f.copyButtonClick();
    EXPECT_EQ(QGuiApplication::clipboard()->image().size(), f.PaintBox1->bitmap.size());
    const QSize old = f.PaintBox1->size();
    f.PaintBox1->resize(300, 200);
    QResizeEvent resized(QSize(300, 200), old);
    QCoreApplication::sendEvent(f.PaintBox1, &resized);
    EXPECT_EQ(f.PaintBox1->bitmap.size(), QSize(300, 200));
    EXPECT_EQ(f.stats_HTMLText->markup(), withIntervals);

    // Flip keeps the band and the numbers; a refused selection keeps all.
    f.flipCheck->setChecked(true);
    EXPECT_EQ(f.stats_HTMLText->markup(), withIntervals);
    run(1, 1, 1, 10);
    EXPECT_EQ(messages(), QStringList{"Two columns not selected"});
    EXPECT_EQ(f.stats_HTMLText->markup(), withIntervals);

    f.confCheck->setChecked(false);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_FALSE(f.stats_HTMLText->markup().contains("<ind x=\"200\">"));
}

// The y of FitsAndBootstrapsInTheBackground near 1e9: the fitted values read
// apart (with 6 digits all read "1E09"), 1e9 plus R's 2.44818 and 62.2955
// (fitted(lm(y ~ x + I(x^2)))) to a thousandth of the spread of y (20.6).
TEST_F(PolynomialDialog, FittedValuesFarFromZeroReadApart)
{
    load(data, {{"1", "1000000002.9"}, {"2", "1000000004.1"}, {"3", "1000000007.2"}, {"4", "1000000011.8"},
                {"5", "1000000017.1"}, {"6", "1000000024.3"}, {"7", "1000000031.9"}, {"8", "1000000041.2"},
                {"9", "1000000050.8"}, {"10", "1000000062.1"}});
    TpolynomialForm &f = run(1, 1, 2, 10);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 1), "1000000002.45");
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 10), "1000000062.3");
}

// x at 610000.125 + 1..10, order 3: the raw coefficients cannot give the
// fit back, so text and title write it in u and say so (the figures are
// checked against numpy in test_linear's polynomial tests).
TEST_F(PolynomialDialog, EquationFarFromZeroInCentredX)
{
    const char *const ys[] = {"2.9", "4.1", "7.2", "11.8", "17.1", "24.3", "31.9", "41.2", "50.8", "62.1"};
    for (int r = 1; r <= 10; ++r) {
        put(data, 1, r, QByteArray::number(610000.125 + r, 'f', 3).constData());
        put(data, 2, r, ys[r - 1]);
    }
    saveAsLoaded(data);
    TpolynomialForm &f = run(1, 1, 2, 10);
    f.orderSpin->setValue(3);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    const QString title = f.PaintBox1->grc->title;
    EXPECT_TRUE(title.endsWith(", u = x-610005.6")) << title.toStdString();
    const QString markup = f.stats_HTMLText->markup();
    EXPECT_TRUE(markup.contains("<b>Equation:</b> " + title + "<br>This far from x = 0")) << markup.toStdString();
}

// Three points: the criteria, F and p read "NA"; at order 5 the text says
// that three points determine three of the six coefficients.
TEST_F(PolynomialDialog, TooFewPointsReadNA)
{
    load(data, {{"1", "1"}, {"2", "3"}, {"4", "2"}});
    TpolynomialForm &f = run(1, 1, 2, 3);
    EXPECT_EQ(f.aiccLabel->text(), "NA");
    EXPECT_EQ(f.FLabel->text(), "NA");
    EXPECT_EQ(f.pLabel->text(), "NA");
    EXPECT_TRUE(f.stats_HTMLText->markup().contains("<b>Akaike IC:</b><ind x=\"100\">NA<br>"));
    EXPECT_FALSE(f.stats_HTMLText->markup().contains("coefficients are determined"));
    f.orderSpin->setValue(5);
    EXPECT_TRUE(f.stats_HTMLText->markup().contains("Only 3 of the 6 coefficients are determined by these data"))
        << f.stats_HTMLText->markup().toStdString();
}

// x = 1..20 and 300, y a quadratic with noise (polynomialpeer.h): chi^2 at
// orders 3 to 5 is that of the exact least squares, falling with the
// order, and every coefficient is determined.
TEST_F(PolynomialDialog, FarPointIsFittedByLeastSquares)
{
    const polynomialpeer::Set &set = polynomialpeer::sets[0];
    const int n = int(set.x.size());
    for (int r = 1; r <= n; ++r) {
        put(data, 1, r, QByteArray::number(set.x[size_t(r - 1)], 'g', 15).constData());
        put(data, 2, r, QByteArray::number(set.y[size_t(r - 1)], 'g', 15).constData());
    }
    saveAsLoaded(data);
    TpolynomialForm &f = run(1, 1, 2, n);
    ASSERT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    for (const auto &[order, chi2] : {std::pair{3, "2.0323"}, {4, "2.0312"}, {5, "1.9465"}}) {
        f.orderSpin->setValue(order);
        EXPECT_EQ(f.chi2Label->text(), chi2) << order;
        EXPECT_FALSE(f.stats_HTMLText->markup().contains("coefficients are determined")) << order;
    }
}

// Two pairs, the second without spread in x: its message, "NA" in its
// statistics, empty residual columns and no part in the comparison; the
// method decides which bands can be drawn.
TEST_F(LinearFitDialog, PairsMethodsAndAFailedPair)
{
    load(data, {{"1", "2.1", "1", "3"}, {"2", "3.9", "1", "4"}, {"3", "6.2", "1", "2"}, {"4", "8.1", "1", "6"},
                {"5", "9.8", "1", "5"}, {"6", "12.2", "1", "1"}});
    setrandomseed(-2);
    TlinmodForm &f = run(1, 1, 4, 6);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(messages(), QStringList{"Zero variance on X"});
    const QString notcompared = "Slopes not compared: fewer than two x-y pairs could be fitted<br>" +
                                f.pairCombo->itemText(1) + ": Zero variance on X";
    EXPECT_EQ(f.compare_HTMLText->markup(), notcompared);
    EXPECT_TRUE(f.stat_HTMLText->markup().contains("<b>Slope <i>a</i>:</b><ind x=\"100\">2.0029"));
    EXPECT_FALSE(f.pairCombo->isHidden());
    EXPECT_TRUE(f.slopeLabel->isHidden());
    f.pairCombo->setCurrentIndex(1);
    EXPECT_TRUE(f.stat_HTMLText->markup().contains("<b>Slope <i>a</i>:</b><ind x=\"100\">NA"));
    EXPECT_EQ(f.TMSFMXGrid1->cell(4, 1), "");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 1), "1");

    f.confidenceCheck->setChecked(true);
    testsupport::modal().clear();
    f.RMAButton->setChecked(true);
    EXPECT_TRUE(f.processing());
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_FALSE(f.confidenceCheck->isChecked());
    EXPECT_FALSE(f.confidenceCheck->isEnabled());
    EXPECT_FALSE(f.forecastCheck->isEnabled());
    EXPECT_TRUE(f.stat_HTMLText->markup().startsWith("<b>RMA Regression: " + f.pairCombo->itemText(0) + "</b>"));

    f.praisButton->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_FALSE(f.bootconfCheck->isEnabled());
    EXPECT_TRUE(f.stat_HTMLText->markup().contains("<b><i>rho</i>:</b>"));
    EXPECT_EQ(f.compare_HTMLText->markup(), notcompared);

    f.RobustButton->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_TRUE(f.bootconfCheck->isEnabled());
    EXPECT_FALSE(f.stat_HTMLText->markup().contains("Std. error"));

    f.loglogCheck->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_TRUE(f.TMSFMXGrid1->cell(0, 0).startsWith("log10 "));
}

// x near 1,000,000: the table's x reads apart row by row (with 5 digits
// every x read "1E06"), as typed.
TEST_F(LinearFitDialog, TableFarFromZeroReadsApart)
{
    load(data, {{"1000001", "2.1"}, {"1000002", "3.9"}, {"1000003", "6.2"}, {"1000004", "8.0"}});
    setrandomseed(-2);
    TlinmodForm &f = run(1, 1, 2, 4);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 1), "1000001");
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 4), "1000004");
    EXPECT_EQ(f.TMSFMXGrid1->cell(1, 2), "3.9");
}

// Each method's line as the labels beside the plot print it, read as a
// reader would, gives the "Regress." column back row by row to a thousandth
// of the spread of y, with x far from 0 (LifeCycleSavings, R datasets: sr on
// pop15 as UTM eastings 2.2e5 - pop15 and at pop15 + 1.23e11, the first 25
// rows; sd(sr) 4.8900). The column itself holds the least-squares line: at
// row 1 11.2043 (numpy polyfit on the centred values: 11.20431 at both
// offsets).
TEST_F(LinearFitDialog, PrintedLineGivesTheFittedColumnBackFarFromZero)
{
    const double spread = 4.889981867723711; // sd of these 25 sr
    for (const auto &[offset, sign] : {std::pair{2.2e5, -1.0}, {1.23e11, 1.0}}) {
        putsavings(data, offset, sign);
        saveAsLoaded(data);
        setrandomseed(-2);
        TlinmodForm &f = run(1, 1, 2, 25);
        ASSERT_TRUE(waitWhileBusy(f));
        for (QRadioButton *method : {f.OLSButton, f.RMAButton, f.MAButton, f.RobustButton, f.praisButton}) {
            method->setChecked(true);
            ASSERT_TRUE(waitWhileBusy(f));
            const QString line = f.slopeLabel->text() + QStringLiteral("x + ") + f.intLabel->text();
            SCOPED_TRACE(testing::Message() << "x = " << offset << " + " << sign << " pop15, "
                                            << method->objectName().toStdString() << ": " << line.toStdString());
            if (method == f.OLSButton)
                EXPECT_NEAR(f.TMSFMXGrid1->cell(2, 1).toDouble(), 11.204309642540572, 1e-3);
            for (int r = 1; r <= 25; r += 4) {
                const double x = offset + sign * pop15[r - 1];
                EXPECT_NEAR(double(printedequation::evaluate(line, x)), f.TMSFMXGrid1->cell(2, r).toDouble(), spread / 1000)
                    << f.TMSFMXGrid1->cell(2, r).toStdString();
            }
        }
    }
}

TEST_F(LinearFitDialog, OneColumnAndRefusals)
{
    load(data, {{"2.0", "1", "5"}, {"", "2", "6"}, {"6.1", "3", "7"}, {"7.9", "4", "8"}, {"10.2", "5", "9"}});
    setrandomseed(-2);
    TlinmodForm &f = run(1, 1, 1, 5);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_TRUE(messages().isEmpty()) << messages().join("; ").toStdString();
    EXPECT_EQ(f.TMSFMXGrid1->cell(0, 2), "3"); // x keeps the gap of the missing value
    EXPECT_EQ(f.TMSFMXGrid1->cell(2, 0), "Regr. y");
    EXPECT_FALSE(f.slopeLabel->isHidden());
    EXPECT_TRUE(f.pairCombo->isHidden());
    EXPECT_EQ(f.compare_HTMLText->markup(), "Only one x-y pair given");
    const QString before = f.stat_HTMLText->markup();

    // One column: the residual plot's x title is the column's name.
    EXPECT_EQ(f.PaintBox2->grc->xlabeltext, f.PaintBox1->grc->ylabeltext);

    run(1, 1, 3, 5);
    EXPECT_EQ(messages(), QStringList{"Need either one or an even number of columns"});
    EXPECT_EQ(f.stat_HTMLText->markup(), before);

    // After the refusal the window keeps its data: a change of method
    // refits texts and plots alike. RMA's slope is sd(y) / sd(x) (closed
    // form): y 2, 6.1, 7.9, 10.2 at rows 1, 3, 4, 5.
    f.RMAButton->setChecked(true);
    ASSERT_TRUE(waitWhileBusy(f));
    EXPECT_TRUE(f.stat_HTMLText->markup().startsWith("<b>RMA Regression"));
    const double rma = std::sqrt(12.016666666666666 / 2.9166666666666665); // R: var(y) / var(x)
    int lines = 0;
    for (const grobject &o : f.PaintBox1->grc->grobjects)
        if (o.otyp == otype::Line && o.Color == modelcolors::Fit) {
            ++lines;
            EXPECT_NEAR((o.y2 - o.y1) / (o.x2 - o.x1), rma, 1e-9);
        }
    EXPECT_EQ(lines, 1);
}

} // namespace dialogs_test
