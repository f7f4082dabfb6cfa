// The ARMA core against R's arima(x, order = c(p, 0, q), include.mean =
// FALSE, method = "ML") and statsmodels' ARIMA(..., trend = "n") on a centred
// series (both agree to 1e-6), the likelihood's failures and the
// intervention analysis worked by hand.
#include "numlib/arrays.h"
#include "timeseries/arma.h"

#include <gtest/gtest.h>

#include <cmath>

namespace arma_test {

using namespace arma;

// set.seed(11); round(arima.sim(list(ar = c(0.6, -0.3), ma = 0.4), n = 100), 3)
const double Series[100] = {
    -1.596, -1.600, -0.929, -0.295, 0.900,  0.392,  -0.928, -1.619, -0.982, -0.552, 0.139,  0.463,  0.273,
    -0.160, -1.019, -1.090, -1.421, -2.023, -2.167, -0.390, -0.890, -1.918, -0.747, 0.135,  1.776,  1.032,
    -0.506, -2.389, -1.916, 0.467,  0.339,  0.604,  0.273,  -2.342, -1.482, 0.889,  1.488,  1.504,  0.542,
    -1.036, -0.612, 0.303,  0.972,  0.553,  0.416,  1.747,  1.579,  -0.402, 1.285,  1.706,  -1.360, -1.570,
    1.375,  1.183,  -1.095, -2.050, -0.390, 1.136,  0.857,  -0.639, -0.718, 0.972,  1.403,  -0.076, -0.289,
    -1.037, -0.561, 0.070,  0.500,  -0.201, -1.420, 1.107,  1.391,  -1.036, -1.052, -0.971, -2.114, -0.377,
    -0.139, 0.557,  0.208,  0.254,  -0.058, 1.075,  0.053,  0.666,  0.347,  -0.674, -0.442, 0.632,  0.630,
    -1.929, -1.589, 0.349,  -0.125, 0.687,  2.082,  2.335,  2.734,  2.036};
constexpr double SeriesMean = -0.08507;

TarrayD series()
{
    TarrayD x(101, 0.0);
    for (int t = 1; t <= 100; ++t)
        x[t] = Series[t - 1];
    return x;
}

TarrayD centred()
{
    TarrayD x = series();
    for (int t = 1; t <= 100; ++t)
        x[t] -= SeriesMean;
    return x;
}

TEST(ArmaCore, FirstEvaluationIsWhiteNoise)
{
    // n (ln 2 pi + ln(sum y^2 / n) + 1), by R
    const TarrayD y = centred();
    TarrayD theta(3, 0.0), alpha(3, 0.0), beta(1, 0.0), e(101, 0.0);
    Work work;
    double rv = 0;
    int ier = 0;
    EXPECT_NEAR(armalk(theta, 2, 0, 100, y, alpha, beta, e, work, rv, ier), 314.750711406, 1e-8);
    EXPECT_LE(ier, 0);
    EXPECT_EQ(alpha[1], 0);
    EXPECT_EQ(e[7], y[7]);
}

struct Fit {
    int p, q;
    std::vector<double> ar, ma; // R's signs
    double loglik, aic;         // R's (sigma^2 counted)
};

TEST(ArmaCore, FitsAsRAndStatsmodels)
{
    const Fit fits[] = {{1, 0, {0.5058302989}, {}, -143.252112, 290.504224},
                        {2, 0, {0.6890926942, -0.4044987424}, {}, -134.9655019, 275.9310038},
                        {1, 1, {0.1343146158}, {0.6833966172}, -131.7054675, 269.4109349}};
    const TarrayD y = centred();
    for (const Fit &f : fits) {
        SCOPED_TRACE(testing::Message() << "ARMA(" << f.p << ", " << f.q << ")");
        const Estimate est = dtarma(TarrayD(f.p + f.q + 1, 0.0), 0.001, 1000000, y, 100, f.p, f.q);
        ASSERT_LE(est.ier, 0);
        for (int i = 1; i <= f.p; ++i)
            EXPECT_NEAR(est.alpha[i], -f.ar[i - 1], 2e-3);
        for (int j = 1; j <= f.q; ++j)
            EXPECT_NEAR(est.beta[j], f.ma[j - 1], 2e-3);
        EXPECT_NEAR(-0.5 * est.am2ll, f.loglik, 1e-4);
        const Analysis a = analyse(series(), 100, 1, 100, f.p, f.q, Intervention::Step);
        ASSERT_TRUE(a.likelihood) << a.message.toStdString();
        EXPECT_NEAR(a.lhood, f.loglik, 1e-4);
        EXPECT_NEAR(a.aic, f.aic - 2, 2e-4);
    }
}

// The fit does not depend on the series' unit: in units of 1e300 (squares
// beyond the doubles) and 1e-300 (squares below them) the coefficients are
// R's above, the log-likelihood R's less n log(unit) (each density divided
// by the unit, by hand), and the intervention's magnitude and its error
// those of the plain series in the new unit.
TEST(ArmaCore, AnyUnitOfTheSeries)
{
    const Analysis plain = analyse(series(), 100, 1, 50, 1, 0, Intervention::Step);
    ASSERT_TRUE(plain.magnitude && plain.stderror);
    for (const double unit : {1e300, 1e-300}) {
        SCOPED_TRACE(unit);
        TarrayD x = series();
        for (int t = 1; t <= 100; ++t)
            x[t] *= unit;
        const Analysis a = analyse(x, 100, 1, 100, 2, 0, Intervention::Step);
        ASSERT_TRUE(a.likelihood) << a.message.toStdString();
        EXPECT_NEAR(a.alpha[1], -0.6890926942, 2e-3);
        EXPECT_NEAR(a.alpha[2], 0.4044987424, 2e-3);
        EXPECT_NEAR(a.lhood, -134.9655019 - 100 * std::log(unit), 1e-4);
        const Analysis step = analyse(x, 100, 1, 50, 1, 0, Intervention::Step);
        ASSERT_TRUE(step.magnitude && step.stderror);
        EXPECT_EQ(step.delta, plain.delta);
        EXPECT_NEAR(step.omega / unit, plain.omega, 1e-9 * std::fabs(plain.omega));
        EXPECT_NEAR(step.se / unit, plain.se, 1e-9 * plain.se);
        EXPECT_NEAR(step.e[60] / unit, plain.e[60], 1e-9 * std::fabs(plain.e[60]));
    }
}

TEST(ArmaCore, EarlyReturns)
{
    const TarrayD y = centred();
    const Estimate tooMany = dtarma(TarrayD(22, 0.0), 0.001, 1000, y, 100, 11, 10);
    EXPECT_FALSE(tooMany.estimated);
    EXPECT_EQ(tooMany.ier, 0);
    const Estimate noEps = dtarma(TarrayD(2, 0.0), 0.0, 1000, y, 100, 1, 0);
    EXPECT_FALSE(noEps.estimated);
    EXPECT_EQ(noEps.ier, 0);
    // The evaluation limit.
    EXPECT_EQ(dtarma(TarrayD(3, 0.0), 0.001, 5, y, 100, 2, 0).ier, 1);
}

TEST(ArmaCore, LikelihoodFailures)
{
    const TarrayD y = centred();
    TarrayD e(101, 0.0);
    Work work;
    int ier = 0;
    TarrayD unitroot{0, -1.0}, none(1, 0.0), huge{0, 1e200};
    myarmalk(1, 0, 100, y, unitroot, none, e, work, ier);
    EXPECT_EQ(ier, 5); // y[t] = y[t-1] + e[t] is not stationary
    myarmalk(0, 1, 100, y, none, huge, e, work, ier);
    EXPECT_EQ(ier, 8); // the prediction variances overflow
    TarrayD ar{0, -0.5};
    myarmalk(1, 0, 0, y, ar, none, e, work, ier);
    EXPECT_EQ(ier, 9);
    EXPECT_EQ(ar[1], -0.5); // back in the stored signs
}

TEST(ArmaCore, PartarByHand)
{
    // Levinson's step-up: (0.5, 0.2) -> phi (0.4, 0.2); then r3 = -0.3 ->
    // phi (0.4 + 0.3 * 0.2, 0.2 + 0.3 * 0.4, -0.3); stored with the sign turned.
    TarrayD two{0, 0.5, 0.2};
    partar(two, 2);
    EXPECT_NEAR(two[1], -0.4, 1e-15);
    EXPECT_NEAR(two[2], -0.2, 1e-15);
    TarrayD three{0, 0.5, 0.2, -0.3};
    partar(three, 3);
    EXPECT_NEAR(three[1], -0.46, 1e-15);
    EXPECT_NEAR(three[2], -0.32, 1e-15);
    EXPECT_NEAR(three[3], 0.3, 1e-15);
}

TEST(ArmaCore, AutocovariancesByHand)
{
    // y[t] = 0.5 y[t-1] + e[t] + 0.4 e[t-1]: gamma0 = (1 + 2 phi theta +
    // theta^2) / (1 - phi^2) = 2.08, gamma1 = (1 + phi theta)(phi + theta) / (1 - phi^2) = 1.44.
    Work work;
    TarrayD phi{0, 0.5}, psi{0, -0.4}, acf(3, 0.0), cvli(3, 0.0), alph(3, 0.0);
    int ier = -1;
    wilson(phi, 1, psi, 1, acf, 2, cvli, 2, alph, 1, ier, work);
    ASSERT_EQ(ier, 0);
    EXPECT_NEAR(acf[1], 2.08, 1e-14);
    EXPECT_NEAR(acf[2], 1.44, 1e-14);
    EXPECT_NEAR(cvli[2], 0.9, 1e-14); // psi weight phi + theta
    wilson(phi, 1, psi, 1, acf, 1, cvli, 2, alph, 1, ier, work);
    EXPECT_EQ(ier, 4);
    wilson(phi, 1, psi, 1, acf, 2, cvli, 2, alph, 2, ier, work);
    EXPECT_EQ(ier, 3); // mxpq and mxpqp1 both wrong: the last failing test decides
}

TEST(ArmaIntervention, DefaultRangeHasNoIntervention)
{
    const Analysis a = analyse(series(), 100, 1, 100, 2, 0, Intervention::Pulse);
    ASSERT_TRUE(a.grid);
    for (int l = 1; l <= 1001; ++l)
        ASSERT_TRUE(a.deltavec[l] == 0 && a.sevec[l] == 0) << l;
    EXPECT_FALSE(a.magnitude);
    for (int t = 1; t <= 100; ++t)
        ASSERT_EQ(a.indicator[t], 0);
}

TEST(ArmaIntervention, StartOfTheIntervention)
{
    // After the range: the step starts at 51.
    const Analysis after = analyse(series(), 100, 1, 50, 1, 0, Intervention::Step);
    ASSERT_TRUE(after.magnitude);
    EXPECT_EQ(after.indicator[50], 0);
    EXPECT_NE(after.indicator[51], 0);
    EXPECT_NEAR(after.deltavec[1001], 1.0, 1e-12);
    EXPECT_GT(after.sevec[1001], 0);
    // From First N to the end: the step covers 30..n.
    const Analysis from = analyse(series(), 100, 30, 100, 1, 0, Intervention::Step);
    EXPECT_EQ(from.indicator[29], 0);
    EXPECT_NE(from.indicator[30], 0);
    const Analysis inner = analyse(series(), 100, 10, 90, 1, 0, Intervention::Step);
    EXPECT_EQ(inner.message, QStringLiteral("Analyzed range must include one end point"));
    EXPECT_FALSE(inner.grid);
    EXPECT_EQ(analyse(series(), 100, 1, 100, 0, 0, Intervention::Step).message,
              QStringLiteral("p and q can not both be zero"));
}

// A constant analysed range (decimals included, whose mean is not exactly the
// value) has no variance to model: no fit, however the rest of the series runs.
TEST(ArmaIntervention, ConstantRangeIsRefused)
{
    TarrayD flat(21, 0.1);
    for (int t = 11; t <= 20; ++t)
        flat[t] = t;
    for (const int last : {20, 10}) {
        const Analysis a = analyse(flat, 20, 1, last, 1, 0, Intervention::Step);
        EXPECT_EQ(a.message, last == 10 ? QStringLiteral("All values in the analysed range are equal") : QString())
            << last;
        EXPECT_EQ(a.likelihood, last == 20) << last;
        EXPECT_EQ(a.grid, last == 20) << last;
    }
}

TEST(ArmaIntervention, StandardErrorOverTheInterventionSpan)
{
    // A pulse at s under AR(1) a: z[s] = 1, z[s + k] = delta^(k-1) (delta + a),
    // so Szz by hand; the standard error times sqrt(Szz) is the grid's
    // deviation at delta-hat, both summed over s..n only.
    const int s = 30;
    const Analysis a = analyse(series(), 100, s, 100, 1, 0, Intervention::Pulse);
    ASSERT_TRUE(a.stderror);
    const double d = a.delta, c = d + a.alpha[1];
    double szz = 1;
    for (int k = 1; k <= 100 - s; ++k)
        szz += std::pow(std::pow(d, k - 1) * c, 2);
    const int row = int(std::lround(d / 0.001)) + 1;
    EXPECT_NEAR(a.se * std::sqrt(szz), a.sevec[row], 1e-9 * a.sevec[row]);
    EXPECT_NEAR(a.deltavec[row], d, 1e-12);
    for (int l = 1; l <= 1001; ++l)
        ASSERT_GE(a.sevec[l], a.sevec[row] - 1e-12) << l;
}

TEST(ArmaIntervention, TiesTakeTheSmallerDeltaAndShortSpansHaveNoError)
{
    // A pulse at the last point fits exactly for every delta.
    const Analysis a = analyse(series(), 100, 1, 99, 1, 0, Intervention::Pulse);
    ASSERT_TRUE(a.magnitude);
    EXPECT_EQ(a.delta, 0);
    EXPECT_FALSE(a.stderror);
    EXPECT_TRUE(std::isnan(a.sevec[1]) && std::isnan(a.sevec[1001]));
}

TEST(ArmaIntake, OneColumnWithoutInnerGaps)
{
    const double M = missingcode;
    struct Case {
        std::vector<std::vector<double>> columns; // the cells from the first to the last present one
        const char *refusal;                      // empty: taken
    };
    const Case cases[] = {
        {{{1, 2, 3, 4, 5}}, ""},
        {{{1, 2, M, 4, 5}}, "Missing values not allowed in the series"},
        {{{1, 2, 3}}, "At least 4 values required"},
        {{{1, 2, 3, 4}, {1, 2, 3, 4}}, "One column must be selected"},
    };
    for (const Case &c : cases) {
        Tcolumns columns;
        for (const auto &cells : c.columns) {
            Tcolumn col;
            col.nall = int(cells.size());
            col.vec.assign(1, 0.0);
            col.vec.insert(col.vec.end(), cells.begin(), cells.end());
            columns.columnlist.push_back(col);
        }
        TarrayD x;
        QString message;
        const bool taken = takeseries(columns, x, message);
        EXPECT_EQ(taken, *c.refusal == 0) << c.refusal;
        EXPECT_EQ(message, QString::fromLatin1(c.refusal));
        if (taken) {
            EXPECT_EQ(x, (TarrayD{0, 1, 2, 3, 4, 5}));
        }
    }
}

} // namespace arma_test
