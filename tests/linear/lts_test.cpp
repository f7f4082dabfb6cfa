// Least trimmed squares: the support routines on small worked examples, the
// search against an exhaustive search over all h-subsets (numpy: the least
// residual sum of squares of a least-squares line over every subset of h
// rows), its row limits and its subsample plans.
#include "../numlib/numlibtesthelpers.h"
#include "linear/lts.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <set>

namespace lts_test {

using numtest::mat;
using numtest::vec;

TEST(LtsSupport, SubsetsCountAndEnumeration)
{
    EXPECT_EQ(ncomb(2, 50), 1225);
    EXPECT_EQ(ncomb(1, 7), 7);
    TarrayI index{0, 1, 1};
    std::vector<std::pair<int, int>> seen;
    for (int k = 0; k < ncomb(2, 4); ++k) {
        genpn(4, 2, index);
        seen.emplace_back(index[1], index[2]);
    }
    const std::vector<std::pair<int, int>> expected{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}};
    EXPECT_EQ(seen, expected);
    TarrayI single{0, 0};
    for (int k = 1; k <= 5; ++k) {
        genpn(5, 1, single);
        EXPECT_EQ(single[1], k);
    }
}

TEST(LtsSupport, SelectionMedianAndUnivariateLts)
{
    TarrayD aw = vec({5, 1, 4, 1, 3});
    const TarrayD before = aw;
    TarrayI index(6);
    EXPECT_EQ(findq(aw, 5, 2, index), 1);
    for (int j = 1; j <= 5; ++j) // index names where each value came from
        EXPECT_EQ(before[index[j]], aw[j]);
    EXPECT_LE(aw[1], aw[2]);
    TarrayD even = vec({4, 1, 3, 2});
    EXPECT_EQ(amdan(even, 4), 2.5);
    TarrayD odd = vec({7, 1, 5});
    EXPECT_EQ(amdan(odd, 3), 5);

    int len = 0;
    const double w1[] = {0, 0, 0, 10, 20};
    EXPECT_EQ(mcduni(w1, 5, 3, len), 0);
    EXPECT_EQ(len, 1);
    const double w2[] = {1, 2, 3, 4}; // three tied windows: the middle one
    EXPECT_EQ(mcduni(w2, 4, 2, len), 2.5);
    EXPECT_EQ(len, 1);
}

TEST(LtsSupport, StandardisationSolversAndBackTransform)
{
    // Column 1 x, column 2 the constant, column 3 y.
    TarrayDD x(6, 4, 1.0);
    const double xs[] = {1, 2, 3, 4, 100}, ys[] = {5, 5, 5, 5, 6};
    for (int j = 1; j <= 5; ++j) {
        x[j][1] = xs[j - 1];
        x[j][3] = ys[j - 1];
    }
    TarrayD med, mad;
    ASSERT_TRUE(statis(x, med, mad, true, 3, 5));
    EXPECT_EQ(med[1], 3);
    EXPECT_NEAR(mad[1], 1.4826, 1e-15);
    EXPECT_NEAR(mad[3], 1.2533 / 5, 1e-15); // no median deviation: the mean one
    EXPECT_EQ(x[5][2], 1);                  // the constant stays
    TarrayDD flat(4, 4, 1.0);
    EXPECT_FALSE(statis(flat, med, mad, true, 3, 3));

    TarrayDD am(3, 4);
    const double rows[2][3] = {{1, 1, 3}, {2, 1, 5}};
    for (int r = 1; r <= 2; ++r)
        for (int c = 1; c <= 3; ++c)
            am[r][c] = rows[r - 1][c - 1];
    ASSERT_TRUE(equat(am, 2, 1));
    EXPECT_DOUBLE_EQ(am[1][1], 2);
    EXPECT_DOUBLE_EQ(am[2][1], 1);
    TarrayDD singular(3, 4);
    for (int r = 1; r <= 2; ++r) {
        singular[r][1] = 1;
        singular[r][2] = 1;
        singular[r][3] = 2 + r;
    }
    EXPECT_FALSE(equat(singular, 2, 1));

    // Least squares of y = 1 + 2x over four rows (x, 1, y).
    TarrayDD ls(5, 4);
    for (int j = 1; j <= 4; ++j) {
        ls[j][1] = j;
        ls[j][2] = 1;
        ls[j][3] = 1 + 2 * j + (j % 2 ? 0.1 : -0.1);
    }
    TarrayD f;
    lsreg(ls, 2, 4, f);
    EXPECT_NEAR(f[1], 1.96, 1e-12); // R: coef(lm(c(3.1, 4.9, 7.1, 8.9) ~ c(1:4)))
    EXPECT_NEAR(f[2], 1.1, 1e-12);

    // Singular by hand: the second row is twice the first, in whole numbers
    // (zero pivot) and in tenths (a pivot of rounding): both stop.
    TarrayDD whole = mat({{1, 3, 1}, {2, 6, 1}}), tenths = mat({{0.1, 0.3, 1}, {0.7, 2.1, 1}});
    EXPECT_FALSE(matnv(whole, 2, 1));
    EXPECT_FALSE(matnv(tenths, 2, 1));
    TarrayDD regular = mat({{2, 1, 3}, {1, 3, 5}});
    EXPECT_TRUE(matnv(regular, 2, 1)); // by hand: x = 0.8, y = 1.4
    EXPECT_NEAR(regular[1][3], 0.8, 1e-15);
    EXPECT_NEAR(regular[2][3], 1.4, 1e-15);

    TarrayD aa = vec({0.5, 0.25});
    rtran(2, true, vec({1, 0, 3}), vec({2, 1, 4}), aa);
    EXPECT_DOUBLE_EQ(aa[1], 1);
    EXPECT_DOUBLE_EQ(aa[2], 3);
}

namespace {

struct LtsCase {
    const char *name;
    TarrayD x, y;
    bool zero;
    double slope, intercept;
};

const TarrayD xa = vec({1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
const TarrayD ya = vec({2.1, 3.9, 6.2, 8.1, 9.8, 12.2, 30.0, 16.1, -5.0, 19.8, 40.0, 24.1});
const TarrayD xb = vec({6.25, 8.97, 7.76, 2.25, 3.0, 8.74, 0.05, 8.21, 7.97, 4.68, 3.03, 2.78, 2.55, 4.45, 5.05, 5.53});
const TarrayD yb = vec({10.7, 15.23, 27.69, 4.73, 5.58, 2.99, 1.44, 14.45, 14.03, 8.93, 5.29, 25.9, 5.8, 8.73, 8.81,
                        10.06});

} // namespace

// Exhaustive search (numpy) over every h-subset: the LTS line is the
// least-squares line of the subset with the least residual sum of squares.
TEST(FastLts, AgreesWithExhaustiveSearch)
{
    const LtsCase cases[] = {
        {"outliers", xa, ya, false, 2.0056270096463025, 0.07106109324758769},
        {"outliers through 0", xa, ya, true, 2.014963503649635, 0},
        {"irregular x", xb, yb, false, 1.5618668858313418, 1.5163360976413642},
        {"irregular x through 0", xb, yb, true, 1.7559105186127208, 0},
    };
    for (const LtsCase &c : cases) {
        const int n = int(c.x.size()) - 1;
        const LtsFit fit = fastlts(c.x, c.y, n, c.zero);
        ASSERT_TRUE(fit.ok) << c.name;
        EXPECT_NEAR(fit.slope, c.slope, 1e-9) << c.name;
        EXPECT_NEAR(fit.intercept, c.intercept, 1e-9) << c.name;
    }
}

TEST(FastLts, LineThroughMoreThanHalfTheRowsIsFoundExactly)
{
    // 17 of 30 rows on y = 2x + 1, the others far off it.
    TarrayD x(31), y(31);
    for (int i = 1; i <= 30; ++i) {
        x[i] = i * 0.7 + (i % 3) * 0.05;
        y[i] = i <= 17 ? 2 * x[i] + 1 : 50 - 3 * x[i] + (i % 4);
    }
    const LtsFit fit = fastlts(x, y, 30, false);
    ASSERT_TRUE(fit.ok);
    EXPECT_NEAR(fit.slope, 2, 1e-12);
    EXPECT_NEAR(fit.intercept, 1, 1e-12);
}

TEST(FastLts, RowLimitsAndMessages)
{
    const TarrayD x = vec({1, 2, 3, 4, 5}), y = vec({1.1, 2.3, 2.9, 4.2, 5.1});
    const LtsFit four = fastlts(x, y, 4, false);
    EXPECT_FALSE(four.ok);
    EXPECT_TRUE(four.toofew);
    EXPECT_TRUE(fastlts(x, y, 5, false).ok);
    EXPECT_TRUE(fastlts(x, y, 2, true).toofew);
    const LtsFit three = fastlts(x, y, 3, true);
    EXPECT_TRUE(three.ok);
    EXPECT_EQ(three.intercept, 0);
    EXPECT_STREQ(ltsrowsmessage(false), "The number of rows must be at least 5");
    EXPECT_STREQ(ltsrowsmessage(true), "The number of rows must be at least 3");

    // x differing only by rounding (steps of one unit in the last place)
    // has no scale: a silent failure. x differing in the eighth decimal
    // still has one: y = 1e8 (x - 1) + 1 is found.
    TarrayD rounding(7), eighth(7);
    for (int i = 1; i <= 6; ++i) {
        rounding[i] = 1 + (i - 1) * std::numeric_limits<double>::epsilon();
        eighth[i] = 1 + (i - 1) * 1e-8;
    }
    const LtsFit flat = fastlts(rounding, vec({1, 2, 3, 4, 5, 6}), 6, false);
    EXPECT_FALSE(flat.ok);
    EXPECT_FALSE(flat.toofew);
    const LtsFit steep = fastlts(eighth, vec({1, 2, 3, 4, 5, 6}), 6, false);
    ASSERT_TRUE(steep.ok);
    EXPECT_NEAR(steep.slope / 1e8, 1, 1e-6);
}

// Units and origins change nothing: x and y times 1e-7 or 1e-8 (and 1e8)
// give the line of the exhaustive search above with its intercept in the
// same units (the LTS line is equivariant under a change of scale of x and
// y, and of origin of x). So does x in eighths moved to 2^40 + 0.5, held
// exactly, whose scale (0.56) a share of the largest value (1e-12 of 2^40
// is 1.1) took for none.
TEST(FastLts, TheSameLineInAnyUnits)
{
    struct Frame {
        double xunit, yunit, xshift;
    };
    for (const Frame f : {Frame{1e-7, 1e-7, 0}, Frame{1e-8, 1e-8, 0}, Frame{1e8, 1e8, 0},
                          Frame{0.125, 1, std::ldexp(1.0, 40) + 0.5}}) {
        SCOPED_TRACE(testing::Message() << "x " << f.xunit << " + " << f.xshift << ", y " << f.yunit);
        TarrayD x = xa, y = ya;
        for (size_t i = 1; i < x.size(); ++i) {
            x[i] = x[i] * f.xunit + f.xshift;
            y[i] *= f.yunit;
        }
        const LtsFit fit = fastlts(x, y, int(x.size()) - 1, false);
        ASSERT_TRUE(fit.ok);
        const long double slope = 2.0056270096463025L * f.yunit / f.xunit,
                          intercept = 0.07106109324758769L * f.yunit - slope * f.xshift;
        EXPECT_NEAR(fit.slope / slope, 1, 1e-9);
        EXPECT_NEAR(fit.intercept / f.yunit, double(intercept / f.yunit),
                    1e-9 + 1e-12 * std::fabs(double(intercept / f.yunit)));
    }
}

TEST(FastLts, SubsamplePlans)
{
    struct PlanCase {
        int n;
        std::vector<int> sizes;
    };
    const PlanCase cases[] = {{600, {300, 300}}, {899, {449, 450}}, {1100, {366, 367, 367}}, {2000, {300, 300, 300, 300, 300}}};
    RuntimeRandom generator;
    generator.seed(12345);
    for (const PlanCase &c : cases) {
        TarrayD x(c.n + 1), y(c.n + 1);
        for (int i = 1; i <= c.n; ++i) {
            x[i] = std::sin(i * 0.37) * 10;
            y[i] = 3 * x[i] + std::cos(i * 1.3);
        }
        const LtsPlan plan = drawltsplan(x, y, c.n, false, generator);
        ASSERT_TRUE(plan.ok);
        const std::set<int> distinct(plan.merged.begin(), plan.merged.end());
        EXPECT_EQ(distinct.size(), plan.merged.size()) << c.n;
        EXPECT_TRUE(std::is_sorted(plan.merged.begin(), plan.merged.end()));
        for (size_t k = 0; k < c.sizes.size(); ++k)
            EXPECT_EQ(std::count(plan.mergedgroup.begin(), plan.mergedgroup.end(), int(k + 1)), c.sizes[k])
                << c.n << " subsample " << k + 1;
        EXPECT_EQ(plan.merged.size(), size_t(std::min(c.n, 1500)));
        const LtsFit fit = evaluateltsplan(plan);
        ASSERT_TRUE(fit.ok);
        EXPECT_NEAR(fit.slope, 3, 0.05) << c.n;
    }
}

} // namespace lts_test
