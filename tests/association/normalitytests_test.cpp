// The normality tests of a sample as the dialog reports them. Expected
// numbers from scipy 1.10 (stats.shapiro, stats.jarque_bera) and
// statsmodels 0.13 (normal_ad; lilliefors D, whose p is computed another
// way by design).
#include "association/normalitytests.h"
#include "normalitypeers.h"
#include "numlib/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace normalitytests_test {

namespace {

constexpr double M = missingcode;

// Fifteen values with a high one, and two missing cells among them.
const TarrayD skewed{0, 4.2, 5.1, M, 3.9, 6.8, 5.5, 4.7, 12.3, 5.0, 4.4, 6.1, M, 5.8, 3.2, 7.4, 5.3, 4.9};

} // namespace

TEST(NormalityTests, AgainstScipyAndStatsmodels)
{
    const NormalityResult r = testnormality(skewed, 0);
    ASSERT_TRUE(r.tested);
    EXPECT_EQ(r.n, 15);
    EXPECT_NEAR(r.w, 0.7725977897644043, 1e-6); // scipy's W is single precision
    EXPECT_NEAR(r.pw, 0.0016710144700482488, 2e-6);
    EXPECT_NEAR(r.a2, 1.1328613158282863, 1e-7);
    EXPECT_NEAR(r.pa, 0.003946073009517172, 1e-8);
    EXPECT_NEAR(r.l, 0.21475879458233882, 1e-7);
    EXPECT_NEAR(r.jb, 23.41465520118234, 1e-9);
    EXPECT_NEAR(r.pjb, 8.23326748674992e-06, 1e-12);
    // No simulated samples: every Monte Carlo p is 1.
    EXPECT_EQ(r.pamc, 1);
    EXPECT_EQ(r.plmc, 1);
    EXPECT_EQ(r.pjbmc, 1);
}

// Seeded skewed samples of 3 to 2500 values, lognormal, exponential, gamma
// and normal with far outliers, written to 1 to 4 decimals, some beside 1e6
// (normalitypeers.py), with scipy's, statsmodels' and R's figures. W rests
// on approximate normal quantiles and tails, hence its tolerances. A2 of a
// lognormal sample reaching 12.7 standard deviations and of its reflection
// 100 - x is one figure: with 1 - Phi(z) taken as a difference, the upper
// tail vanished (ln 1e-300 in its place) and A2 was 89.75 for 88.74.
TEST(NormalityTests, SkewedSamplesAgainstPeers)
{
    for (const normalitypeers::Sample &s : normalitypeers::samples) {
        SCOPED_TRACE(s.what);
        TarrayD v(1, 0.0);
        v.insert(v.end(), s.values.begin(), s.values.end());
        const NormalityResult r = testnormality(v, 0);
        ASSERT_TRUE(r.tested);
        const auto relative = [](double ours, double peer, double tolerance, const char *what) {
            EXPECT_NEAR(ours, peer, tolerance * std::fabs(peer)) << what;
        };
        EXPECT_NEAR(r.w, s.w, 2e-7) << "W";
        relative(r.pw, s.pw, 1e-4, "p of W");
        relative(r.a2, s.a2, 1e-9, "A2");
        relative(r.pa, s.pa, 1e-8, "p of A2");
        EXPECT_EQ(r.pabound, s.pabound);
        EXPECT_NEAR(r.l, s.l, 2e-8) << "L"; // the normal tail is good to about 1e-8
        relative(r.pl, s.pl, 1e-6, "p of L");
        relative(r.jb, s.jb, 1e-9, "JB");
        relative(r.pjb, s.pjb, 1e-6, "p of JB"); // GAMMQ stops at 3e-7 of itself
    }
}

TEST(NormalityTests, MonteCarloRepeatsFromTheStartUpSeed)
{
    // The deviate a draw leaves in the generator's cache is dropped before
    // the simulations: the same draws follow as after drawing it.
    const auto run = [](int drawnBefore) {
        setrandomseed(-2);
        for (int i = 0; i < drawnBefore; ++i)
            randomnormal();
        return testnormality(skewed, 999);
    };
    const NormalityResult first = run(1), second = run(2);
    EXPECT_EQ(second.pamc, first.pamc);
    EXPECT_EQ(second.plmc, first.plmc);
    EXPECT_EQ(second.pjbmc, first.pjbmc);
    // So strong a departure is reached by few of 999 normal samples.
    for (double p : {first.pamc, first.plmc, first.pjbmc}) {
        EXPECT_GE(p, 1 / 1000.0);
        EXPECT_LT(p, 0.1);
    }
    // One simulated sample: Jarque-Bera's p is 1/2 or 1; the sorted tests
    // need at least two samples and say 1.
    const NormalityResult one = testnormality(skewed, 1);
    EXPECT_TRUE(one.pjbmc == 0.5 || one.pjbmc == 1) << one.pjbmc;
    EXPECT_EQ(one.pamc, 1);
    EXPECT_EQ(one.plmc, 1);
}

TEST(NormalityTests, SamplesWithoutATest)
{
    struct Case {
        const char *what;
        TarrayD values;
        int n;
        bool tested;
    };
    const Case cases[] = {
        {"no values", {0, M, M}, 0, false},
        {"one value", {0, M, 3}, 1, false},
        {"all equal", {0, 2, 2, M, 2, 2}, 4, false},
        {"two values", {0, 1.5, M, 2.5}, 2, true},
        // Equal decimals: their rounded mean leaves a variance of 1e-34.
        {"all equal decimals", {0, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}, 10, false},
        {"tiny spread", {0, 1e-20, 3e-20, 2e-20, 7e-20, 4e-20}, 5, true},
    };
    for (const Case &c : cases) {
        const NormalityResult r = testnormality(c.values, 9);
        EXPECT_EQ(r.n, c.n) << c.what;
        EXPECT_EQ(r.tested, c.tested) << c.what;
    }
    // W does not depend on the unit: scipy's shapiro of 1, 3, 2, 7, 4.
    EXPECT_NEAR(testnormality(cases[5].values, 0).w, 0.9427295327186584, 1e-6);
    // Two values: W is not defined, the other tests are (scipy's JB 1/3).
    const NormalityResult two = testnormality(cases[3].values, 0);
    EXPECT_TRUE(std::isnan(two.w));
    EXPECT_TRUE(std::isnan(two.pw));
    EXPECT_NEAR(two.jb, 1 / 3.0, 1e-12);
    EXPECT_NEAR(two.pjb, 0.8464817248906141, 1e-9);
}

TEST(NormalityTests, OneResultPerSampleInOrder)
{
    Tcolumns samples;
    for (const TarrayD &v : {skewed, TarrayD{0, 2, 2, 2}, TarrayD{0, 1.5, 2.5}}) {
        Tcolumn c;
        c.vec = v;
        c.nall = int(v.size()) - 1;
        samples.columnlist.push_back(c);
    }
    const std::vector<NormalityResult> results = testnormality(samples, 0);
    ASSERT_EQ(results.size(), 3u);
    EXPECT_EQ(results[0].n, 15);
    EXPECT_FALSE(results[1].tested);
    EXPECT_EQ(results[2].n, 2);
}

} // namespace normalitytests_test
