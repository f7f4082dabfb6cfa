// The several-sample tests against R (anova, oneway.test, ptukey,
// kruskal.test, wilcox.test, p.adjust), scipy (levene, shapiro) and hand
// computation.
#include "../numlib/tiedtenths.h"
#include "numlib/descriptive.h"
#include "numlib/normality.h"
#include "numlib/random.h"
#include "univariate/oneway.h"
#include "univariate/pairwise.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <utility>

namespace oneway_test {

namespace {

TarrayD sample(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

// Three samples with ties across them (5.5 and 4.8).
std::vector<TarrayD> threeSamples()
{
    return {sample({4.2, 5.1, 3.9, 6.0, 5.5, 4.8}), sample({6.1, 5.9, 7.2, 6.8, 5.5}),
            sample({3.1, 4.0, 4.8, 3.6, 2.9, 4.4, 3.8})};
}

// The permutation p computed round by round: a Fisher-Yates pass over the
// labels with randomuniform, F from the labels' means and variances.
double naivepermp(const std::vector<TarrayD> &samples, double F, int rounds)
{
    TarrayD value{0}, label{0};
    for (size_t i = 0; i < samples.size(); ++i)
        for (size_t j = 1; j < samples[i].size(); ++j) {
            value.push_back(samples[i][j]);
            label.push_back(double(i));
        }
    const int N = int(value.size()) - 1, k = int(samples.size());
    double mean = 0;
    for (int j = 1; j <= N; ++j)
        mean += value[j] / N;
    int count = 0;
    for (int round = 0; round < rounds; ++round) {
        shufflevec(N, label);
        std::vector<std::vector<double>> groups(static_cast<size_t>(k));
        for (int j = 1; j <= N; ++j)
            groups[size_t(label[j])].push_back(value[j]);
        double ssb = 0, ssw = 0;
        for (const auto &g : groups) {
            double m = 0;
            for (double v : g)
                m += v / double(g.size());
            ssb += double(g.size()) * (m - mean) * (m - mean);
            for (double v : g)
                ssw += (v - m) * (v - m);
        }
        count += (ssb / (k - 1)) / (ssw / (N - k)) >= F * (1 - 1e-9);
    }
    return (count + 1.0) / (rounds + 1.0);
}

} // namespace

TEST(OnewayAnova, AgainstRAndScipy)
{
    const OnewayAnova a = onewayanova(threeSamples(), 999);
    ASSERT_TRUE(a.ok) << a.error.toStdString();
    // anova(lm(x ~ g))
    EXPECT_NEAR(a.ssb, 18.251666666667, 1e-9);
    EXPECT_NEAR(a.ssw, 7.748333333333, 1e-9);
    EXPECT_NEAR(a.msw, 0.516555555556, 1e-9);
    EXPECT_NEAR(a.F, 17.6667, 1e-4);
    EXPECT_NEAR(a.p, 0.00011396, 1e-8);
    // oneway.test(var.equal = FALSE)
    EXPECT_NEAR(a.welchF, 18.2430587698, 1e-8);
    EXPECT_NEAR(a.welchdf, 9.402451360708, 1e-9);
    EXPECT_NEAR(a.welchp, 0.000579933367928, 1e-12);
    // scipy.stats.levene(center='mean') and center='median'
    EXPECT_NEAR(a.levenemeanp, 0.8841951902431667, 1e-10);
    EXPECT_NEAR(a.levenemedianp, 0.8862344839209413, 1e-10);
    // By hand: n0 = (N - sum n_i^2 / N) / (k - 1).
    EXPECT_NEAR(a.vargroup, 1.4482897196261684, 1e-10);
    EXPECT_NEAR(a.icc, 0.7371011539278681, 1e-10);
    EXPECT_NEAR(a.omega2, 0.6493511391206332, 1e-10);
    // Tukey's Q and 1 - ptukey(Q, 3, 15); Lund and Lund's integral against
    // scipy 1.10 studentized_range.sf(Q, 3, 15) to 7 significant digits.
    const double Q[][3] = {{1, 2, 4.49518537616901}, {1, 3, 3.94941708724469}, {2, 3, 8.40117221332651}};
    const double P[] = {0.0161606259776731, 0.0344316916088908, 7.59764616231617e-05};
    const double sf[] = {0.016160625977173937, 0.03443169160843329, 7.59764579775224e-05};
    // The same both ways round.
    for (int c = 0; c < 3; ++c) {
        const int i = int(Q[c][0]), j = int(Q[c][1]);
        for (const auto &[r, s] : {std::pair(i, j), std::pair(j, i)}) {
            EXPECT_NEAR(a.tukeyQ[r][s], Q[c][2], 1e-10);
            EXPECT_NEAR(a.copenhaverP[r][s], P[c], 1e-8);
            EXPECT_NEAR(a.lundP[r][s], sf[c], 1e-7 * sf[c]);
        }
    }
    // Multiple-t: mean differences -/+ qt(1 - 0.05/6, 15) SE, row minus column.
    const double t = 2.69373931919649, d12 = 4.91666666666667 - 6.3;
    const double se12 = std::sqrt(0.516555555556 * (1 / 6.0 + 1 / 5.0));
    EXPECT_NEAR(a.effectlo[1][2], d12 - t * se12, 1e-5);
    EXPECT_NEAR(a.effecthi[1][2], d12 + t * se12, 1e-5);
    EXPECT_NEAR(a.effectlo[2][1], -a.effecthi[1][2], 1e-12);
    // The residuals in sample order and their Shapiro-Wilk W (shapiro).
    ASSERT_EQ(a.residuals.size(), 19u);
    EXPECT_NEAR(a.residuals[7], -0.2, 1e-12);
    EXPECT_TRUE(a.markup.contains("<b>Between groups:</b><ind x=\"120\">18.2517<ind x=\"210\">2<ind x=\"250\">9.12583"
                                  "<ind x=\"350\">17.67<ind x=\"450\">0.000114<br>"))
        << a.markup.toStdString();
    EXPECT_TRUE(a.markup.contains("<b>Total:</b><ind x=\"120\">26<ind x=\"210\">17<ind x=\"450\">"));
    EXPECT_TRUE(a.markup.endsWith("<i>F</i>=18.24, df=9.402, <i>p</i>=0.0005799"));
}

TEST(OnewayAnova, TukeyPKeepsItsDigitsFarInTheTail)
{
    // The upper tail of the studentized range integrated in scipy.integrate.quad
    // (epsrel 1e-12) with the range's tail written free of cancellation:
    // 1 - W(w) = k int phi(z) Q(z + w) sum_i a^i b^(k-2-i) dz, a = Q(z),
    // b = a - Q(z + w). R's 1 - ptukey gives 6.7549e-11 for the last, and
    // scipy 1.10 studentized_range.sf 6.74835e-11.
    struct Case { double q; int k; double df, p; };
    const Case cases[] = {{3.5, 3, 20, 0.05589184908174899}, {10, 3, 20, 2.15320716869159e-06},
                          {15, 4, 30, 6.74826078659305e-11}};
    for (const Case &c : cases)
        EXPECT_NEAR(tukeyp(c.q, c.k, c.df), c.p, 1e-7 * c.p) << c.q; // the quadratures' precision
}

// Two samples of the same values: the between-groups sum is 0 and no
// relabelling has less, so by hand p = 1 in every unit. In decimals the
// observed sum and the permuted ones are rounding noise (in tenths 22 of
// the 70 splits fell below the observed one when compared with its own
// magnitude; emulation in Python).
TEST(OnewayAnova, EqualSamplesTieInEveryUnit)
{
    for (double unit : {1.0, 10.0, 1e6}) {
        std::vector<TarrayD> s = {sample({2, 6, 2, 1}), sample({2, 6, 2, 1})};
        for (TarrayD &x : s)
            for (size_t i = 1; i < x.size(); ++i)
                x[i] /= unit;
        setrandomseed(-2);
        EXPECT_EQ(onewaypermp(s, 999), 1.0) << unit;
    }
}

TEST(OnewayAnova, PermutationDrawsAsRoundByRound)
{
    const std::vector<TarrayD> s = threeSamples();
    const OnewayAnova a = onewayanova(s, 0);
    for (int rounds : {1, 3000}) {
        setrandomseed(-2);
        const double fast = onewaypermp(s, rounds);
        setrandomseed(-2);
        EXPECT_EQ(fast, naivepermp(s, a.F, rounds)) << rounds;
    }
    setrandomseed(-2);
    const double p1 = onewayanova(s).permp;
    setrandomseed(-2);
    EXPECT_EQ(onewayanova(s).permp, p1) << "repeats after the seed";
    EXPECT_NEAR(std::round(p1 * 1e5), p1 * 1e5, 1e-6) << "a multiple of 1e-5";
    EXPECT_GE(p1, 1e-5);
    EXPECT_LT(p1, 0.001);
}

TEST(OnewayAnova, Refusals)
{
    const struct {
        std::vector<TarrayD> samples;
        const char *message;
    } cases[] = {
        {{sample({1, 2, 3}), sample({4})}, "More than one value must be given in each sample"},
        {{sample({1, 2, 3}), sample({})}, "More than one value must be given in each sample"},
        {{sample({1, 2, 3}), sample({4, 4, 4}), sample({5})}, "Sample contains all equal values (no variance)"},
        // Equal decimals: their rounded mean leaves a variance of 1e-34.
        {{sample({0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1, 0.1}), sample({1.2, 3.4, 2.2, 5.1}),
          sample({0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3})},
         "Sample contains all equal values (no variance)"},
    };
    for (const auto &c : cases) {
        const OnewayAnova a = onewayanova(c.samples, 9);
        EXPECT_FALSE(a.ok);
        EXPECT_EQ(a.error, c.message);
    }
}

TEST(OnewayAnova, TwoValuesPerSampleLeaveLeveneOpen)
{
    // Deviations from the mean that differ only by rounding count as none.
    const OnewayAnova a = onewayanova({sample({1.1, 2.3}), sample({3.7, 5.3}), sample({0.3, 0.9})}, 9);
    ASSERT_TRUE(a.ok);
    EXPECT_TRUE(std::isnan(a.levenemeanp));
    EXPECT_TRUE(std::isnan(a.levenemedianp));
    EXPECT_EQ(a.markup.count("N/A"), 2);
    EXPECT_FALSE(std::isnan(a.welchp));
    // With k = 2 the Welch denominator is 1: F_W = Aw.
    const OnewayAnova two = onewayanova({sample({1, 2, 4}), sample({3, 7, 8, 9})}, 9);
    const double w1 = 3 / (7.0 / 3), w2 = 4 / (20.75 / 3), mw = (w1 * 7.0 / 3 + w2 * 6.75) / (w1 + w2);
    EXPECT_NEAR(two.welchF, w1 * (7.0 / 3 - mw) * (7.0 / 3 - mw) + w2 * (6.75 - mw) * (6.75 - mw), 1e-12);
}

TEST(KruskalWallis, AgainstRAndByHand)
{
    const KruskalWallis kw = kruskalwallis(threeSamples());
    EXPECT_NEAR(kw.H, 11.827067669172934, 1e-10);  // by hand, without the tie term
    EXPECT_NEAR(kw.Hc, 11.8515290294, 1e-9);       // kruskal.test
    EXPECT_NEAR(kw.p, 0.00266976582956, 1e-12);
    EXPECT_TRUE(kw.markup.endsWith("There is a significant difference between sample medians<br>"));
    // Dunn's z with the tie term, by hand.
    const double z[][3] = {{2, 1, 1.7031511642582915}, {3, 1, 1.7574137296460137}, {3, 2, 3.4310957984147348}};
    for (const auto &c : z) {
        const int i = int(c[0]), j = int(c[1]);
        EXPECT_NEAR(kw.dunn.stat[i][j], c[2], 1e-10);
        EXPECT_NEAR(kw.dunn.p[j][i], std::erfc(c[2] / std::sqrt(2.0)), 1e-7);
    }
    // wilcox.test(exact = FALSE, correct = TRUE), U the smaller of the two.
    const double mw[][4] = {{2, 1, 2.5, 0.0281000635573176}, {3, 1, 5.5, 0.0318884033413308}, {3, 2, 0, 0.00576612091423726}};
    for (const auto &c : mw) {
        const int i = int(c[0]), j = int(c[1]);
        EXPECT_EQ(kw.mannwhit.stat[i][j], c[2]);
        EXPECT_NEAR(kw.mannwhit.p[i][j], c[3], 1e-8);
        EXPECT_NEAR(kw.mannwhit.bonfp[i][j], std::min(1.0, 3 * c[3]), 3e-8);
    }
    // p.adjust(p, "holm") < 0.05 flags only the third pair; Holm stops at
    // the second smallest p, so the largest is never reached.
    EXPECT_TRUE(kw.mannwhit.holm[3][2] && kw.mannwhit.holm[2][3]);
    EXPECT_FALSE(kw.mannwhit.holm[2][1] || kw.mannwhit.holm[3][1]);
}

TEST(KruskalWallis, EmptySampleAndNoSpread)
{
    // A group whose cells are all missing takes part in no test.
    std::vector<TarrayD> s = threeSamples();
    s.insert(s.begin() + 1, sample({}));
    const KruskalWallis kw = kruskalwallis(s);
    EXPECT_EQ(kw.k, 3);
    EXPECT_NEAR(kw.Hc, 11.8515290294, 1e-9);
    EXPECT_EQ(kw.dunn.stat[4][3], kruskalwallis(threeSamples()).dunn.stat[3][2]);
    for (int j : {1, 3, 4}) {
        EXPECT_TRUE(std::isnan(kw.dunn.p[2][j]));
        EXPECT_TRUE(std::isnan(kw.mannwhit.stat[j][2]));
    }
    EXPECT_NEAR(kw.mannwhit.bonfp[4][3], 3 * 0.00576612091423726, 1e-9) << "three pairs tested";

    const KruskalWallis flat = kruskalwallis({sample({2, 2, 2}), sample({2, 2})});
    EXPECT_TRUE(std::isnan(flat.Hc) && std::isnan(flat.p) && std::isnan(flat.dunn.stat[2][1]));
    EXPECT_FALSE(flat.markup.contains("difference")) << flat.markup.toStdString();
    EXPECT_TRUE(flat.markup.contains("(tie corrected):</b><ind x=\"150\">NA<br>"));
    EXPECT_EQ(flat.mannwhit.p[2][1], 1);
    EXPECT_EQ(flat.mannwhit.stat[2][1], 3);
}

// Three samples of eight readings in tenths (whole tenths below) at an
// offset of 1e9, where each reading carries up to 6e-8 of rounding: splits
// whose sums are equal as measured (11 % of them tie the observed between-
// groups sum) came out above or below it by that rounding, and the p fell
// towards the share of splits strictly beyond (0.758 in a Python emulation
// of the rounds). Enumerating all 9465511770 splits (Python, sums of whole
// tenths) gives P(F* >= F) = 0.8003582240540598 and P(F* > F) =
// 0.694853240882928; 20000 rounds keep within 4 binomial standard errors of
// the first (0.0113).
TEST(OnewayAnova, PermutationCountsSplitsTiedByTheOffsetsRounding)
{
    const double tenths[3][8] = {{0, 1, 1, 2, 2, 3, 3, 5}, {0, 1, 2, 2, 3, 3, 5, 5}, {0, 1, 2, 2, 3, 4, 5, 5}};
    std::vector<TarrayD> s(3, TarrayD{0});
    for (int i = 0; i < 3; ++i)
        for (double v : tenths[i])
            s[size_t(i)].push_back(1e9 + v / 10);
    constexpr int rounds = 20000;
    constexpr double exact = 0.8003582240540598;
    setrandomseed(-2);
    EXPECT_NEAR(onewaypermp(s, rounds), exact, 4 * std::sqrt(exact * (1 - exact) / rounds));
}

// Three samples (3, 5, 2, 4, 6; 4, 6, 3, 5; 2, 3, 4, 3, 2, 1) in tenths as
// they are, beside 3.3e9 and beside 1e13 (held to 0.002), as whole
// numbers beside 1e14 and 1.7e15 (held exactly): F and its p are scipy's
// f_oneway (3.2878048780487816, 0.07268235730828423), the residuals'
// Shapiro-Wilk W and p R's, and the permutation p of a seed is the same at
// every offset. As thirds and steps of the root of 2 beside 1e9, 1e13 and
// -7.3e8 (grids no power of ten holds) the values are the doubles stored
// (1e13 + 1/3 is 1e13 + 171/512), F and p f_oneway's of those doubles, and
// the permutation p the same. Sums about a mean the doubles cannot hold
// moved F, and ties judged within 8 units in the last place took distinct
// splits for ties (a permutation p of 1); residuals about means in the
// data's unit moved their normality test beside 1e13.
TEST(OnewayAnova, FiguresAndPermutationPDoNotDependOnTheOrigin)
{
    const std::vector<std::vector<double>> groups = {{3, 5, 2, 4, 6}, {4, 6, 3, 5}, {2, 3, 4, 3, 2, 1}};
    constexpr double F = 3.2878048780487816, p = 0.07268235730828423;
    const struct {
        double offset, unit, F, p;
        bool decimal; // read as the decimals written
    } placements[] = {{0, 1, F, p, true},
                      {0, 0.1, F, p, true},
                      {3.3e9, 0.1, F, p, true},
                      {1e13, 0.1, F, p, true},
                      {1e14, 1, F, p, true},
                      {1.7e15, 1, F, p, true},
                      {-1.7e15, 1, F, p, true},
                      {1e9, tiedtenths::third, 3.2878048072465296, 0.07268236063269168, false},
                      {1e13, tiedtenths::third, 3.2866398431489516, 0.07273708369778968, false},
                      {-7.3e8, tiedtenths::root2, 3.2878048863126703, 0.07268235692026646, false}};
    double base = NaN;
    for (const auto &c : placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        std::vector<TarrayD> s;
        for (const auto &g : groups) {
            s.push_back({0});
            for (const double v : g)
                s.back().push_back(c.offset + v * c.unit);
        }
        setrandomseed(-2);
        const OnewayAnova a = onewayanova(s, 999);
        ASSERT_TRUE(a.ok);
        EXPECT_NEAR(a.F, c.F, 1e-12);
        EXPECT_NEAR(a.p, c.p, 1e-9);
        if (std::isnan(base))
            base = a.permp;
        EXPECT_EQ(a.permp, base);
        if (!c.decimal)
            continue;
        // The residuals' Shapiro-Wilk W and p, scale-free: R's shapiro.test
        // of the residuals of the tenths.
        TarrayD r = a.residuals;
        sortvec(a.N, r);
        bool init = false;
        TarrayD coefficients(size_t(a.N / 2 + 1));
        double W = 0, pw = 1;
        swilk(init, r, a.N, a.N, a.N / 2, coefficients, W, pw);
        EXPECT_NEAR(W, 0.96265838468686948, 1e-9);
        EXPECT_NEAR(pw, 0.73848028871697813, 1e-8);
    }
}

// Tied tenths (0 to 0.5, three samples of eight) beside 3.3e9, where each
// carries up to 2.4e-7 of rounding: with the same seed every set's
// permutation p is that of the set itself. Judged within moved values' F,
// a set now and then counted other splits beside the offset (two of these).
TEST(OnewayAnova, TiedTenthsBesideAnOffsetGiveTheSetsOwnP)
{
    std::mt19937 draw(20240601);
    std::uniform_int_distribution<int> tenth(0, 5);
    int apart = 0;
    for (int set = 0; set < 300; ++set) {
        std::vector<TarrayD> base(3, TarrayD{0}), shifted(3, TarrayD{0});
        for (int g = 0; g < 3; ++g)
            for (int i = 0; i < 8; ++i) {
                const double v = tenth(draw) / 10.0;
                base[size_t(g)].push_back(v);
                shifted[size_t(g)].push_back(3.3e9 + v);
            }
        setrandomseed(-2);
        const double p = onewaypermp(base, 999);
        setrandomseed(-2);
        apart += onewaypermp(shifted, 999) != p;
    }
    EXPECT_EQ(apart, 0);
}

} // namespace oneway_test
