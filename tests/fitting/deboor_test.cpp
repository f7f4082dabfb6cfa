#include "../numlib/numlibtesthelpers.h"
#include "fitting/deboor.h"

#include <gtest/gtest.h>

namespace deboor_test {

namespace {

const TarrayD x6 = numtest::vec({0, 1, 2.5, 3, 4.5, 6});
const TarrayD y6 = numtest::vec({1, 2.2, 1.7, 3.4, 2.9, 4.8});
const TarrayD dy6 = numtest::vec({0.5, 0.2, 0.4, 0.3, 0.6, 0.25});

struct Fitted {
    TarrayDD a, coef;
    double S = 0;
    SplineWork work;
    int n = 0;
    double at(double x, int jderiv = 0) { return ppvalu(xs, coef, n - 1, 4, x, jderiv, work.ilo); }
    TarrayD xs;
};

Fitted fit(const TarrayD &x, const TarrayD &y, const TarrayD &dy, double s)
{
    Fitted f;
    f.n = static_cast<int>(x.size()) - 1;
    f.xs = x;
    f.a = TarrayDD(f.n + 1, 5);
    f.coef = TarrayDD(5, f.n + 1);
    f.S = smooth(x, y, dy, f.n, s, f.a, f.work);
    splinecoefs(f.a, f.n, f.coef);
    return f;
}

} // namespace

// Reference: scipy.interpolate.CubicSpline(x, y, bc_type = "natural"),
// whose end pieces extend beyond the data as ppvalu's do.
TEST(SmoothingSpline, NoSmoothingIsTheNaturalSpline)
{
    Fitted f = fit(x6, y6, dy6, 0);
    EXPECT_EQ(f.work.err, 0);
    EXPECT_EQ(f.S, 0);
    const double at[] = {-1, 0.5, 2, 2.75, 5, 6, 7.5};
    const double expected[] = {-0.200000000000001, 1.86894502228826, 1.20445765230312, 2.54630386329866,
                               3.0342413736173,   4.8,              6.7};
    for (int i = 0; i < 7; ++i)
        EXPECT_NEAR(f.at(at[i]), expected[i], 1e-12) << at[i];
    EXPECT_NEAR(f.a[1][2], 1.917186726102031, 1e-12);
    EXPECT_NEAR(f.a[1][3], 0, 1e-12);
    EXPECT_NEAR(f.a[6][3], 0, 1e-12);

    // Three points take the short path of the factorisation.
    Fitted three = fit(numtest::vec({0, 1, 3}), numtest::vec({1, 3, 2}), numtest::vec({1, 1, 1}), -1);
    EXPECT_NEAR(three.at(0.5), 2.15625, 1e-12);
    EXPECT_NEAR(three.at(2), 3.125, 1e-12);
    EXPECT_NEAR(three.at(4), 0.875, 1e-12);
}

// Reference: numpy.polyfit(x, y, 1, w = 1/dy), whose weighted squared
// residual sum is 13.5371.
TEST(SmoothingSpline, LargeBoundGivesTheWeightedLine)
{
    Fitted f = fit(x6, y6, dy6, 20);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_NEAR(f.a[i][2], 0.537864297814378, 1e-12) << i;
        EXPECT_NEAR(f.a[i][3], 0, 1e-12) << i;
        EXPECT_NEAR(f.a[i][4], 0, 1e-12) << i;
    }
    EXPECT_NEAR(f.at(0), 1.44492040929904, 1e-12);
}

// The fits above with x and y far from 0 or in large and small units (their
// errors in the same unit): the same curve, moved and scaled with the data.
// Interpolating, scipy's natural spline above; with a large bound, numpy's
// weighted line above; between them the unshifted fit, whose bound on the
// standardised residuals no unit changes.
TEST(SmoothingSpline, AnyOffsetAndUnitGiveTheSameCurve)
{
    const double at[] = {0.5, 2, 2.75, 5};
    const double natural[] = {1.86894502228826, 1.20445765230312, 2.54630386329866, 3.0342413736173};
    Fitted between = fit(x6, y6, dy6, 3);
    struct Case {
        double offset, unit, tolerance;
    };
    const Case cases[] = {{1e6, 1, 1e-9}, {1e9, 1, 1e-6}, {0, 1e9, 1e-12}, {0, 1e-9, 1e-12}, {1e9, 1e3, 1e-9}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.offset << " + " << c.unit << " x");
        TarrayD x(x6), y(y6), dy(dy6);
        for (int i = 1; i <= 6; ++i) {
            x[i] = c.offset + c.unit * x6[i];
            y[i] = c.offset + c.unit * y6[i];
            dy[i] = c.unit * dy6[i];
        }
        Fitted interpolating = fit(x, y, dy, 0), smoothed = fit(x, y, dy, 3), line = fit(x, y, dy, 20);
        EXPECT_EQ(smoothed.work.err, 0);
        for (int i = 0; i < 4; ++i) {
            const double t = c.offset + c.unit * at[i];
            EXPECT_NEAR((interpolating.at(t) - c.offset) / c.unit, natural[i], c.tolerance) << at[i];
            EXPECT_NEAR((smoothed.at(t) - c.offset) / c.unit, between.at(at[i]), c.tolerance) << at[i];
            EXPECT_NEAR((line.at(t) - c.offset) / c.unit, 1.44492040929904 + 0.537864297814378 * at[i], c.tolerance)
                << at[i];
        }
    }
}

TEST(SmoothingSpline, SearchMeetsTheBound)
{
    for (double s : {0.5, 3.0, 10.0}) {
        Fitted f = fit(x6, y6, dy6, s);
        EXPECT_EQ(f.work.err, 0);
        EXPECT_LE(std::fabs(f.S - s), 0.01 * s) << s;
        double S = 0;
        for (int i = 1; i <= 6; ++i)
            S += std::pow((y6[i] - f.a[i][1]) / dy6[i], 2);
        EXPECT_NEAR(S, f.S, 1e-9 * s) << s;
    }
    // Two points: the line through them whatever the bound.
    Fitted two = fit(numtest::vec({1, 3}), numtest::vec({2, 6}), numtest::vec({1, 1}), 5);
    EXPECT_DOUBLE_EQ(two.at(2), 4);
    EXPECT_DOUBLE_EQ(two.at(5), 10);
}

TEST(SmoothingSpline, IntervFindsTheInterval)
{
    const TarrayD xt = numtest::vec({1, 2, 2, 3, 5});
    struct Case {
        double x;
        int left, mflag;
    };
    const Case cases[] = {{0, 1, -1}, {1, 1, 0}, {2, 3, 0}, {2.5, 3, 0}, {4, 4, 0}, {5, 4, 0}, {6, 4, 1}};
    for (int start : {1, 3, 5, 9}) // any start, a stale one included
        for (const Case &c : cases) {
            int ilo = start, left = 0, mflag = 9;
            interv(xt, 5, c.x, left, mflag, ilo);
            EXPECT_EQ(left, c.left) << c.x << " from " << start;
            EXPECT_EQ(mflag, c.mflag) << c.x << " from " << start;
        }
    // Derivatives of order k or more are 0.
    Fitted f = fit(x6, y6, dy6, 0);
    EXPECT_EQ(f.at(1.5, 4), 0);
    EXPECT_NEAR(f.at(0, 1), 1.917186726102031, 1e-12);
}

TEST(SmoothingSpline, Monotone)
{
    const TarrayD brk = numtest::vec({0, 1, 2});
    // coef[j][i]: value, slope, second and third derivative of piece i.
    auto coefs = [](std::initializer_list<std::initializer_list<double>> pieces) {
        TarrayDD c(5, 3);
        int i = 1;
        for (const auto &p : pieces) {
            int j = 1;
            for (double v : p)
                c[j++][i] = v;
            ++i;
        }
        return c;
    };
    EXPECT_TRUE(monotone(brk, coefs({{0, 2, 0, 0}, {2, 2, 0, 0}}), 2)) << "a line";
    EXPECT_TRUE(monotone(brk, coefs({{1, 0, 0, 0}, {1, 0, 0, 0}}), 2)) << "a horizontal line";
    EXPECT_FALSE(monotone(brk, coefs({{0, 1, 0, 0}, {1, -1, 0, 0}}), 2)) << "the slope changes sign";
    EXPECT_FALSE(monotone(brk, coefs({{0, 1, -2, 0}, {0, -1, 0, 0}}), 2));
    EXPECT_FALSE(monotone(brk, coefs({{0, 1, 0, 0}, {1, 0, 1, 0}}), 2)) << "zero slope at a left end";
    EXPECT_FALSE(monotone(brk, coefs({{0, 0.25, -1, 2}, {0.1, 0.25, 1, 0}}), 2)) << "a double root inside";
    EXPECT_TRUE(monotone(brk, coefs({{0, 1, 0.5, 0}, {1.25, 1.5, 0.5, 0}}), 2));
    // The natural spline through a peak is not monotone.
    const Fitted peak = fit(numtest::vec({0, 1, 2}), numtest::vec({0, 1, 0}), numtest::vec({1, 1, 1}), 0);
    EXPECT_FALSE(monotone(peak.xs, peak.coef, 2));
}

} // namespace deboor_test
