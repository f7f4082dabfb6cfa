// Bivariate regression: the five estimators, the bootstrap, the permutation
// test, the residual diagnostics, the bands and the comparison of slopes.
// References: R 4 (summary(lm()), cor.test(), predict(), anova() and a short
// script of the Prais-Winsten iteration), numpy/scipy/statsmodels (the RMA
// and MA formulas, het_breuschpagan, the exact Durbin-Watson p by Imhof's
// integral over the eigenvalues of M A M).
#include "../numlib/tiedtenths.h"
#include "../numlib/numlibtesthelpers.h"
#include "farfromzero.h"
#include "linear/linmod.h"
#include "linear/lts.h"
#include "numlib/random.h"
#include "platform/resultnumber.h"
#include "printedequation.h"

#include <gtest/gtest.h>
#include <QRegularExpression>

#include <cmath>

namespace linmod_test {

using numtest::vec;

namespace {

const TarrayD X = vec({1.2, 2.9, 3.1, 4.8, 6.0, 7.7, 8.1, 9.9, 11.4, 12.0, 13.8, 15.1});
const TarrayD Y = vec({3.4, 6.1, 5.2, 9.8, 10.1, 15.5, 14.2, 19.9, 21.0, 24.8, 26.1, 31.7});
constexpr int N = 12;

TarrayD transformed(const TarrayD &v, double offset, double factor)
{
    TarrayD out = v;
    for (size_t i = 1; i < out.size(); ++i)
        out[i] = offset + factor * v[i];
    return out;
}

const TarrayD Yfalling = transformed(Y, 40, -1);
const TarrayD Ynegative = transformed(Y, 0, -1);

// Eclipse times (farfromzero.h) moved by offset and in units of unit, and
// their cycle numbers from first.
TarrayD minima(const std::array<double, 20> &times, double offset, double unit)
{
    TarrayD y(21);
    for (int i = 1; i <= 20; ++i)
        y[i] = (times[size_t(i - 1)] + offset) * unit;
    return y;
}
TarrayD cycles(int first)
{
    TarrayD E(21);
    for (int i = 1; i <= 20; ++i)
        E[i] = first + i - 1;
    return E;
}

LinOptions options(LinMethod m, bool zero = false, bool loglog = false)
{
    LinOptions o;
    o.method = m;
    o.zero = zero;
    o.loglog = loglog;
    return o;
}

} // namespace

TEST(Bivariate, LinesAgainstReferences)
{
    struct Case {
        const char *name;
        const TarrayD *y;
        LinOptions o;
        double slope, se, t, p, intercept, seint;
    };
    const double nan = std::nan("");
    const Case cases[] = {
        // R: summary(lm(y ~ x)), summary(lm(y ~ 0 + x))
        {"OLS", &Y, options(LinMethod::OLS), 1.99433176866530948, 0.085899783280536129, 23.21695925765160240,
         4.9711126217108904e-10, -0.30465414932247786, 0.781727358266030681},
        {"OLS falling", &Yfalling, options(LinMethod::OLS), -1.9943317686653104, 0.085899783280535852,
         23.216959257651688, 4.9711126217107147e-10, 40.3046541493224950, 0.781727358266028127},
        {"OLS through 0", &Y, options(LinMethod::OLS, true), 1.9649031011652012, 0.039336554836560622,
         49.951072465018186, 2.5430464565545771e-14, 0, 0},
        {"OLS through 0 falling", &Ynegative, options(LinMethod::OLS, true), -1.9649031011652012,
         0.039336554836560622, 49.951072465018186, 2.5430464565545771e-14, 0, 0},
        // numpy: the RMA and MA formulas with their sign rules
        {"RMA", &Y, options(LinMethod::RMA), 2.012746116921886, 0.0858997832805367, nan, nan, -0.45196893537508487,
         0.7739860909562277},
        {"RMA falling", &Yfalling, options(LinMethod::RMA), -2.0127461169218854, 0.08589978328053668, nan, nan,
         40.45196893537508, 0.7739860909562275},
        {"MA", &Y, options(LinMethod::MA), 2.0239843679621097, 0.08704972315925773, nan, nan, -0.5418749436968753,
         0.7827560403067654},
        {"MA falling", &Yfalling, options(LinMethod::MA), -2.0239843679621092, 0.08704972315925773, nan, nan,
         40.54187494369687, 0.7827560403067654},
        // R: the iteration on lm(y* ~ 0 + c + x*), slope p with n - 3 df
        {"Prais-Winsten", &Y, options(LinMethod::PraisWinsten), 1.979620605384043719, 0.041641072713528814,
         4.7540096265120532e+01, 4.0389564641474057e-12, -0.308205012928521316, 0.372319035043190250},
    };
    setrandomseed(-2);
    for (const Case &c : cases) {
        const LinPair p = oneregress(X, *c.y, N, c.o);
        ASSERT_TRUE(p.fitted) << c.name;
        EXPECT_NEAR(p.slope, c.slope, 1e-12) << c.name;
        EXPECT_NEAR(p.seSlope, c.se, 1e-12) << c.name;
        if (!std::isnan(c.t)) {
            EXPECT_NEAR(p.tSlope, c.t, 1e-9 * c.t) << c.name;
            EXPECT_NEAR(p.pSlope, c.p, 1e-6 * c.p) << c.name;
        }
        EXPECT_NEAR(p.intercept, c.intercept, 1e-11) << c.name;
        EXPECT_NEAR(p.seIntercept, c.seint, 1e-12) << c.name;
        EXPECT_TRUE(p.messages.isEmpty()) << c.name;
    }
    const LinPair pw = oneregress(X, Y, N, options(LinMethod::PraisWinsten));
    EXPECT_NEAR(pw.rho, -0.729735263084568708, 1e-12);
}

// The major axis of x + 1e9 and y x 1e-12: syy - sxx is negative and the
// slope's sum (d + sqrt(d^2 + 4 sxy^2)) cancelled to 0 (t 0, p 1). Closed
// form in exact rationals of x as written (1000000001.2: the tenths) and of
// the doubles of y: Python fractions, 50-digit decimal square root.
TEST(Bivariate, MajorAxisOfVeryUnequalVariances)
{
    setrandomseed(-2);
    const LinPair p = oneregress(transformed(X, 1e9, 1), transformed(Y, 0, 1e-12), N, options(LinMethod::MA));
    ASSERT_TRUE(p.fitted);
    EXPECT_NEAR(p.slope / 1.9943317686653086196e-12, 1, 1e-12);
    EXPECT_NEAR(p.r, 0.99085113214142564, 1e-12);
    EXPECT_GT(p.seSlope, 0);
    // The range of x drawn is the data's at any size: x times -1e12 (the
    // largest started at minus the missing code, -2147483647).
    const LinPair far = oneregress(transformed(X, 0, -1e12), Y, N, options(LinMethod::OLS));
    EXPECT_DOUBLE_EQ(far.minx, -15.1e12);
    EXPECT_DOUBLE_EQ(far.maxx, -1.2e12);
}

// A near-exact line, y = 5 + 3 x + 1e-6 w with w in tenths: 1 - r is
// 1e-15 and the t of r is the slope's t. R 4.2.2: summary(lm(y ~ x)) gives
// the slope's t 101442170.50042; cor.test, working 1 - r^2, 94906265.6 (a
// constant added to 1 - r gave less still).
TEST(Bivariate, TOfRForANearExactLineIsTheSlopes)
{
    const TarrayD x = vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    const TarrayD y = vec({8.0000009, 10.9999991, 14.0000000, 17.0000009, 19.9999991, 23.0000000, 26.0000008,
                           28.9999991, 32.0000001, 35.0000008, 37.9999991, 41.0000001, 44.0000008, 46.9999991,
                           50.0000001, 53.0000008, 55.9999991, 59.0000001, 62.0000008, 64.9999991});
    setrandomseed(-2);
    const LinPair p = oneregress(x, y, 20, options(LinMethod::OLS));
    ASSERT_TRUE(p.fitted);
    EXPECT_NEAR(p.t / 101442170.500420734, 1, 1e-6);
    EXPECT_NEAR(p.tSlope / 101442170.500420734, 1, 1e-6);
}

// Prais-Winsten with x and y moved by 1e6 and 1e9: the figures of the
// reference above, the intercept moved by offset (1 - slope). The
// transformed x beside the transformed constant, uncentred, were collinear
// but for rounding at 1e9.
TEST(Bivariate, PraisWinstenFreeOfOffset)
{
    for (const double offset : {1e6, 1e9}) {
        const LinPair p = oneregress(transformed(X, offset, 1), transformed(Y, offset, 1), N, options(LinMethod::PraisWinsten));
        ASSERT_TRUE(p.fitted) << offset;
        const double tolerance = offset * 1e-15;
        EXPECT_NEAR(p.slope, 1.979620605384043719, tolerance) << offset;
        EXPECT_NEAR(p.seSlope / 0.041641072713528814, 1, tolerance) << offset;
        EXPECT_NEAR(p.rho, -0.729735263084568708, tolerance) << offset;
        EXPECT_NEAR(p.intercept / (-0.308205012928521316 + offset * (1 - 1.979620605384043719)), 1, tolerance) << offset;
    }
}

// The permutation p of tenths whose covariances tie (tiedtenths), as they
// are, beside 1e9 and 3e9 and in a unit of 1e-9: the exact p is that of an
// enumeration of the 720 orders of y over exact fractions (Python
// itertools), 616/720, 120 of them ties with the observed covariance; the
// Monte Carlo p of 9999 rounds lies within four standard errors of it.
// Beside 1e9 and 3e9 the ties came out 1e-7 apart and were judged apart.
TEST(Bivariate, PermutationCountsTiesAtAnOffsetAndInAnyUnit)
{
    using namespace tiedtenths;
    for (const Placement &c : placements) {
        TarrayD tx{0}, ty{0};
        for (int k = 0; k < 6; ++k) {
            tx.push_back(c(crossx[k]));
            ty.push_back(c(crossy[k]));
        }
        setrandomseed(-2);
        EXPECT_NEAR(oneregress(tx, ty, 6, options(LinMethod::OLS)).pperm, crossexactp,
                    montecarloband(crossexactp, linPermutations))
            << c.offset << " " << c.unit;
    }
}

// R: cor.test(x, y); the permutation p from the shared generator seeded -2.
TEST(Bivariate, CorrelationAndPermutation)
{
    setrandomseed(-2);
    const LinPair p = oneregress(X, Yfalling, N, options(LinMethod::RMA));
    EXPECT_NEAR(p.r, -9.9085113214142551e-01, 1e-14);
    EXPECT_NEAR(p.t, -2.3216959257651443e+01, 1e-9);
    EXPECT_NEAR(p.p, 4.9711126217112079e-10, 1e-6 * 4.97e-10);
    EXPECT_DOUBLE_EQ(p.pperm, 0.0001); // never below 1/10000

    // A weak correlation: the permutation p near the t test's.
    const TarrayD wx = vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20});
    const TarrayD wy = vec({5, 3, 6, 2, 7, 4, 4, 8, 3, 6, 7, 2, 9, 5, 4, 8, 6, 3, 9, 5});
    const LinPair weak = oneregress(wx, wy, 20, options(LinMethod::OLS));
    EXPECT_GT(weak.pperm, 0.0001);
    EXPECT_NEAR(weak.pperm, weak.p, 0.03);

    // Two points: no degrees of freedom left for r's t.
    const LinPair two = oneregress(vec({1, 2}), vec({3, 5}), 2, options(LinMethod::OLS));
    ASSERT_TRUE(two.fitted);
    EXPECT_EQ(two.t, 0);
    EXPECT_EQ(two.p, 1);
    EXPECT_TRUE(std::isnan(two.seSlope)); // shown as "NA", with its t and p
    EXPECT_TRUE(std::isnan(two.tSlope));
    EXPECT_TRUE(std::isnan(two.pSlope));
}

// Points on a line, y = 7 x in whole numbers, tenths and millionths, under
// every method. By hand 1 - r^2 = 0, so the t of r is infinite, and the
// residual variance is 0: neither the t and p of r nor those of the slope
// exist (R: cor.test gives t = Inf on an r of exactly 1, summary(lm) warns of
// an essentially perfect fit), the standard errors are 0 and Prais-Winsten
// has no residual autocorrelation. The millionths gave p (uncorr.) 2.2e-30
// and the whole numbers 1.8e-30, from the rounding in 1 - r.
TEST(Bivariate, PointsOnALineHaveNoError)
{
    setrandomseed(-2);
    const LinMethod methods[] = {LinMethod::OLS, LinMethod::RMA, LinMethod::MA, LinMethod::Robust,
                                 LinMethod::PraisWinsten};
    for (const double unit : {1.0, 0.1, 1e-6})
        for (const LinMethod m : methods)
            for (const bool zero : {false, true}) {
                const TarrayD x = transformed(vec({1, 2, 3, 4, 5, 6}), 0, unit);
                const LinPair p = oneregress(x, transformed(x, 0, 7), 6, options(m, zero));
                const std::string name = std::to_string(unit) + " method " + std::to_string(int(m)) +
                                         (zero ? " through 0" : "");
                ASSERT_TRUE(p.fitted) << name;
                EXPECT_NEAR(p.r, 1, 1e-15) << name;
                EXPECT_NEAR(p.slope, 7, 1e-12) << name;
                // |r| = 1: t infinite and p 0, as the correlation window says.
                EXPECT_TRUE(std::isinf(p.t) && p.p == 0) << name << " " << p.t << " " << p.p;
                EXPECT_TRUE(std::isinf(p.tSlope) && p.pSlope == 0) << name << " " << p.pSlope;
                EXPECT_EQ(p.seSlope, 0) << name;
                EXPECT_EQ(p.seIntercept, 0) << name;
                EXPECT_TRUE(std::isnan(p.rho)) << name;
                const QString text = linstatstext(p, options(m, zero), "x-y");
                EXPECT_TRUE(text.contains(QStringLiteral("<b><i>t</i>:</b><ind x=\"100\">Infinite<br><b><i>p</i> "
                                                         "(uncorr.):</b><ind x=\"100\">0<br>")))
                    << name << text.toStdString();
            }

    // Off the line by 0.001 in one point: r, t and p as R's cor.test(x, y)
    // and the slope test as summary(lm(y ~ x)); the 5 units in the last
    // place added to 1 - r move t by 4e-6 of itself.
    const TarrayD x = vec({1, 2, 3, 4, 5, 6});
    const LinPair near = oneregress(x, vec({7, 14, 21, 28, 35, 42.001}), 6, options(LinMethod::OLS));
    EXPECT_NEAR(near.r, 9.9999999972234921e-01, 1e-15);
    EXPECT_NEAR(near.t, 8.4872215667265758e+04, 1e-5 * 8.49e4);
    EXPECT_NEAR(near.p, 1.1563494284169538e-19, 1e-4 * 1.16e-19);
    EXPECT_NEAR(near.seSlope, 8.2478609884061472e-05, 1e-6 * 8.25e-5);
    EXPECT_NEAR(near.tSlope, 84872.2216218583052978, 1e-6 * 8.49e4);
    EXPECT_NEAR(near.pSlope, 1.1563491039014022e-19, 1e-5 * 1.16e-19);

    // On the line 3 + 2 x but fitted through the origin: r is 1, of p 0,
    // the slope has its own test (R: summary(lm(y ~ 0 + x))).
    const LinPair offset = oneregress(x, transformed(x, 3, 2), 6, options(LinMethod::OLS, true));
    EXPECT_TRUE(std::isinf(offset.t) && offset.p == 0);
    EXPECT_NEAR(offset.slope, 2.6923076923076921, 1e-12);
    EXPECT_NEAR(offset.seSlope, 0.15107392400953312, 1e-12);
    EXPECT_NEAR(offset.tSlope, 17.821127702606052, 1e-9);
    EXPECT_NEAR(offset.pSlope, 1.0211443600916867e-05, 1e-6 * 1.02e-5);
}

// The exact lines 1e9 from x = 0 of farfromzero::exactlines: their
// standard errors are what rounding leaves, not 0, and the text says why,
// beside a t that is infinite. The line is that of x as written
// (1000000000.1 is a tenth): slope rise / step, y 3 at x = 1e9.
TEST(Bivariate, LineFarFromZeroKeepsWhatRoundingLeaves)
{
    for (farfromzero::ExactLine c : farfromzero::exactlines) {
        SCOPED_TRACE(testing::Message() << "step " << c.step);
        TarrayD x, y;
        c.points(x, y);
        const LinPair p = oneregress(x, y, 10, options(LinMethod::OLS));
        ASSERT_TRUE(p.fitted);
        EXPECT_TRUE(std::isinf(p.tSlope) && p.pSlope == 0);
        c.slope = c.rise / c.step;
        c.intercept = 3 - c.slope * 1e9;
        c.expectroundingleft(p);
        const QString text = linstatstext(p, options(LinMethod::OLS), "x-y");
        EXPECT_TRUE(text.contains(QStringLiteral("<b>Std. error <i>b</i>:</b><ind x=\"300\">") +
                                  numfmt::result(p.seIntercept) + QStringLiteral("<br>")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("within the rounding of the stored values"))) << text.toStdString();
    }
}

// Times of minimum of an eclipsing star on the cycle number: residuals of
// 1e-4 days beside values of 2.5e6 are scatter, not rounding, as they are in
// the values less 2455000 and in units of 1e-6 days. Reference: R 4.2.2 on
// the values less 2455000: summary(lm(y ~ E)), cor.test, the Durbin-Watson d
// as sum(diff(e)^2) / sum(e^2) and the studentised Breusch-Pagan 20 R^2 of
// lm(e^2 ~ E) with its pchisq tail. Judged against the sum of y^2 the fit
// was exact: standard error 0 and no t, p, Durbin-Watson or Breusch-Pagan.
TEST(Bivariate, ScatterFarFromZeroIsNotAnExactFit)
{
    setrandomseed(-2);
    const struct {
        double offset, unit;
    } cases[] = {{0, 1}, {-2455000, 1}, {0, 1e6}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        const LinPair p = oneregress(cycles(0), minima(farfromzero::minima, c.offset, c.unit), 20, options(LinMethod::OLS));
        ASSERT_TRUE(p.fitted);
        EXPECT_NEAR(p.slope / (0.845322203005 * c.unit), 1, 1e-10);
        EXPECT_NEAR(p.seSlope / (4.24861811843e-06 * c.unit), 1, 1e-5);
        EXPECT_NEAR(p.tSlope / 198964.03476, 1, 1e-5);
        EXPECT_NEAR(p.pSlope / 1.54093794137e-85, 1, 1e-3);
        EXPECT_NEAR(p.t / 198964.03476, 1, 1e-4);
        EXPECT_NEAR(p.diag.durbin, 2.18589435978, 1e-5);
        EXPECT_TRUE(std::isfinite(p.diag.durbinp));
        EXPECT_NEAR(p.diag.breusch, 0.511907967076, 1e-4);
        EXPECT_NEAR(p.diag.breuschp, 0.474314076181, 1e-4);
    }
}

// A bootstrapped interval of an intercept far from zero: the bounds as typed,
// 1000012.5 and 1000013.9, print apart (5 significant digits made both
// "1E06") and each within half its last printed digit of the value.
TEST(Bivariate, IntervalFarFromZeroPrintsItsBoundsApart)
{
    LinPair p = oneregress(vec({1, 2, 3, 4}), vec({1, 3, 2, 4}), 4, options(LinMethod::OLS));
    ASSERT_TRUE(p.fitted);
    p.boot.ok = true;
    p.boot.alo = 1000012.5;
    p.boot.ahi = 1000013.9;
    const QString text = linstatstext(p, options(LinMethod::OLS), "x-y");
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Intercept <i>b</i>:</b><ind x=\"100\">\\(([^,]+), ([^)]+)\\)")).match(text);
    ASSERT_TRUE(m.hasMatch()) << text.toStdString();
    EXPECT_NE(m.captured(1), m.captured(2));
    EXPECT_NEAR(m.captured(1).toDouble(), 1000012.5, 0.5);
    EXPECT_NEAR(m.captured(2).toDouble(), 1000013.9, 0.5);
}

namespace {

// LifeCycleSavings (R datasets): sr on pop15.
const TarrayD pop15 = vec({29.35, 23.32, 23.8,  41.89, 42.19, 31.72, 39.74, 44.75, 46.64, 47.64, 24.42, 46.31, 27.84,
                           25.06, 23.31, 25.62, 46.05, 47.32, 34.03, 41.31, 31.16, 24.52, 27.01, 41.74, 21.8,  32.54,
                           25.95, 24.71, 32.61, 45.04, 43.56, 41.18, 44.19, 46.26, 28.96, 31.94, 31.92, 27.74, 21.44,
                           23.49, 43.42, 46.12, 23.27, 29.81, 46.4,  45.25, 41.12, 28.13, 43.69, 47.2});
const TarrayD sr = vec({11.43, 12.07, 13.17, 5.75,  12.88, 8.79,  0.6,   11.9,  4.98,  10.78, 16.85, 3.59,  11.24,
                        12.64, 12.55, 10.67, 3.01,  7.7,   1.27,  9,     11.34, 14.28, 21.1,  3.98,  10.35, 15.48,
                        10.25, 14.65, 10.67, 7.3,   4.44,  2.02,  12.7,  12.78, 12.49, 11.14, 13.3,  11.77, 6.86,
                        14.13, 5.13,  2.81,  7.81,  7.56,  9.22,  18.56, 7.72,  9.24,  8.89,  4.71});
constexpr int lcs = 50;

// The figure printed after a label of the statistics text.
QString printedafter(const QString &text, const QString &label)
{
    const QRegularExpressionMatch m =
        QRegularExpression(QRegularExpression::escape(label) + QStringLiteral("</b><ind x=\"100\">([^<]+)")).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

// The line each estimator prints, slope and intercept read from the text
// and evaluated as a reader would, gives the fitted values back to a
// thousandth of the spread of y, with x far from 0 (UTM eastings 2.2e5 -
// pop15, and pop15 + 987654.321, - 4.2e7, + 1.23e11): a slope of 5 digits
// missed them by far more. Reference: numpy on the centred values, for
// the least-squares line, the reduced major axis sign(sxy) sqrt(syy / sxx)
// and the major axis (d + sqrt(d^2 + 4 sxy^2)) / (2 sxy), d = syy - sxx, each
// through the means; the robust and Prais-Winsten lines against their own
// fit. The lines are fitted without their bootstraps, which print no line
// (the Robust one's would search 1999 times at each offset).
TEST(Bivariate, PrintedLineGivesTheFitBackFarFromZero)
{
    setrandomseed(-2);
    struct Case {
        double sign, offset;
        double fitted[3][3]; // OLS, RMA, MA at rows 1, 10, 25
    };
    const Case cases[] = {
        {-1, 2.2e5, {{10.95103166317351, 6.872040249233391, 12.634814340882935},
                     {12.480933353942715, 3.526706396728259, 16.177183410098834},
                     {11.230285382066343, 6.261414792129379, 13.281404734395164}}},
        {1, 987654.321, {{10.951031663195085, 6.872040249241772, 12.634814340887807},
                         {12.480933353985892, 3.5267063967558148, 16.17718341009983},
                         {11.230285382092404, 6.261414792140075, 13.281404734400583}}},
        {1, -4.2e7, {{10.951031663953822, 6.872040249693265, 12.634814342871653},
                     {12.48093335540295, 3.526706398290365, 16.177183413879344},
                     {11.230285383021657, 6.261414792679155, 13.281404736828783}}},
        {1, 1.23e11, {{10.951033878056617, 6.872043132227953, 12.634817578647016},
                      {12.480938028742575, 3.526713135105778, 16.177190083921854},
                      {11.230288152423876, 6.2614181460505405, 13.281408845855175}}},
    };
    const double spread = 4.480406892054264; // sd(sr)
    const LinMethod methods[] = {LinMethod::OLS, LinMethod::RMA, LinMethod::MA, LinMethod::Robust, LinMethod::PraisWinsten};
    for (const Case &c : cases) {
        const TarrayD x = transformed(pop15, c.offset, c.sign);
        for (size_t m = 0; m < std::size(methods); ++m) {
            SCOPED_TRACE(testing::Message() << "x = " << c.offset << " + " << c.sign << " pop15, method " << m);
            const LinPair p = fittedline(x, sr, lcs, options(methods[m]));
            ASSERT_TRUE(p.messages.isEmpty()) << p.messages.join("; ").toStdString();
            const QString text = linstatstext(p, options(methods[m]), "x-y");
            const QString line = printedafter(text, QStringLiteral("Slope <i>a</i>:")) + QStringLiteral("x + ") +
                                 printedafter(text, QStringLiteral("Intercept <i>b</i>:"));
            SCOPED_TRACE(line.toStdString());
            int k = 0;
            for (const int row : {1, 10, 25}) {
                const double fitted = m < 3 ? c.fitted[m][k++] : double(p.intercept + (long double)p.slope * x[row]);
                EXPECT_NEAR(double(printedequation::evaluate(line, x[row])), fitted, spread / 1000);
            }
        }
    }
}

// A smooth curved rise, 2.5 + 22.5 ((x - 1) / 24)^3 to 2 decimals: the
// residuals' lag-one regression gives rho 1.014368 (numpy: sum e_i e_i+1 /
// sum e_i^2 of the least-squares residuals), where sqrt(1 - rho^2) does not
// exist. Weighted 0, the first point left a line fitted to a series that is
// not one of the model's, with a test as if it were: the pair stops and
// says why.
// Thirds beside 1e9 (no decimals: each held to 6e-8) on the line y = 3 + 3
// (x - 1e9): they lie on it within the rounding they carry, as near zero,
// so r's t and the slope's are infinite, p 0. Taken on their own scale
// about their centre, residuals of 1e-7 had made them a scatter.
TEST(Bivariate, ThirdsOnALineFarFromZeroLieOnIt)
{
    for (const double offset : {0.0, 1e9}) {
        TarrayD x(11), y(11);
        for (int k = 1; k <= 10; ++k) {
            x[k] = offset + k / 3.0;
            y[k] = 3 + k;
        }
        const LinPair p = oneregress(x, y, 10, options(LinMethod::OLS));
        ASSERT_TRUE(p.fitted) << offset;
        EXPECT_TRUE(p.exact) << offset;
        EXPECT_TRUE(std::isinf(p.t) && p.p == 0) << offset;
        EXPECT_TRUE(std::isinf(p.tSlope) && p.pSlope == 0) << offset;
        EXPECT_NEAR(p.slope, 3, 1e-6) << offset;
    }
}

// Eighths beside 1e15 and 64ths beside 2^40, which the doubles hold exactly
// (their spacing there is 1/8 and 1/4096): r, the slope and their p are
// those of the values themselves, scipy.stats.linregress of k / 8 and
// k / 64. Beside 1e15 a scatter of units had been taken for rounding about a
// line through the points (p 0); beside 2^40 r was off in its 8th digit.
TEST(Bivariate, BinaryStepsFarFromZeroAreTheirOwn)
{
    const struct {
        double offset, step;
        std::vector<double> kx, ky;
        double r, slope, p;
    } cases[] = {
        {1e15, 8, {14, 23, 24, 8, 12, 2, 5, 8, 15, 32, 13, 25}, {27, 11, 26, 19, 20, 13, 17, 22, 13, 28, 8, 27},
         0.4599387819776797, 0.349485381182257, 0.13246379720888737},
        {0x1p40, 64, {121, 31, 161, 156, 103, 137, 175, 4, 52, 68, 180, 161, 195, 51},
         {149, 114, 163, 96, 61, 121, 143, 27, 118, 37, 100, 131, 183, 25}, 0.6903103080859361, 0.55972593776952,
         0.006280796960300742},
    };
    for (const auto &c : cases) {
        const int n = int(c.kx.size());
        TarrayD x(n + 1), y(n + 1);
        for (int i = 1; i <= n; ++i) {
            x[i] = c.offset + c.kx[size_t(i - 1)] / c.step;
            y[i] = c.offset + c.ky[size_t(i - 1)] / c.step;
        }
        const LinPair p = oneregress(x, y, n, options(LinMethod::OLS));
        ASSERT_TRUE(p.fitted) << c.offset;
        EXPECT_FALSE(p.exact) << c.offset;
        EXPECT_NEAR(p.r, c.r, 1e-12) << c.offset;
        EXPECT_NEAR(p.slope, c.slope, 1e-12) << c.offset;
        // betai is good to about 1e-8.
        EXPECT_NEAR(p.p, c.p, 1e-8) << c.offset;
        EXPECT_NEAR(p.pSlope, c.p, 1e-8) << c.offset;
    }
}

TEST(Bivariate, PraisWinstenStopsWhereRhoReachesOne)
{
    setrandomseed(-2);
    const TarrayD x = vec({1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13,
                           14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25});
    const TarrayD y = vec({2.5,  2.5,  2.51, 2.54, 2.6,   2.7,   2.85,  3.06,  3.33, 3.69, 4.13, 4.67, 5.31,
                           6.08, 6.97, 7.99, 9.17, 10.5,  11.99, 13.66, 15.52, 17.57, 19.83, 22.3, 25.0});
    const LinPair p = oneregress(x, y, 25, options(LinMethod::PraisWinsten));
    EXPECT_FALSE(p.fitted);
    EXPECT_TRUE(std::isnan(p.slope) && std::isnan(p.pSlope));
    const QString said = p.messages.join(QStringLiteral("; "));
    EXPECT_TRUE(said.contains(QStringLiteral("rho reached 1.0144"))) << said.toStdString();
}

TEST(Bivariate, PairsThatStop)
{
    struct Case {
        const char *name;
        TarrayD x, y;
        LinOptions o;
        QStringList messages;
    };
    const Case cases[] = {
        {"log of zero", vec({1, 2, 3}), vec({1, 0, 3}), options(LinMethod::OLS, false, true),
         {"Cannot logplot zero or negative values"}},
        {"flat x", vec({2, 2, 2}), vec({1, 2, 3}), options(LinMethod::OLS), {"Zero variance on X"}},
        {"flat y", vec({1, 2, 3}), vec({4, 4, 4}), options(LinMethod::RMA), {"Zero variance on Y"}},
        // Equal decimals are as flat as equal integers.
        {"flat decimal x", vec({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}),
         vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), options(LinMethod::OLS), {"Zero variance on X"}},
        {"flat decimal y", vec({1, 2, 3}), vec({0.3, 0.3, 0.3}), options(LinMethod::RMA), {"Zero variance on Y"}},
        {"MA without covariance", vec({1, 2, 3, 4}), vec({1, 3, 3, 1}), options(LinMethod::MA),
         {"Error in regression"}},
        {"MA without covariance, decimals", vec({0.1, 0.2, 0.3, 0.4}), vec({0.1, 0.3, 0.3, 0.1}),
         options(LinMethod::MA), {"Error in regression"}},
        {"robust, four rows", vec({1, 2, 3, 4}), vec({1, 3, 2, 5}), options(LinMethod::Robust),
         {"The number of rows must be at least 5", "Error in regression"}},
        {"robust through 0, two rows", vec({1, 2}), vec({1, 3}), options(LinMethod::Robust, true),
         {"The number of rows must be at least 3", "Error in regression"}},
    };
    for (const Case &c : cases) {
        const LinPair p = oneregress(c.x, c.y, int(c.x.size()) - 1, c.o);
        EXPECT_FALSE(p.fitted) << c.name;
        EXPECT_EQ(p.messages, c.messages) << c.name;
        EXPECT_TRUE(std::isnan(p.slope)) << c.name;
    }
}

// statsmodels het_breuschpagan (studentised) and the exact Durbin-Watson p
// by Imhof's integral; x is irregular, so M A and M A M differ.
TEST(ResidualDiagnostics, AgainstReferences)
{
    const double a = 1.99433176866530948, b = -0.30465414932247786;
    const ResidualStats d = residualstats(X, Y, N, a, b);
    EXPECT_NEAR(d.see, 1.2908425412842413, 1e-12);
    EXPECT_NEAR(d.durbin, 2.7332427837385493, 1e-12);
    EXPECT_NEAR(d.durbinp, 0.8458950010420502, 1e-6);
    EXPECT_NEAR(d.breusch, 2.1692299173469354, 1e-10);
    EXPECT_NEAR(d.breuschp, 0.14079672442552643, 1e-8);

    // A perfect fit: no Durbin-Watson and no Breusch-Pagan; two points: no SEE.
    const ResidualStats exact = residualstats(vec({1, 2, 3, 4}), vec({3, 5, 7, 9}), 4, 2, 1);
    EXPECT_TRUE(std::isnan(exact.durbin) && std::isnan(exact.durbinp));
    EXPECT_TRUE(std::isnan(exact.breusch) && std::isnan(exact.breuschp));
    // So too in decimals with an offset (y = 1000.1 + 0.3 x by hand), whose
    // residuals are rounding errors.
    const ResidualStats decimals = residualstats(vec({0.1, 0.7, 1.3, 2.9, 4.1}),
                                                 vec({1000.13, 1000.31, 1000.49, 1000.97, 1001.33}), 5, 0.3, 1000.1);
    EXPECT_TRUE(std::isnan(decimals.durbin) && std::isnan(decimals.durbinp));
    EXPECT_TRUE(std::isnan(decimals.breusch) && std::isnan(decimals.breuschp));
    EXPECT_TRUE(std::isnan(residualstats(vec({1, 2}), vec({3, 6}), 2, 2, 1).see));
}

TEST(ResidualDiagnostics, DurbinWatsonUpTo400Points)
{
    for (int n : {400, 401}) {
        TarrayD x(n + 1), y(n + 1);
        for (int i = 1; i <= n; ++i) {
            x[i] = i + 0.3 * std::sin(i * 1.7);
            y[i] = 0.5 * x[i] + std::sin(i * 0.05) * 3; // slowly changing residuals
        }
        const ResidualStats d = residualstats(x, y, n, 0.5, 0);
        EXPECT_LT(d.durbin, 0.5) << n;
        if (n == 400) {
            EXPECT_TRUE(std::isfinite(d.durbinp)) << n;
            EXPECT_LT(d.durbinp, 1e-3) << n;
        } else {
            EXPECT_TRUE(std::isnan(d.durbinp)) << n;
        }
    }
}

TEST(ResidualDiagnostics, PansProcedure)
{
    // P(sum (l_j - c) u_j^2 < 0) for l = (3, 1): with c between them it is
    // P(u1^2 / u2^2 < (c - 1) / (3 - c)) = (2/pi) atan(sqrt((c - 1) / (3 - c))).
    // Twelve terms of the series are good to a few 1e-4 with two eigenvalues.
    const TarrayD A{2, 3, 1};
    EXPECT_NEAR(GRADSOL(A, 2, 0, 12), 0.5, 1e-3);
    const TarrayD B{2.5, 3, 1};
    EXPECT_NEAR(GRADSOL(B, 2, 0, 12), 2 / M_PI * std::atan(std::sqrt(3.0)), 1e-3);
    EXPECT_NEAR(GRADSOL(B, 2, 0, 60), 2 / M_PI * std::atan(std::sqrt(3.0)), 2e-5); // error ~ 1/N^2
    EXPECT_EQ(GRADSOL(TarrayD{4, 3, 1}, 2, 0, 12), 1); // c above every eigenvalue
    EXPECT_EQ(GRADSOL(TarrayD{0.5, 3, 1}, 2, 0, 12), 0);
}

// R: predict(lm(y ~ x), interval = "confidence" / "prediction") at the
// first, fourth and last of the 11 band points; through the origin
// predict(lm(y ~ x - 1), ...), whose residual variance and t both have
// n - 1 degrees of freedom.
TEST(Bivariate, BandsAgainstPredict)
{
    setrandomseed(-2);
    const LinPair free = oneregress(X, Y, N, options(LinMethod::OLS));
    const LinPair origin = oneregress(X, Y, N, options(LinMethod::OLS, true));
    struct Case {
        bool zero, forecast;
        double lo[3], hi[3];
    };
    const Case cases[] = {
        {false, false, {0.54476263643302181, 9.43395407551983922, 28.21726723030840134},
         {3.6323253097187655, 11.3758608213006305, 31.4022438847389864}},
        {false, true, {-1.1757555847176140, 7.3692623374047876, 26.5221409420371081},
         {5.3528435308694018, 13.4405525594156821, 33.0973701730102761}},
        {true, false, {2.2539887132649601, 10.0865994918606976, 28.3626913085840826},
         {2.4617787295315225, 11.0164598146535635, 30.9773823466049905}},
        {true, true, {-0.37349367028446023, 7.78281364433593836, 26.64368909655682671},
         {5.0892611130809424, 13.3202456621783227, 32.6963845586322464}},
    };
    for (const Case &c : cases) {
        TarrayD xs, lo, hi;
        linband(c.zero ? origin : free, c.zero, c.forecast, xs, lo, hi);
        const int at[3] = {1, 4, 11};
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(lo[at[k]], c.lo[k], 1e-10) << c.zero << c.forecast << k;
            EXPECT_NEAR(hi[at[k]], c.hi[k], 1e-10) << c.zero << c.forecast << k;
        }
    }
}

TEST(Bootstrap, LimitsFromTheSharedGenerator)
{
    setrandomseed(-2);
    const LinPair p = oneregress(X, Y, N, options(LinMethod::OLS));
    ASSERT_TRUE(p.boot.ok);
    EXPECT_LE(p.boot.blo, p.boot.bhi);
    EXPECT_LE(p.boot.alo, p.boot.ahi);
    EXPECT_NEAR((p.boot.blo + p.boot.bhi) / 2, p.slope, 0.2);
    for (int j = 1; j <= linBandPoints; ++j)
        EXPECT_LE(p.boot.bandlo[j], p.boot.bandhi[j]);

    // Through the origin the intercept limits are 2*0 - 0.
    const LinPair zero = oneregress(X, Y, N, options(LinMethod::RMA, true));
    EXPECT_EQ(zero.boot.alo, 0);
    EXPECT_EQ(zero.boot.ahi, 0);

    // Two distinct points: half the resamples fail, 1999 are still reached
    // and the limits collapse onto the line.
    const LinPair two = oneregress(vec({1, 3}), vec({2, 8}), 2, options(LinMethod::OLS));
    ASSERT_TRUE(two.boot.ok);
    EXPECT_NEAR(two.boot.blo, 3, 1e-12);
    EXPECT_NEAR(two.boot.bhi, 3, 1e-12);
    EXPECT_NEAR(two.boot.alo, -1, 1e-12);
}

TEST(Bootstrap, RobustParallelEqualsSequential)
{
    // Replicates are taken in the order drawn, whatever the thread that
    // evaluated them.
    TarrayD x(13), y(13);
    for (int i = 1; i <= 12; ++i) {
        x[i] = i + 0.4 * std::sin(i * 2.1);
        y[i] = 2 * x[i] + 3 * std::cos(i * 0.9) + (i % 5 == 0 ? 25 : 0);
    }
    const LinOptions o = options(LinMethod::Robust);
    LinBootstrap runs[2];
    uint32_t states[2];
    double next[2];
    for (int k = 0; k < 2; ++k) {
        setrandomseed(-2);
        runtimegenerator().seed(99);
        runs[k] = linbootstrap(x, y, 12, o, 1, 12, 0, 2, {}, k == 0);
        states[k] = runtimegenerator().state();
        next[k] = randomuniform();
    }
    ASSERT_TRUE(runs[0].ok && runs[1].ok);
    EXPECT_EQ(runs[0].blo, runs[1].blo);
    EXPECT_EQ(runs[0].bhi, runs[1].bhi);
    EXPECT_EQ(runs[0].alo, runs[1].alo);
    EXPECT_EQ(runs[0].bandhi, runs[1].bandhi);
    EXPECT_EQ(states[0], states[1]); // the same draws of the run-time generator
    EXPECT_EQ(next[0], next[1]); // and of the shared one
}

// The major and reduced major axes in units of 1e150 and 1e-150, where the
// product of the two sums of squares is beyond the doubles: numpy, sign(r)
// sy / sx and (syy - sxx + sqrt((syy - sxx)^2 + 4 sxy^2)) / (2 sxy) of the
// covariances, and corrcoef.
TEST(Bivariate, AxesInAnyUnit)
{
    const TarrayD x = vec({1, 2, 3, 4, 5, 6}), y = vec({2.1, 3.9, 6.2, 7.8, 10.1, 12.2});
    for (const double unit : {1.0, 1e150, 1e-150}) {
        for (const auto &[method, slope] : {std::pair{LinMethod::RMA, 2.021809656153191}, {LinMethod::MA, 2.022909030874607}}) {
            setrandomseed(-2);
            const LinPair p = oneregress(transformed(x, 0, unit), transformed(y, 0, unit), 6, options(method));
            ASSERT_TRUE(p.fitted) << unit << " " << int(method);
            EXPECT_NEAR(p.slope, slope, 1e-12) << unit << " " << int(method);
            EXPECT_NEAR(p.r, 0.9991049324808179, 1e-13) << unit << " " << int(method);
            EXPECT_TRUE(std::isfinite(p.seSlope) && p.seSlope > 0) << unit << " " << int(method);
        }
    }
}

// x and y of +-1e308: r (their covariance beyond the doubles), and the
// Durbin-Watson statistic of residuals beyond them, are not defined, and no
// p stands beside them (the permutation p of 1 / 10000 and the
// Durbin-Watson p of 0 were of no statistic).
TEST(LinearFit, NoPBesideAnUndefinedStatistic)
{
    const TarrayD x = vec({1e308, -1e308, 1e308, -1e308, 1, 2}), y = vec({-1e308, 1e308, 1, -1e308, 3, 1e308});
    for (const LinMethod method : {LinMethod::Robust, LinMethod::OLS}) {
        setrandomseed(-2);
        const LinPair p = oneregress(x, y, 6, options(method));
        EXPECT_TRUE(std::isnan(p.r)) << p.r;
        EXPECT_TRUE(std::isnan(p.p)) << p.p;
        EXPECT_TRUE(std::isnan(p.pperm)) << p.pperm;
        EXPECT_EQ(std::isnan(p.diag.durbin), std::isnan(p.diag.durbinp)) << p.diag.durbin << " " << p.diag.durbinp;
        EXPECT_EQ(std::isnan(p.diag.breusch), std::isnan(p.diag.breuschp)) << p.diag.breusch << " " << p.diag.breuschp;
    }
}

// The robust slope's limits are the 2.5% and 97.5% points of its
// replicates, not their reflection about the estimate: least trimmed squares
// replicates are skewed and lumpy, and the reflected limits missed a true
// slope of 0 in 50 of 200 null sets of 25 points, the percentiles in none
// (bench_linear BM_RobustSlopeCoverage, too slow here). One set of 10 independent normal points
// (to 2 decimals) where the reflected limits miss 0 (an estimate of 1.25
// beside limits of (0.70, 4.41)) and the percentiles hold it. Reference: the
// true slope of independent x and y.
TEST(Bootstrap, RobustLimitsHoldANullSlope)
{
    const TarrayD x = vec({-0.76, -1.50, 0.99, 2.17, -1.24, -0.67, 1.98, -0.49, 0.44, -1.52});
    const TarrayD y = vec({-0.14, -1.49, 2.02, -0.65, -0.65, -0.15, 0.12, 0.31, 1.47, -0.12});
    setrandomseed(-2);
    runtimegenerator().seed(99);
    const LtsFit fit = fastlts(x, y, 10, false);
    ASSERT_TRUE(fit.ok);
    const LinBootstrap boot = linbootstrap(x, y, 10, options(LinMethod::Robust), -2, 2, fit.intercept, fit.slope);
    ASSERT_TRUE(boot.ok);
    EXPECT_LE(boot.blo, 0);
    EXPECT_GE(boot.bhi, 0);
}

// R: anova(lm(y ~ g + x), lm(y ~ g * x)).
TEST(CompareSlopes, TestsOfEqualSlopes)
{
    setrandomseed(-2);
    const TarrayD x2 = vec({0.5, 1.7, 2.2, 3.9, 4.1, 5.6, 6.3, 7.0});
    const TarrayD y2 = vec({2.1, 3.0, 4.4, 5.1, 6.6, 6.9, 8.8, 9.1});
    const LinOptions ols = options(LinMethod::OLS);
    const std::vector<LinPair> pairs{oneregress(X, Y, N, ols), oneregress(x2, y2, 8, ols)};
    EXPECT_EQ(compareslopes(pairs, {"a", "b"}, ols), QStringLiteral("<b><i>F</i></sup>:</b> 23.261<br><b>p(same slope):</b> "
                                                        "0.00018737<br>"));

    // Identical pairs share their slope: chi^2 0, p 1; F 0, p 1.
    for (LinMethod m : {LinMethod::RMA, LinMethod::MA, LinMethod::OLS}) {
        const LinOptions o = options(m);
        const LinPair one = oneregress(X, Y, N, o);
        const QString text = compareslopes({one, one}, {"a", "b"}, o);
        EXPECT_TRUE(text.contains(QStringLiteral("p(same slope):</b> 1<br>"))) << text.toStdString();
    }

    // A failed pair takes no part: one fitted pair is not compared, and the
    // text says which pair failed and why.
    const LinPair failed = oneregress(vec({2, 2, 2}), vec({1, 2, 3}), 3, ols);
    EXPECT_EQ(compareslopes({pairs[0], failed}, {"x1-y1", "x<2-y2"}, ols),
              QStringLiteral("Slopes not compared: fewer than two x-y pairs could be fitted<br>x&lt;2-y2: Zero "
                             "variance on X"));
    EXPECT_EQ(compareslopes({pairs[0]}, {"x1-y1"}, ols), QStringLiteral("Only one x-y pair given"));
    EXPECT_EQ(compareslopes(pairs, {"a", "b"}, options(LinMethod::OLS, true)),
              QStringLiteral("Comparison of slopes not implemented for OLS with zero intercept"));
    // Pairs of two points leave no degrees of freedom: "NA", no failure.
    const std::vector<LinPair> tiny{oneregress(vec({1, 2}), vec({1, 3}), 2, ols),
                                    oneregress(vec({1, 2}), vec({2, 5}), 2, ols)};
    EXPECT_TRUE(compareslopes(tiny, {"a", "b"}, ols).contains(QStringLiteral("NA")));
    EXPECT_TRUE(compareslopes(tiny, {"a", "b"}, options(LinMethod::RMA)).contains(QStringLiteral("NA")));
}

// The F test of equal slopes is free of the data's offset and unit. Pairs
// moved by 1e7 give the F of the first test above (R: anova() is unchanged by
// a shift of x and y; the raw sums lost its digits). Two pairs each on its
// own line (y = 2 x and y = 3 x / 7, the table without association in whole
// numbers, tenths and millionths) leave no residual: by hand F is 0 / 0, so
// no F and no p (the millionths gave F = -4.4e15).
TEST(CompareSlopes, FreeOfOffsetAndUnitAndUndefinedForExactLines)
{
    setrandomseed(-2);
    const LinOptions ols = options(LinMethod::OLS);
    const TarrayD x2 = vec({0.5, 1.7, 2.2, 3.9, 4.1, 5.6, 6.3, 7.0});
    const TarrayD y2 = vec({2.1, 3.0, 4.4, 5.1, 6.6, 6.9, 8.8, 9.1});
    const std::vector<LinPair> moved{oneregress(transformed(X, 1e7, 1), transformed(Y, 1e7, 1), N, ols),
                                     oneregress(transformed(x2, 1e7, 1), transformed(y2, 1e7, 1), 8, ols)};
    EXPECT_EQ(compareslopes(moved, {"a", "b"}, ols),
              QStringLiteral("<b><i>F</i></sup>:</b> 23.261<br><b>p(same slope):</b> 0.00018737<br>"));

    for (const double unit : {1.0, 0.1, 1e-6}) {
        const TarrayD x = transformed(vec({1, 2, 3, 4, 5, 6}), 0, unit);
        const std::vector<LinPair> exact{oneregress(x, transformed(x, 0, 2), 6, ols),
                                         oneregress(transformed(x, 0, 7), transformed(x, 0, 3), 6, ols)};
        EXPECT_EQ(compareslopes(exact, {"a", "b"}, ols),
                  QStringLiteral("<b><i>F</i></sup>:</b> NA<br><b>p(same slope):</b> NA<br>"))
            << unit;
    }
}

// Two eclipsing stars of one period 5000 days apart: the slopes of their
// lines, 0.845322203 and 0.845318654, differ by their scatter. Reference:
// the F test of anova(lm(y ~ x + g), lm(y ~ x * g)) in Python fractions on
// the times as written (5 decimals), as they are and less 2455000: F
// 0.420826576859, p 0.520641905564 (scipy.stats.f.sf). R on the doubles less
// 2455000, which miss the decimals by 1e-10, gives F 0.420825. The separate
// fits less the common one cancelled to rounding.
TEST(CompareSlopes, NearlyExactLinesFarFromZero)
{
    setrandomseed(-2);
    const LinOptions ols = options(LinMethod::OLS);
    const auto written = [](const std::array<double, 20> &times, double offset) {
        TarrayD y = minima(times, offset, 1);
        for (double &v : y)
            v = std::round(v * 1e5) / 1e5;
        return y;
    };
    for (const double offset : {0.0, -2455000.0}) {
        const std::vector<LinPair> pairs{oneregress(cycles(0), written(farfromzero::minima, offset), 20, ols),
                                         oneregress(cycles(6000), written(farfromzero::laterminima, offset), 20, ols)};
        EXPECT_EQ(compareslopes(pairs, {"a", "b"}, ols),
                  QStringLiteral("<b><i>F</i></sup>:</b> 0.42083<br><b>p(same slope):</b> 0.52064<br>"))
            << offset;
    }
}

} // namespace linmod_test

