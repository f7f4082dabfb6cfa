// The weighted wavelet Z-transform: Z at a few grid points against a
// weighted least-squares fit of constant, cosine and sine with
// numpy.linalg.lstsq (weights exp(-(omega (t - tau))^2 / 72) above 1e-9)
// and Z = (Neff - 3) Vy / (2 (Vx - Vy)) by hand; the grids; sorting.
#include "../numlib/numlibtesthelpers.h"
#include "timeseries/wwz.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace wwz_test {

using namespace wwz;

const TarrayD Times = numtest::vec(
    {3,     4.36,  5.49,  6.11,  6.96,  7.7,   8.28,  9.26,  10.65, 11.59, 12.71, 13.74, 14.79, 15.7,  16.32,
     17.82, 18.51, 19.36, 20.08, 21.29, 22.64, 23.21, 24.31, 24.91, 26.31, 27.18, 28.43, 29.57, 30.96, 31.99,
     32.79, 34.11, 34.96, 35.83, 36.48, 37.21, 38.07, 39.5,  40.94, 41.8,  42.41, 43.17, 44.29, 44.86, 45.9,
     46.84, 47.93, 48.56, 50,    51.42, 52.04, 53.47, 54.4,  55,    56.32, 57.49, 58.28, 58.87, 59.74, 60.36});
const TarrayD Values = numtest::vec(
    {0.75,   0.828,  0.342, 0.316,  0.498,  -0.504, -0.248, -0.521, -0.579, -0.446, 0.588,  0.715,
     1.052,  1.336,  0.966, 0.733,  -0.501, -0.638, 0.337,  -0.274, -0.097, 0.29,   0.242,  0.595,
     1.733,  0.892,  1.469, 0.127,  0.539,  -0.07,  -0.404, -0.038, 0.261,  0.328,  0.547,  1.242,
     1.787,  1.44,   1.384, 1.522,  0.588,  0.232,  -0.56,  0.352,  -0.037, 0.239,  0.537,  1.593,
     1.871,  2.12,   1.812, 0.984,  0.963,  0.724,  -0.055, -0.072, 0.341,  0.481,  1.511,  2.06});

TEST(Wwz, ZAgainstWeightedLeastSquares)
{
    TarrayD t = Times, x = Values;
    QString message;
    ASSERT_TRUE(prepare(t, x, 60, message));
    const Result r = compute(t, x, 60);
    ASSERT_GE(r.grid.ntau(), 400);
    ASSERT_EQ(r.grid.nfreq(), 1001);
    struct Point {
        int k, j;
        double tau, f, z;
    };
    const Point points[] = {{1, 1, 3.0, 0.017433751743375175, 0.08413590181970848},
                            {100, 50, 17.1966, 0.10200488145048815, 8.208854151965145},
                            {201, 30, 31.68, 0.0674860529986053, 3.0824196069494887},
                            {250, 12, 38.7066, 0.03641910739191074, 0.05808205373032082},
                            {300, 500, 45.8766, 0.8786785216178522, 0.06748351780076452}};
    for (const Point &p : points) {
        EXPECT_NEAR(r.grid.tau[p.k], p.tau, 1e-12);
        EXPECT_NEAR(r.grid.freq[p.j], p.f, 1e-15);
        EXPECT_NEAR(r.all[p.k][p.j], p.z, 1e-9 * p.z) << p.k << " " << p.j;
    }
}

// Far from zero the detrending and the window's sums hold the series'
// spread: Z at the points above for times and values both moved by -4.2e7
// and by 1.23e11 (detrended), and for values moved by 1e9 fitted as they
// stand, against the same definition on the same doubles in 60-digit
// arithmetic (mpmath: the line of value on time, then the weighted fit of
// constant, cosine and sine solved exactly).
TEST(Wwz, FarFromZeroAgainstDecimalArithmetic)
{
    struct Case {
        double timeshift, valueshift;
        bool detrend;
        double z[5];
    };
    const Case cases[] = {
        {-4.2e7, -4.2e7, true,
         {0.084135902095332411, 8.208854162320079, 3.0824195995883628, 0.058082053758219493, 0.067483520082104063}},
        {1.23e11, 1.23e11, true,
         {0.084136362232736377, 8.2088415342948479, 3.0824308533390182, 0.058081918772023372, 0.067479866758362007}},
        {0, 1e9, false,
         {3.0293484266035718, 7.2789419395402196, 2.9379661003233267, 0.35696047909811367, 0.064596618625928528}}};
    const int points[5][2] = {{1, 1}, {100, 50}, {201, 30}, {250, 12}, {300, 500}};
    for (const Case &c : cases) {
        TarrayD t = Times, x = Values;
        for (int i = 1; i <= 60; ++i) {
            t[i] += c.timeshift;
            x[i] += c.valueshift;
        }
        QString message;
        if (c.detrend)
            ASSERT_TRUE(prepare(t, x, 60, message));
        const Grid g = makegrid(t, 60);
        for (int p = 0; p < 5; ++p) {
            int start = 1;
            const double z = zscore(t, x, 60, g.tau[points[p][0]], 2 * M_PI * g.freq[points[p][1]], start);
            EXPECT_NEAR(z, c.z[p], 1e-9 * c.z[p]) << c.timeshift << " " << c.valueshift << " point " << p;
        }
    }
}

// A constant series has nothing for the cosine and sine to fit: Z is 0
// everywhere (by hand), for ten of 0.1 (whose weighted variance is rounding,
// not 0) as for whole numbers, and in any units.
TEST(Wwz, ConstantSeriesGivesZeroEverywhere)
{
    for (const double level : {3.0, 0.1, 0.1e-30, 0.7e30}) {
        TarrayD t = Times, x(61, level);
        QString message;
        ASSERT_TRUE(prepare(t, x, 60, message));
        const Result r = compute(t, x, 60);
        for (int k = 1; k <= r.grid.ntau(); ++k)
            for (int j = 1; j <= r.grid.nfreq(); ++j)
                ASSERT_EQ(r.all[k][j], 0) << level << " at " << k << " " << j;
    }
}

TEST(Wwz, GridOfTimesZeroToFourHundred)
{
    TarrayD t(402, 0.0);
    for (int i = 1; i <= 401; ++i)
        t[i] = i - 1;
    const Grid g = makegrid(t, 401);
    ASSERT_EQ(g.ntau(), 401);
    EXPECT_EQ(g.tau[1], 0);
    EXPECT_DOUBLE_EQ(g.tau[401], 400);
    ASSERT_EQ(g.nfreq(), 1001);
    EXPECT_DOUBLE_EQ(g.freq[1], 1 / 400.0);
    EXPECT_DOUBLE_EQ(g.freq[2] - g.freq[1], 99 / 400000.0);
    EXPECT_NEAR(g.freq[1001], 100 / 400.0, 1e-15);
    // the cone starts and ends off the top (1e5 times its next frequency)
    // and is lowest in the middle, in any unit of time (the ends stood at a
    // fixed 1e5 and fell below the next frequency in units of 1e-9)
    const TarrayD coi = cone(g);
    EXPECT_DOUBLE_EQ(coi[1], 1e5 * coi[2]);
    EXPECT_DOUBLE_EQ(coi[401], 1e5 * coi[400]);
    EXPECT_EQ(std::min_element(coi.begin() + 1, coi.end()) - coi.begin(), 201);
    TarrayD nano(t);
    for (double &v : nano)
        v *= 1e-9;
    const TarrayD fine = cone(makegrid(nano, 401));
    EXPECT_DOUBLE_EQ(fine[1], 1e5 * fine[2]);
    EXPECT_GT(fine[1], fine[2]);
}

TEST(Wwz, ShuffledPairsAreSortedAndEqualTimesRefused)
{
    TarrayD sortedt = Times, sortedx = Values, t = Times, x = Values;
    QString message;
    ASSERT_TRUE(prepare(sortedt, sortedx, 60, message));
    for (int i = 1; i <= 30; ++i) {
        std::swap(t[i], t[61 - i]);
        std::swap(x[i], x[61 - i]);
    }
    ASSERT_TRUE(prepare(t, x, 60, message));
    EXPECT_EQ(t, sortedt);
    for (int i = 1; i <= 60; ++i)
        EXPECT_NEAR(x[i], sortedx[i], 1e-12);

    TarrayD same(33, 5.0), v(33, 1.0);
    EXPECT_FALSE(prepare(same, v, 32, message));
    EXPECT_EQ(message, "All times are equal");
}

// A zero pivot is repaired by a later row; one that no row repairs fails.
TEST(Wwz, MatrixInversionWithZeroPivots)
{
    double m[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 2}};
    ASSERT_TRUE(matinv(m));
    const double expected[3][3] = {{0, 1, 0}, {1, 0, 0}, {0, 0, 0.5}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c)
            EXPECT_NEAR(m[r][c], expected[r][c], 1e-15);
    double singular[3][3] = {{1, 1, 0}, {1, 1, 0}, {0, 0, 1}};
    EXPECT_FALSE(matinv(singular));
}

} // namespace wwz_test
