// Line fit, missing values, convex hulls and the FFT. Reference values from
// R 4 (lm, summary.lm, pchisq), numpy 1.24 (fft) and scipy 1.10
// (spatial.ConvexHull).
#include "numlib/geometry.h"

#include <cmath>
#include <complex>
#include <gtest/gtest.h>

namespace geometry_test {

namespace {

const TarrayD lineX{0, 1, 2, 3, 4, 5, 6, 7, 8};
const TarrayD lineY{0, 2.3, 4.1, 6.2, 7.9, 10.3, 11.8, 14.2, 15.9};
const TarrayD lineSig{0, 0.5, 0.4, 0.6, 0.5, 0.8, 0.7, 0.5, 0.9};

struct Fit {
    double a = 0, b = 0, siga = 0, sigb = 0, chi2 = 0, q = 0;
    bool err = false;
};

Fit fit(const TarrayD &x, const TarrayD &y, const TarrayD &sig, bool weighted, bool zero)
{
    Fit f;
    linefit(x, y, int(x.size()) - 1, sig, weighted, f.a, f.b, f.siga, f.sigb, f.chi2, f.q, zero, f.err);
    return f;
}

} // namespace

TEST(LineFit, UnweightedAgainstR)
{
    const Fit f = fit(lineX, lineY, {}, false, false);
    EXPECT_FALSE(f.err);
    EXPECT_NEAR(f.a, 0.25357142857143505, 1e-13);
    EXPECT_NEAR(f.b, 1.9630952380952371, 1e-13);
    EXPECT_NEAR(f.siga, 0.14630995970332988, 1e-13);
    EXPECT_NEAR(f.sigb, 0.028973689422653666, 1e-13);
    EXPECT_NEAR(f.chi2, 0.21154761904761907, 1e-13);
    EXPECT_EQ(f.q, 1);

    // A point with a missing coordinate counts nowhere.
    TarrayD x = lineX, y = lineY;
    x.push_back(9);
    y.push_back(missingcode);
    const Fit g = fit(x, y, {}, false, false);
    EXPECT_DOUBLE_EQ(g.b, f.b);
    EXPECT_DOUBLE_EQ(g.siga, f.siga);
}

// y of one value (0.7, weighted or not): by hand the line of slope 0 through
// it, exactly, with no residual (the uncentred sums left a slope of 1e-17).
TEST(LineFit, EqualYGiveAFlatLine)
{
    const TarrayD x{0, 0.3, 1.1, 2.9, 4.2, 5.0, 7.7, 8.1, 9.4}, flat(9, 0.7);
    for (const bool weighted : {false, true}) {
        const Fit f = fit(x, flat, lineSig, weighted, false);
        EXPECT_FALSE(f.err);
        EXPECT_EQ(f.b, 0) << weighted;
        EXPECT_EQ(f.a, 0.7) << weighted;
        EXPECT_EQ(f.chi2, 0) << weighted;
    }
}

TEST(LineFit, WeightedAgainstR)
{
    // lm with weights 1/sig^2; the standard errors from the known sigmas
    // (sqrt of the unscaled covariance), q the chi-square tail with 6 df.
    const Fit f = fit(lineX, lineY, lineSig, true, false);
    EXPECT_NEAR(f.a, 0.20479877922822792, 1e-13);
    EXPECT_NEAR(f.b, 1.9738823358694924, 1e-13);
    EXPECT_NEAR(f.siga, 0.39014678096799926, 1e-13);
    EXPECT_NEAR(f.sigb, 0.088249092209699578, 1e-13);
    EXPECT_NEAR(f.chi2, 0.59508056932313436, 1e-13);
    EXPECT_NEAR(f.q, 0.99648193525681616, 1e-6);
}

TEST(LineFit, ThroughTheOrigin)
{
    // R: summary(lm(y ~ 0 + x)), the negated y included: the standard error
    // keeps its sign for a falling line.
    const Fit f = fit(lineX, lineY, {}, false, true);
    EXPECT_EQ(f.a, 0);
    EXPECT_NEAR(f.b, 2.0078431372549015, 1e-13);
    EXPECT_EQ(f.siga, 0);
    EXPECT_NEAR(f.sigb, 0.014909882900873311, 1e-13);
    EXPECT_NEAR(f.chi2, 0.31745098039215636, 1e-12);
    TarrayD falling = lineY;
    for (double &v : falling)
        v = -v;
    const Fit g = fit(lineX, falling, {}, false, true);
    EXPECT_NEAR(g.b, -2.0078431372549015, 1e-13);
    EXPECT_NEAR(g.sigb, 0.014909882900873311, 1e-13);

    // An exact line: rounding never makes the unexplained part negative.
    const Fit exact = fit({0, 1, 2, 3}, {0, 2, 4, 6}, {}, false, true);
    EXPECT_EQ(exact.b, 2);
    EXPECT_EQ(exact.sigb, 0);
    const Fit both = fit({0, 1, 2, 3}, {0, 2, 4, 6}, {}, false, false);
    EXPECT_NEAR(both.a, 0, 1e-15);
    EXPECT_EQ(both.b, 2);
    EXPECT_EQ(both.chi2, 0);
    EXPECT_EQ(both.q, 1);
}

// x near -7.3e9 (seconds before 1970): the same points moved in x keep
// their slope, scatter and slope error, and the intercept's error follows.
// Reference: exact fractions (python), the least-squares line of the moved
// points and its standard errors s sqrt(1/n + mean(x)^2/Sxx), s sqrt(1/Sxx).
TEST(LineFit, FarFromZeroInX)
{
    TarrayD x = lineX;
    for (int i = 1; i < int(x.size()); ++i)
        x[i] -= 7.3e9;
    const Fit f = fit(x, lineY, {}, false, false);
    EXPECT_NEAR(f.b, 1.963095238095238, 1e-12);
    EXPECT_NEAR(f.a / 14330595238.34881, 1, 1e-14);
    EXPECT_NEAR(f.chi2, 0.21154761904761904, 1e-12);
    EXPECT_NEAR(f.sigb, 0.02897368942265367, 1e-13);
    EXPECT_NEAR(f.siga / 211507932.65499017, 1, 1e-12);
}

TEST(LineFit, Failures)
{
    EXPECT_TRUE(fit({0, 1, 2}, {0, missingcode, missingcode}, {}, false, false).err); // no complete point
    EXPECT_TRUE(fit({0, 3, 3, 3}, {0, 1, 2, 3}, {}, false, false).err);               // no spread in x
    // Two points fit exactly and leave nothing to estimate the scatter from.
    const Fit two = fit({0, 1, 2}, {0, 1, 3}, {}, false, false);
    EXPECT_FALSE(two.err);
    EXPECT_DOUBLE_EQ(two.b, 2);
    EXPECT_TRUE(std::isnan(two.siga));
    EXPECT_TRUE(std::isnan(fit({0, 1, 2}, {0, 1, 3}, {0, 1, 1}, true, false).q));
}

TEST(MissingValues, ColumnMeansAndInterpolation)
{
    TarrayDD m(4, 3);
    m[1][1] = 1;
    m[2][1] = missingcode;
    m[3][1] = 3;
    m[1][2] = m[2][2] = m[3][2] = missingcode;
    EXPECT_TRUE(fillcolmeans(m));
    EXPECT_EQ(m[2][1], 2);
    EXPECT_TRUE(std::isnan(m[2][2])); // a column without values has no mean
    // Ten 0.1s and a gap stay of one value (their plain mean is
    // 0.09999999999999999).
    TarrayDD tenths(12, 2);
    for (int i = 1; i <= 10; ++i)
        tenths[i][1] = 0.1;
    tenths[11][1] = missingcode;
    EXPECT_TRUE(fillcolumnmean(tenths, 11, 1));
    EXPECT_EQ(tenths[11][1], 0.1);

    TarrayD v{0, missingcode, 2, missingcode, missingcode, 8, missingcode};
    interpmissing(v);
    EXPECT_EQ(v, (TarrayD{0, 2, 2, 4, 6, 8, 8}));
    TarrayD none{0, missingcode, missingcode};
    interpmissing(none);
    EXPECT_EQ(none, (TarrayD{0, missingcode, missingcode}));
}

TEST(MissingValues, Detrending)
{
    TarrayD y = lineY;
    detrendvec(lineX, y, 8);
    // The residuals of lm(y ~ x).
    const double residuals[] = {0.08333333333333523, -0.079761904761905339, 0.057142857142855899,
                                -0.20595238095238166, 0.23095238095238096, -0.23214285714285712,
                                0.20476190476190387, -0.058333333333331822};
    for (int i = 1; i <= 8; ++i)
        EXPECT_NEAR(y[i], residuals[i - 1], 1e-13) << i;
}

TEST(ConvexHull, SquareWithCentreAndRepeatedCorner)
{
    const TarrayD x{0, 2, 0, 2, 0, 1, 2, missingcode}, y{0, 2, 0, 0, 2, 1, 2, 5};
    TarrayD hx, hy;
    convexhull(x, y, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 0, 2, 2, 0}));
    EXPECT_EQ(hy, (TarrayD{0, 0, 0, 2, 2}));

    for (const auto &[px, py] : {std::pair<double, double>{0, 0}, {1, 0}, {1, 1}, {2, 1}})
        EXPECT_TRUE(insideconvex(px, py, hx, hy)) << px << " " << py;
    EXPECT_FALSE(insideconvex(2.1, 1, hx, hy));
    EXPECT_FALSE(insideconvex(-0.1, -0.1, hx, hy));
    // Given clockwise, the interior is outside.
    const TarrayD cx{0, 0, 0, 2, 2}, cy{0, 0, 2, 2, 0};
    EXPECT_FALSE(insideconvex(1, 1, cx, cy));
}

TEST(ConvexHull, CollinearPointsOnAnEdge)
{
    // The first point of an edge in input order is taken; a point beyond it
    // on the same edge follows as a vertex, one before it is left out.
    TarrayD hx, hy;
    convexhull({0, 0, 1, 2, 2, 0}, {0, 0, 0, 0, 2, 2}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 0, 1, 2, 2, 0}));
    convexhull({0, 0, 2, 1, 2, 0}, {0, 0, 0, 0, 2, 2}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 0, 2, 2, 0}));
    EXPECT_EQ(hy, (TarrayD{0, 0, 0, 2, 2}));
}

TEST(ConvexHull, RandomPointsAgainstScipy)
{
    const double points[][2] = {
        {8.05, 8.08}, {5.15, 2.86}, {0.54, 3.83}, {4.08, 0.45}, {0.49, 9.99}, {6.52, 2.35}, {4.35, 9.74}, {8.98, 8.44},
        {3.92, 4.93}, {6.77, 0.61}, {5.56, 2.71}, {8.8, 0.64},  {6.79, 8.7},  {2.27, 8.95}, {8.72, 0.19}, {7.07, 0.01},
        {5.03, 4.37}, {2.03, 3.25}, {8.06, 3.16}, {1.49, 6.99}, {4.49, 7.99}, {2.36, 3.2},  {8, 5.07},    {5.06, 2.36},
        {0.15, 9.33}, {0.86, 8.45}, {3.68, 9.51}, {3.99, 9.36}, {5.56, 2.4},  {7.41, 6.74}};
    TarrayD x(1), y(1);
    for (const auto &p : points) {
        x.push_back(p[0]);
        y.push_back(p[1]);
    }
    const int expected[] = {16, 15, 12, 8, 7, 5, 25, 3, 4}; // counter-clockwise from the lowest
    for (const auto hull : {convexhull, convexhullsorted}) {
        TarrayD hx, hy;
        hull(x, y, hx, hy);
        ASSERT_EQ(hx.size(), std::size(expected) + 1);
        for (size_t k = 0; k < std::size(expected); ++k) {
            EXPECT_EQ(hx[k + 1], x[expected[k]]) << k;
            EXPECT_EQ(hy[k + 1], y[expected[k]]) << k;
        }
    }
}

TEST(ConvexHull, EmptyAndSinglePoint)
{
    TarrayD hx, hy;
    convexhull({0, missingcode}, {0, 1}, hx, hy);
    EXPECT_EQ(hx.size(), 1u);
    convexhull({0, 3, 3}, {0, 4, 4}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 3}));
}

TEST(Fourier, BothDirectionsAgainstNumpy)
{
    const std::complex<double> input[8] = {{1, 0}, {0.5, 1}, {-2, 0.25}, {3, -1}, {0, 2}, {1.5, 0}, {2, -0.5}, {-1, 1}};
    TarrayD data(16);
    for (int k = 0; k < 8; ++k) {
        data[2 * k] = input[k].real();
        data[2 * k + 1] = input[k].imag();
    }
    TarrayD forward = data;
    fftcomplex(forward, 8, true); // sum x e^(+2 pi i jk / n) / (2n): numpy ifft / 2
    EXPECT_NEAR(forward[0], 0.3125, 1e-15);
    EXPECT_NEAR(forward[1], 0.171875, 1e-15);
    EXPECT_NEAR(forward[2], -0.1611516952966369, 1e-15);
    EXPECT_NEAR(forward[3], -0.10983495705504465, 1e-15);
    EXPECT_NEAR(forward[5], 0.140625, 1e-15);
    TarrayD backward = data;
    fftcomplex(backward, 8, false); // 2 sum x e^(-2 pi i jk / n): numpy fft * 2
    EXPECT_NEAR(backward[0], 10, 1e-14);
    EXPECT_NEAR(backward[1], 5.5, 1e-14);
    EXPECT_NEAR(backward[2], -4.985281374238571, 1e-14);
    EXPECT_NEAR(backward[3], 4.0, 1e-14);
    // The two directions undo each other.
    fftcomplex(forward, 8, false);
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(forward[i], data[i], 1e-15) << i;

    TarrayD impulse(8, 0.0);
    impulse[0] = 1;
    fftcomplex(impulse, 4, true);
    for (int k = 0; k < 4; ++k) {
        EXPECT_DOUBLE_EQ(impulse[2 * k], 0.125);
        EXPECT_EQ(impulse[2 * k + 1], 0);
    }
}

TEST(ConvexHull, SortedHullOfFewAndCollinearPoints)
{
    TarrayD hx, hy;
    convexhullsorted({0}, {0}, hx, hy);
    EXPECT_EQ(hx.size(), 1u);
    convexhullsorted({0, 3}, {0, 4}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 3}));
    // On one line: its two ends.
    convexhullsorted({0, 2, 0, 1, 3}, {0, 2, 0, 1, 3}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 0, 3}));
    // A point on an edge between corners is left out, as are missing and
    // repeated points.
    convexhullsorted({0, 0, 2, 2, 0, 1, 0, missingcode}, {0, 0, 0, 2, 2, 1, 0, 9}, hx, hy);
    EXPECT_EQ(hx, (TarrayD{0, 0, 2, 2, 0}));
    EXPECT_EQ(hy, (TarrayD{0, 0, 0, 2, 2}));
}

} // namespace geometry_test
