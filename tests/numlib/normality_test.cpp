// Normality tests. W and its p from R 4's shapiro.test (the same published
// algorithm; the routine's normal quantiles and tails are approximations,
// hence the tolerances); the other statistics from scipy 1.10
// (stats.jarque_bera, stats.kstest, stats.anderson) and their p values
// evaluated from the routines' own published formulas in Python.
#include "numlib/normality.h"
#include "numlib/random.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace normality_test {

namespace {

const TarrayD sample20{0,   0.5, 1.2, 1.9, 2.2, 2.8, 3.0, 3.1, 3.3, 3.9,  4.1,
                       4.4, 4.8, 5.5, 6.1, 6.6, 7.9, 8.2, 9.5, 12.0, 15.3};

struct ShapiroWilk {
    double w, pw;
};

ShapiroWilk shapiroWilk(TarrayD x)
{
    const int n = int(x.size()) - 1;
    std::sort(x.begin() + 1, x.end());
    TarrayD a(size_t(n / 2 + 1));
    bool init = false;
    ShapiroWilk r{0, 0};
    swilk(init, x, n, n, n / 2, a, r.w, r.pw);
    EXPECT_TRUE(init);
    return r;
}

} // namespace

TEST(ShapiroWilk, AgainstR)
{
    struct Case { TarrayD x; double w, pw; };
    const Case cases[] = {
        {{0, 1.2, 3.3, 2.0, 8.1, 4.4}, 0.91684072031664521, 0.50976746952097096},                 // n <= 5
        {{0, 5.1, 4.9, 6.2, 5.7, 6.0, 5.5, 5.3, 9.9}, 0.68124219561156985, 0.0013795260328982723}, // n <= 11
        {{0, 0, 0, 0, 1}, 0.62977626491370753, 0.0012407259319772808},
        {sample20, 0.90555254422694398, 0.052470212710019483}, // n > 11
    };
    for (const Case &c : cases) {
        const ShapiroWilk r = shapiroWilk(c.x);
        EXPECT_NEAR(r.w, c.w, 1e-7) << c.x.size() - 1;
        EXPECT_NEAR(r.pw, c.pw, 1e-6 * std::max(c.pw, 0.01)) << c.x.size() - 1;
    }
}

// The sample beside 4.4e11 and 1e13, where each value carries a rounding of
// 3e-5 to 1e-3: W and p of the same doubles, from R's shapiro.test of the
// values less the offset (exact differences). Sums of the values over their
// range, uncentred, held the offset's rounding (p 0.0524668 for 0.0524692
// beside 4.4e11, as R gives on the raw values).
TEST(ShapiroWilk, FarFromZeroAsTheSameDoublesNearZero)
{
    const struct {
        double offset, w, pw;
    } cases[] = {{4.4e11, 0.90555209497104638, 0.052469185365978228},
                 {1e13, 0.90555168460217017, 0.05246824696576053}};
    for (const auto &c : cases) {
        TarrayD x = sample20;
        for (size_t i = 1; i < x.size(); ++i)
            x[i] += c.offset;
        const ShapiroWilk r = shapiroWilk(x);
        EXPECT_NEAR(r.w, c.w, 1e-10) << c.offset;
        EXPECT_NEAR(r.pw, c.pw, 1e-8) << c.offset;
    }
}

TEST(ShapiroWilk, ThreeValues)
{
    // W as R gives it; the exact arcsine p with the routine's constants
    // 1.909859 and 1.047198 (evaluated in Python; R, with more digits, gives
    // 0.74703035103416437).
    const ShapiroWilk r = shapiroWilk({0, 2.1, 3.4, 2.9});
    EXPECT_NEAR(r.w, 0.98255813953488391, 1e-12);
    EXPECT_NEAR(r.pw, 0.7470293698500614, 1e-12);
    // A W so low that the arcsine formula goes negative is clamped at 0:
    // -W is passed in for a W already known.
    TarrayD a(2);
    bool init = false;
    double w = -0.5, pw = 0;
    const TarrayD x{0, 1, 2, 3};
    swilk(init, x, 3, 3, 1, a, w, pw);
    EXPECT_EQ(a[1], 0.70711);
    EXPECT_DOUBLE_EQ(w, 0.5);
    EXPECT_EQ(pw, 0);
}

TEST(ShapiroWilk, SmallSampleFloorAndReuse)
{
    // For 4 to 11 values a W at or below the approximation's limit gives 1e-19.
    TarrayD a(3);
    bool init = false;
    double w = -0.3, pw = 0;
    const TarrayD x{0, 1, 2, 3, 4};
    swilk(init, x, 4, 4, 2, a, w, pw);
    EXPECT_EQ(pw, 1e-19);
    // With init set the coefficients are taken as they are.
    a[1] = a[2] = 0.5;
    w = 0;
    const TarrayD y{0, 1, 2, 4, 8};
    swilk(init, y, 4, 4, 2, a, w, pw);
    const ShapiroWilk fresh = shapiroWilk(y);
    EXPECT_NE(w, fresh.w);
}

// Royston's normalising transformation reaches far tails for large
// samples: W = 0.5 of 5000 values is z = 18.92 and p 3.778765098669342e-80
// (the transformation evaluated in Python with scipy's norm.sf), not 0.
TEST(ShapiroWilk, FarTailOfALargeSample)
{
    const int n = 5000;
    TarrayD a(n / 2 + 1);
    const TarrayD x(n + 1, 0.0);
    bool init = false;
    double w = -0.5, pw = 0;
    swilk(init, x, n, n, n / 2, a, w, pw);
    EXPECT_NEAR(pw, 3.778765098669342e-80, 1e-6 * 3.778765098669342e-80);
}

TEST(ShapiroWilk, RefusedInput)
{
    TarrayD a(2);
    bool init = false;
    double w = 0.3, pw = 0.3;
    const TarrayD two{0, 1, 2};
    swilk(init, two, 2, 2, 1, a, w, pw);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(pw, 1);
    const TarrayD constant{0, 4, 4, 4, 4};
    TarrayD b(3);
    w = 0;
    swilk(init = false, constant, 4, 4, 2, b, w, pw);
    EXPECT_EQ(w, 1);
    EXPECT_EQ(pw, 1);
}

TEST(JarqueBera, StatisticAndPValues)
{
    double jb, p = -1, pmc = -1;
    setrandomseed(-2);
    resetgausscache(0);
    jarquebera(sample20, 20, 999, jb, p, pmc);
    EXPECT_NEAR(jb, 4.915837572996318, 1e-12);
    EXPECT_NEAR(p, 0.08561294449782551, 1e-8); // the chi-square tail with 2 df, exp(-jb/2)
    // The simulated samples of an independent implementation of the
    // generator (Python) give the same count.
    EXPECT_DOUBLE_EQ(pmc, 0.032);

    const TarrayD constant{0, 2, 2, 2};
    p = pmc = -1;
    jarquebera(constant, 3, 99, jb, p, pmc);
    EXPECT_EQ(jb, missingcode);
    EXPECT_EQ(p, -1);
    EXPECT_EQ(pmc, -1);
}

// The sample moved to 4.4e11: the moments about the mean of these very
// doubles, as Python's fractions give them exactly (JB; the Lilliefors
// distance with scipy's norm.cdf of the exact z), not about a mean summed
// from the large values (JB 4.91532, D 0.154753).
TEST(JarqueBera, FarFromZero)
{
    TarrayD x = sample20;
    for (size_t i = 1; i < x.size(); ++i)
        x[i] += 4.4e11;
    double jb, p, pmc, l;
    jarquebera(x, 20, 0, jb, p, pmc);
    EXPECT_NEAR(jb, 4.915835339029013, 1e-9 * jb);
    lilliefors(x, 20, 0, l, p, pmc);
    EXPECT_NEAR(l, 0.15474622331917148, 1e-9 * l);
}

TEST(Lilliefors, DistanceAndTabulatedP)
{
    TarrayD x = sample20;
    std::reverse(x.begin() + 1, x.end());
    double l, p, pmc = -1;
    lilliefors(x, 20, 0, l, p, pmc);
    EXPECT_NEAR(l, 0.15474496617273464, 1e-9);
    EXPECT_NEAR(p, 0.2316451052773963, 1e-7);
    EXPECT_EQ(pmc, 1);
    EXPECT_TRUE(std::is_sorted(x.begin() + 1, x.end()));

    // Far out the approximation goes negative and is set to 0.0001.
    TarrayD skewed{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 50};
    lilliefors(skewed, 30, 0, l, p, pmc);
    EXPECT_EQ(p, 0.0001);

    // A sample that fits well: D = 0.0780717 (scipy), where the
    // approximation gives 7.3e5; a probability is at most 1.
    TarrayD close{0, -1.3, -0.8, -0.4, -0.1, 0.1, 0.4, 0.8, 1.3};
    lilliefors(close, 8, 0, l, p, pmc);
    EXPECT_NEAR(l, 0.07807173636853287, 1e-7); // normal tail good to about 1e-8
    EXPECT_EQ(p, 1);
}

TEST(AndersonDarling, StatisticAndP)
{
    TarrayD x = sample20;
    double a2, p, pmc = -1;
    andersondarling(x, 20, 1, a2, p, pmc);
    EXPECT_NEAR(a2, 0.6481952242077824, 1e-12); // scipy, from the full normal tails
    EXPECT_NEAR(p, 0.07746499575354114, 1e-8); // exp(1.2937 - 5.709 A* + 0.0186 A*^2), A* = 0.676
    EXPECT_EQ(pmc, 1);

    const TarrayD constant{0, 1, 1, 1, 1};
    x = constant;
    p = pmc = -1;
    andersondarling(x, 4, 99, a2, p, pmc);
    EXPECT_EQ(a2, missingcode);
    EXPECT_EQ(p, -1);

    // The approximation is taken to A* = 100: beyond, its value there
    // (exp(1.2937 - 570.9 + 186), in Python) bounds the p, never 0. 290
    // values of 0, 1 and 2 beside 10 of 1e6: A2 111.19663847459213 (scipy's
    // log tails), A* 111.5.
    TarrayD skewed(301, 0.0);
    for (int i = 1; i <= 300; ++i)
        skewed[i] = i <= 290 ? i % 3 : 1e6;
    andersondarling(skewed, 300, 0, a2, p, pmc);
    EXPECT_NEAR(a2, 111.19663847459213, 1e-10);
    EXPECT_TRUE(andersondarlingpbound(a2, 300));
    EXPECT_NEAR(p, 2.522903775489659e-167, 1e-180);
    EXPECT_FALSE(andersondarlingpbound(99, 300));
}

// The simulated p values are the counts of an independent transcription of
// the generator and the statistics in Python (its simulated Anderson-Darling
// samples took erfcc's tails, good to 1e-7; the full tails the routine takes
// give the same counts).
TEST(MonteCarlo, RepeatsAfterReseeding)
{
    const auto run = [] {
        setrandomseed(-2);
        resetgausscache(0);
        TarrayD x = sample20;
        double s, p, l, a;
        lilliefors(x, 20, 499, s, p, l);
        andersondarling(x, 20, 499, s, p, a);
        return std::pair(l, a);
    };
    const auto first = run();
    EXPECT_EQ(run(), first);
    EXPECT_DOUBLE_EQ(first.first, 123 / 500.0);
    EXPECT_DOUBLE_EQ(first.second, 26 / 500.0);
}

// Large runs are drawn in blocks of rounds and evaluated in parallel: every
// round still gets the deviates it gets when drawn one by one.
TEST(MonteCarlo, BlocksKeepTheOrderOfTheRounds)
{
    const int n = 500, nmc = 2200;
    TarrayD x(n + 1);
    for (int i = 1; i <= n; ++i) {
        const double u = (i - 0.5) / n;
        x[i] = std::log(u / (1 - u)) + 0.8 * std::sin(i * 0.7);
    }
    setrandomseed(-2);
    resetgausscache(0);
    double jb, a2, l, p, pjb, pa, pl;
    jarquebera(x, n, nmc, jb, p, pjb);
    andersondarling(x, n, nmc, a2, p, pa);
    lilliefors(x, n, nmc, l, p, pl);
    EXPECT_NEAR(jb, 5.785649675478513, 1e-9);
    EXPECT_DOUBLE_EQ(pjb, 120.0 / (nmc + 1));
    EXPECT_DOUBLE_EQ(pa, 661.0 / (nmc + 1));
    EXPECT_DOUBLE_EQ(pl, 1862.0 / (nmc + 1));
}

} // namespace normality_test
