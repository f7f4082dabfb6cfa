#include "../numlib/numlibtesthelpers.h"
#include "linear/polynomial.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "numlib/rounding.h"
#include "polynomialpeer.h"
#include "printedequation.h"
#include "testsupport.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>

namespace polynomial_test {

namespace {

const TarrayE x = numtest::vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10});
const TarrayE y = numtest::vec({2.9, 4.1, 7.2, 11.8, 17.1, 24.3, 31.9, 41.2, 50.8, 62.1});

struct PolyCase {
    int order;
    std::vector<double> coef;
    double rss, R2, F, p;
};

} // namespace

// Reference: R, lm(y ~ poly(x, k, raw = TRUE)): coefficients, residual sum
// of squares, R^2, F and pf(); the criteria as chi^2 + 2k (+ 2k(k+1)/d).
TEST(PolynomialFit, AgreesWithLm)
{
    const PolyCase cases[] = {
        {1, {-11.2333333333, 6.6496969697}, 182.120242424, 0.952450810616, 160.246821946, 1.42515607783e-06},
        {2, {1.65833333333, 0.203863636364, 0.585984848485}, 0.81653030303, 0.999786814725, 16414.1442078,
         1.41465394921e-13},
        {3, {2.77333333333, -0.785081585082, 0.800407925408, -0.0129953379953}, 0.294897435897, 0.999923006175,
         25974.1092079, 9.98396855848e-13},
    };
    for (const PolyCase &c : cases) {
        SCOPED_TRACE(c.order);
        const PolynomialFit f = polynomialfit(x, y, 10, c.order);
        ASSERT_TRUE(f.ok);
        for (int k = 0; k <= c.order; ++k)
            EXPECT_NEAR(f.a[k + 1], c.coef[k], 1e-9);
        EXPECT_NEAR(f.chisq, c.rss, 1e-8);
        EXPECT_NEAR(f.R2, c.R2, 1e-11);
        EXPECT_NEAR(f.F / c.F, 1, 1e-9);
        EXPECT_NEAR(f.p / c.p, 1, 1e-5);
        const int k = c.order + 1;
        EXPECT_NEAR(f.aic, c.rss + 2 * k, 1e-8);
        EXPECT_NEAR(f.aicc, c.rss + 2 * k + 2.0 * k * (k + 1) / (10 - k - 1), 1e-8);
    }
}

// Order 1: F is the slope's t squared (R: 160.246821946, p 1.42515607783e-06).
// Too few points: criteria, F and p not available.
TEST(PolynomialFit, SmallSamples)
{
    const TarrayE x3 = numtest::vec({1, 2, 4}), y3 = numtest::vec({1, 3, 2});
    const PolynomialFit quadratic = polynomialfit(x3, y3, 3, 2);
    ASSERT_TRUE(quadratic.ok);
    EXPECT_NEAR(quadratic.R2, 1, 1e-12);
    EXPECT_TRUE(std::isnan(quadratic.aic) && std::isnan(quadratic.aicc));
    EXPECT_TRUE(std::isnan(quadratic.F) && std::isnan(quadratic.p));
    for (int i = 1; i <= 3; ++i)
        EXPECT_NEAR(polynomialvalue(quadratic.basis, x3[i]), y3[i], 1e-10);

    // Order 5 on four points still gives a solution through them.
    const TarrayE x4 = numtest::vec({1, 2, 3, 5}), y4 = numtest::vec({2, 1, 4, 3});
    const PolynomialFit quintic = polynomialfit(x4, y4, 4, 5);
    ASSERT_TRUE(quintic.ok);
    for (int i = 1; i <= 4; ++i)
        EXPECT_NEAR(polynomialvalue(quintic.basis, x4[i]), y4[i], 1e-8);
    EXPECT_TRUE(std::isnan(quintic.F));
}

// y of one value at x = 1 .. 10 (7, 0.7, 7e-7): by hand the fit is that
// value with no residual and no regression, so R^2 and F are 0 / 0 and have
// no p (the tenths' rounding gave F = -3.5 and the message "Error in
// betacf"), at every order.
TEST(PolynomialFit, YOfOneValueHasNoRegression)
{
    for (const double value : {7.0, 0.7, 7e-7})
        for (int order = 1; order <= 3; ++order) {
            SCOPED_TRACE(testing::Message() << value << " order " << order);
            const PolynomialFit f = polynomialfit(x, TarrayE(11, value), 10, order);
            ASSERT_TRUE(f.ok);
            EXPECT_EQ(f.a[1], value);
            for (int k = 1; k <= order; ++k)
                EXPECT_EQ(f.a[k + 1], 0);
            EXPECT_EQ(f.chisq, 0);
            EXPECT_TRUE(std::isnan(f.R2) && std::isnan(f.F) && std::isnan(f.p));
            EXPECT_EQ(polynomialvalue(f.basis, 4.5), value);
        }
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

// x around 10^5 and 10^6 fits as well as x near 0: the same curve, moved
// (R's lm above, shifted), and its values - the residuals of the grid, the
// plotted curve - are those of the unshifted fit, so their squares sum to
// the residual sum of squares.
TEST(PolynomialFit, LargeOffset)
{
    for (const double offset : {1e5, 1e6}) {
        SCOPED_TRACE(offset);
        TarrayE shifted = x;
        for (int i = 1; i <= 10; ++i)
            shifted[i] += offset;
        const PolynomialFit f = polynomialfit(shifted, y, 10, 2);
        ASSERT_TRUE(f.ok);
        EXPECT_NEAR(f.a[3], 0.585984848485, 1e-8);
        EXPECT_NEAR(f.a[2] / (0.203863636364 - 2 * offset * 0.585984848485), 1, 1e-9);
        EXPECT_NEAR(f.chisq, 0.81653030303, 1e-9);
        EXPECT_NEAR(polynomialvalue(f.basis, offset + 1), 1.65833333333 + 0.203863636364 + 0.585984848485, 1e-9);

        const PolynomialFit cubic = polynomialfit(shifted, y, 10, 3);
        ASSERT_TRUE(cubic.ok);
        double squares = 0;
        for (int i = 1; i <= 10; ++i)
            squares += std::pow(y[i] - polynomialvalue(cubic.basis, shifted[i]), 2);
        EXPECT_NEAR(squares, 0.294897435897, 1e-9);
        EXPECT_NEAR(cubic.chisq, 0.294897435897, 1e-9);
    }
}

TEST(PolynomialFit, Equation)
{
    EXPECT_EQ(polynomialterms(numtest::vec({2, -0.3, 1.5}), 2), "1.5x2-0.3x+2");
    EXPECT_EQ(polynomialterms(numtest::vec({1, 1, 0, 2}), 3), "2x3+0x2+1x+1");
    EXPECT_EQ(polynomialterms(numtest::vec({0.00001234, 1}), 1), "1x+1.234E-05");
}

namespace {

// The bootstrap as one loop: attempt after attempt on one generator, each
// failed fit replaced by the next draw.
PolynomialBootstrap sequentialbootstrap(const TarrayE &xs, const TarrayE &ys, int n, int order, double minx,
                                        double maxx, RuntimeRandom &g)
{
    std::vector<TarrayD> coef(order + 1, TarrayD(bootstrapReplicates + 1));
    std::vector<TarrayD> curve(curvepoints, TarrayD(bootstrapReplicates + 1));
    PolynomialWorkspace ws;
    TarrayE rx(n + 1), ry(n + 1), a;
    StandardPolynomial basis;
    int made = 0;
    while (made < bootstrapReplicates) {
        for (int i = 1; i <= n; ++i) {
            const int row = g.integer(n) + 1;
            rx[i] = xs[row];
            ry[i] = ys[row];
        }
        double chisq, r2, F;
        if (!polynomialcoefficients(rx, ry, n, order, ws, a, basis, chisq, r2, F, true))
            continue;
        ++made;
        for (int k = 0; k <= order; ++k)
            coef[k][made] = a[k + 1];
        for (int k = 1; k <= curvepoints; ++k)
            curve[k - 1][made] = polynomialvalue(basis, curveabscissa(k, minx, maxx));
    }
    PolynomialBootstrap b;
    b.lo.assign(order + 2, 0.0);
    b.hi.assign(order + 2, 0.0);
    for (int k = 0; k <= order; ++k) {
        sortvec(bootstrapReplicates, coef[k]);
        b.lo[k + 1] = coef[k][50];
        b.hi[k + 1] = coef[k][1950];
    }
    b.conflo.assign(curvepoints + 1, 0.0);
    b.confhi.assign(curvepoints + 1, 0.0);
    for (int k = 1; k <= curvepoints; ++k) {
        sortvec(bootstrapReplicates, curve[k - 1]);
        b.conflo[k] = curve[k - 1][50];
        b.confhi[k] = curve[k - 1][1950];
    }
    return b;
}

} // namespace

// The batched, parallel bootstrap gives what one loop gives, also when a
// third of the resamples have all x equal and are drawn again.
TEST(PolynomialBootstrap, EqualsTheSequentialLoop)
{
    const TarrayE xf = numtest::vec({1, 1, 2, 3, 3, 4}), yf = numtest::vec({1.1, 0.8, 2.3, 2.9, 3.4, 3.9});
    struct Case {
        const TarrayE *xs, *ys;
        int n, order;
    };
    for (const Case &c : {Case{&x, &y, 10, 2}, Case{&xf, &yf, 3, 1}, Case{&xf, &yf, 6, 1}}) {
        RuntimeRandom batched, single;
        batched.seed(12345);
        single.seed(12345);
        std::vector<int> steps;
        const PolynomialBootstrap b = polynomialbootstrap(*c.xs, *c.ys, c.n, c.order, 1, 4, batched,
                                                          [&](int percent) { steps.push_back(percent); });
        const PolynomialBootstrap s = sequentialbootstrap(*c.xs, *c.ys, c.n, c.order, 1, 4, single);
        ASSERT_TRUE(b.ok);
        EXPECT_EQ(batched.state(), single.state());
        EXPECT_EQ(b.lo, s.lo);
        EXPECT_EQ(b.hi, s.hi);
        EXPECT_EQ(b.conflo, s.conflo);
        EXPECT_EQ(b.confhi, s.confhi);
        EXPECT_EQ(steps, (std::vector<int>{9, 19, 29, 39, 49, 59, 69, 79, 89}));
    }
}

// The intervals bracket the estimates; the reflected interval of a
// coefficient mirrors the sorted limits about it.
TEST(PolynomialBootstrap, IntervalsAndCancel)
{
    RuntimeRandom g;
    g.seed(7);
    const PolynomialFit f = polynomialfit(x, y, 10, 2);
    const PolynomialBootstrap b = polynomialbootstrap(x, y, 10, 2, 1, 10, g);
    ASSERT_TRUE(b.ok);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_LT(b.lo[k], b.hi[k]);
        const auto [lo, hi] = reflectedinterval(f.a[k], b.lo[k], b.hi[k]);
        EXPECT_DOUBLE_EQ(lo, 2 * f.a[k] - b.hi[k]);
        EXPECT_LT(lo, f.a[k]);
        EXPECT_GT(hi, f.a[k]);
    }
    for (int k = 1; k <= curvepoints; ++k) {
        const double fx = polynomialvalue(f.basis, curveabscissa(k, 1, 10));
        EXPECT_LT(b.conflo[k], fx + 1e-9);
        EXPECT_GT(b.confhi[k], fx - 1e-9);
    }
    const PolynomialBootstrap stopped = polynomialbootstrap(x, y, 10, 2, 1, 10, g, {}, [] { return true; });
    EXPECT_FALSE(stopped.ok);
    EXPECT_TRUE(stopped.cancelled);
}

// The band of x moved by 10^6 is the band of the unmoved x: the same
// resamples, the same curves (the raw coefficients of the moved fit are of
// order 10^17 and would leave nothing of it).
TEST(PolynomialBootstrap, BandFarFromZero)
{
    TarrayE shifted = x;
    for (int i = 1; i <= 10; ++i)
        shifted[i] += 1e6;
    RuntimeRandom near, far;
    near.seed(7);
    far.seed(7);
    const PolynomialBootstrap b = polynomialbootstrap(x, y, 10, 3, 1, 10, near);
    const PolynomialBootstrap m = polynomialbootstrap(shifted, y, 10, 3, 1e6 + 1, 1e6 + 10, far);
    ASSERT_TRUE(b.ok && m.ok);
    for (int k = 1; k <= curvepoints; ++k) {
        EXPECT_NEAR(m.conflo[k], b.conflo[k], 1e-6) << k;
        EXPECT_NEAR(m.confhi[k], b.confhi[k], 1e-6) << k;
    }
}

// The printed equation, evaluated as a reader would.
double evaluateequation(const QString &equation, double x) { return double(printedequation::evaluate(equation, x)); }

// Years 1990 to 2014: the raw terms are near 1e5 to 1e13 and cancel to values
// of 4 to 7, so the printed equation needs the digits that keep the sum.
// Fitted values: R, lm(y ~ poly(x - 2002, order, raw = TRUE)) (the same
// column space as the raw powers, which lm cannot take at order 3); sd(y)
// 0.85336259.
TEST(PolynomialFit, EquationFarFromZeroReproducesTheFit)
{
    TarrayE years(26), y = numtest::vec({3.591, 4.116, 5.13,  5.951, 6.055, 5.554, 5.094, 5.262, 6.045,
                                         6.842, 7.019, 6.488, 5.79,  5.599, 6.099, 6.818, 7.06,  6.545,
                                         5.668, 5.134, 5.311, 5.89,  6.173, 5.709, 4.714});
    for (int i = 1; i <= 25; ++i)
        years[i] = 1989 + i;
    struct Case {
        int order;
        double at1990, at2002, at2014;
    };
    const Case cases[] = {{2, 4.21149641, 6.388865507, 5.007299487},
                          {3, 3.969703932, 6.388865507, 5.249091966},
                          {4, 3.781735868, 6.282622689, 5.061123902}};
    for (const Case &c : cases) {
        const PolynomialFit f = polynomialfit(years, y, 25, c.order);
        ASSERT_TRUE(f.ok);
        const QString equation = polynomialequation(f);
        SCOPED_TRACE(equation.toStdString());
        EXPECT_NEAR(evaluateequation(equation, 1990), c.at1990, 1e-3 * 0.85336259);
        EXPECT_NEAR(evaluateequation(equation, 2002), c.at2002, 1e-3 * 0.85336259);
        EXPECT_NEAR(evaluateequation(equation, 2014), c.at2014, 1e-3 * 0.85336259);
    }
}

// Further from x = 0 the raw coefficients cancel beyond what 15 digits
// carry (at x + 610000.125, order 3, they gave 2.04 for a fit of 3.03): the
// equation is written in u = x less a centre near the data, and gives the
// fit back. Near zero it stays in x. Fitted values: numpy polyfit on the
// unmoved x = 1..10 (the same fit, moved), sd(y) 20.63.
TEST(PolynomialFit, EquationInCentredXWhereTheRawOneCannot)
{
    struct Case {
        double offset;
        int order;
        bool centred;
        double at1, at5, at10;
    };
    const Case cases[] = {{0, 2, false, 2.4481818181818014, 17.32727272727271, 62.2954545454545},
                          {610000.125, 3, true, 2.7756643356643074, 17.23370629370627, 61.96797202797196},
                          {-7.3e9, 2, true, 2.4481818181818014, 17.32727272727271, 62.2954545454545},
                          {1e6, 5, true, 2.8767832167832186, 17.334825174825166, 62.06447552447549}};
    for (const Case &c : cases) {
        TarrayE moved = x;
        for (int i = 1; i <= 10; ++i)
            moved[i] += c.offset;
        const PolynomialFit f = polynomialfit(moved, y, 10, c.order);
        ASSERT_TRUE(f.ok);
        const QString equation = polynomialequation(f);
        SCOPED_TRACE(equation.toStdString());
        EXPECT_EQ(equation.contains(QStringLiteral(", u = x")), c.centred);
        EXPECT_NEAR(evaluateequation(equation, c.offset + 1), c.at1, 1e-3 * 20.63);
        EXPECT_NEAR(evaluateequation(equation, c.offset + 5), c.at5, 1e-3 * 20.63);
        EXPECT_NEAR(evaluateequation(equation, c.offset + 10), c.at10, 1e-3 * 20.63);
    }
}

// Sets with points far out (x = 1..20 and 300, half-log doses 0.1..1000,
// the far x moved by 10^6, uniform x with one or two points 15 to 60
// spreads out) at orders 1 to 5 against the exact least squares of the
// same doubles (polynomialpeer.py, which checks numpy's Polynomial.fit
// against them): the residual sum, R^2, F, p and the criteria, the fitted
// values, the raw coefficients near x = 0 and the printed equation. Small
// singular values dropped at 1e-5 of the largest left order 4 of the first
// set at chi^2 2.042 above order 3's 2.032 (exactly 2.031).
TEST(PolynomialFit, FarPointsAgreeWithExactLeastSquares)
{
    for (const polynomialpeer::Fit &peer : polynomialpeer::fits) {
        const polynomialpeer::Set &set = polynomialpeer::sets[size_t(peer.set)];
        SCOPED_TRACE(testing::Message() << set.name << " order " << peer.order);
        const int n = int(set.x.size());
        const TarrayE xs = numtest::vec(set.x), ys = numtest::vec(set.y);
        const PolynomialFit f = polynomialfit(xs, ys, n, peer.order);
        ASSERT_TRUE(f.ok);
        EXPECT_EQ(f.rank, peer.order + 1);
        // The rounding a fit of this conditioning keeps: its condition
        // number in units of the doubles' precision, beside that of sums.
        const double rounding = (100 + f.condition) * DBL_EPSILON;
        EXPECT_NEAR(f.chisq / peer.rss, 1, rounding);
        EXPECT_NEAR(f.R2, peer.r2, rounding);
        EXPECT_NEAR(f.F / peer.F, 1, 2 * rounding);
        EXPECT_NEAR(f.p / peer.p, 1, 1e-6);
        EXPECT_NEAR(f.aic, peer.aic, rounding * peer.aic);
        EXPECT_NEAR(f.aicc, peer.aicc, rounding * peer.aicc);
        const double ysize = largestmagnitude(ys);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(polynomialvalue(f.basis, xs[i]), peer.fitted[size_t(i - 1)], rounding * ysize) << xs[i];
        if (set.rawcoef) {
            // Each term at the farthest x beside the largest term there.
            double largest = 0;
            for (int k = 0; k <= peer.order; ++k)
                largest = std::max(largest, std::fabs(peer.coef[size_t(k)]) * std::pow(f.xfar, k));
            for (int k = 0; k <= peer.order; ++k)
                EXPECT_NEAR(f.a[k + 1] * std::pow(f.xfar, k), peer.coef[size_t(k)] * std::pow(f.xfar, k), rounding * largest)
                    << "a" << k;
        }
        const QString equation = polynomialequation(f);
        for (int i = 1; i <= n; ++i)
            EXPECT_NEAR(double(printedequation::evaluate(equation, xs[i])), peer.fitted[size_t(i - 1)], 1e-3 * f.yspread)
                << equation.toStdString() << " at " << xs[i];
    }
}

// The bootstrap of x = 1..20 and 300 at order 4 from a seeded run-time
// generator against the same resamples fitted by numpy (polynomialpeer.py):
// the coefficients' limits and the band.
TEST(PolynomialBootstrap, FarPointAgreesWithNumpy)
{
    const polynomialpeer::Set &set = polynomialpeer::sets[0];
    const int n = int(set.x.size());
    const TarrayE xs = numtest::vec(set.x), ys = numtest::vec(set.y);
    RuntimeRandom g;
    g.seed(polynomialpeer::bootseed);
    const PolynomialBootstrap b = polynomialbootstrap(xs, ys, n, polynomialpeer::bootorder, 1, 300, g);
    ASSERT_TRUE(b.ok);
    const double spread = std::sqrt(covariancevec(ys, ys, n));
    for (int k = 0; k <= polynomialpeer::bootorder; ++k) {
        const double scale = spread / std::pow(300, k);
        EXPECT_NEAR(b.lo[k + 1], polynomialpeer::bootlo[size_t(k)], 1e-9 * scale) << "a" << k;
        EXPECT_NEAR(b.hi[k + 1], polynomialpeer::boothi[size_t(k)], 1e-9 * scale) << "a" << k;
    }
    for (int k = 1; k <= curvepoints; ++k) {
        EXPECT_NEAR(b.conflo[k], polynomialpeer::bootconflo[size_t(k - 1)], 1e-9 * spread) << k;
        EXPECT_NEAR(b.confhi[k], polynomialpeer::bootconfhi[size_t(k - 1)], 1e-9 * spread) << k;
    }
}

} // namespace polynomial_test
