// The bootstrap limits of the diversity indices: the ranks, the two kinds of
// interval from the same replicates, repetition from the same seed, and the
// multinomial draw of a replicate.
#include "diversity/divbootstrap.h"
#include "diversity/diversitytable.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numeric>

namespace divbootstrap_test {

namespace {

const TarrayD fixture{0, 1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11};

DiversityResult bootstrapped(const TarrayD &x, DivCI type, int B, DiversityOptions options = {})
{
    setrandomseed(-2);
    const DiversityRun run = computesamples({x}, options, type, B);
    EXPECT_EQ(run.results.size(), 1u);
    return run.results.front();
}

} // namespace

// Counts are summed into 64-bit integers: a sample whose total passes 2^53 is
// refused with a message rather than overflowing; 2^53 itself is counted
// exactly (by hand: 2^53 - 1 + 1 individuals).
TEST(DiversityBootstrap, SamplesBeyondExactCountsAreRefused)
{
    const TarrayD huge[] = {{0, 1e308, 1e308}, {0, 1e16, 1}, {0, 1.7e308}};
    for (const TarrayD &x : huge) {
        const DiversityRun run = computesamples({fixture, x}, {}, DivCI::None, 0);
        EXPECT_TRUE(run.results.empty());
        EXPECT_EQ(run.error, "Counts too large: a sample may hold at most 9007199254740992 individuals");
    }
    const DiversityRun run = computesamples({TarrayD{0, 9007199254740991.0, 1}}, {}, DivCI::None, 0);
    ASSERT_EQ(run.results.size(), 1u);
    EXPECT_EQ(run.results[0].n, int64_t(9007199254740992));
}

// A replicate draws whole individuals: a sample of decimal abundances has
// none to draw (its integer parts would drop the taxa below 1), so the
// bootstrap types refuse it; the indices alone and the analytic limits take it.
TEST(DiversityBootstrap, DecimalCountsAreRefusedForTheBootstrap)
{
    const TarrayD decimals{0, 0.5, 2.5, 7};
    for (const DivCI type : {DivCI::Percentiles, DivCI::Centered}) {
        const DiversityRun run = computesamples({fixture, decimals}, {}, type, 50);
        EXPECT_TRUE(run.results.empty());
        EXPECT_EQ(run.error, "Counts must be whole numbers");
    }
    for (const DivCI type : {DivCI::None, DivCI::Analytic})
        EXPECT_EQ(computesamples({fixture, decimals}, {}, type, 50).results.size(), 2u);
}

TEST(DiversityBootstrap, RanksWithinTheReplicates)
{
    const struct {
        int B, lo, hi;
    } cases[] = {{9999, 249, 9749}, {40, 1, 39}, {39, 1, 38}, {10, 1, 9}, {1, 1, 1}};
    for (const auto &c : cases)
        EXPECT_EQ(bootranks(c.B), std::make_pair(c.lo, c.hi)) << c.B;
}

TEST(DiversityBootstrap, PercentileAndCentredLimitsFromTheSameReplicates)
{
    const DiversityResult p = bootstrapped(fixture, DivCI::Percentiles, 999);
    const DiversityResult c = bootstrapped(fixture, DivCI::Centered, 999);
    const double N = 100, n = 100;
    // S: whole numbers around S, and the indices of S alone follow from them.
    const DivInterval S = p.boot[TaxaRow];
    EXPECT_EQ(S.lo, std::trunc(S.lo));
    EXPECT_EQ(S.hi, std::trunc(S.hi));
    EXPECT_LE(S.lo, 20);
    EXPECT_LT(S.lo, S.hi);
    EXPECT_EQ(p.boot[IndividualsRow].lo, 100);
    EXPECT_EQ(p.boot[IndividualsRow].hi, 100);
    EXPECT_DOUBLE_EQ(p.boot[MenhinickRow].lo, S.lo / std::sqrt(N));
    EXPECT_DOUBLE_EQ(p.boot[MargalefRow].hi, (S.hi - 1) / std::log(n));
    EXPECT_DOUBLE_EQ(p.boot[FisherRow].lo, fisheralpha(n, int(S.lo)));
    // Centred: the percentile interval's width around the sample's estimate.
    for (int row : {DominanceRow, ShannonRow, BrillouinRow, BergerRow}) {
        SCOPED_TRACE(row);
        const DivInterval w = p.boot[size_t(row)], k = c.boot[size_t(row)];
        EXPECT_LT(w.lo, w.hi);
        EXPECT_NEAR(k.hi - k.lo, w.hi - w.lo, 1e-12);
        EXPECT_NEAR((k.lo + k.hi) / 2, gridvalue(c, row, false), 1e-12);
    }
    // The richness estimates of replicates short of a few of the 20 taxa
    // reach below 20, where both kinds of interval are cut.
    for (int row : {Chao1Row, iChao1Row, ACERow}) {
        SCOPED_TRACE(row);
        EXPECT_EQ(p.boot[size_t(row)].lo, 20);
        EXPECT_EQ(c.boot[size_t(row)].lo, 20);
        EXPECT_GT(c.boot[size_t(row)].hi, gridvalue(c, row, false));
    }
    EXPECT_NEAR(c.boot[SimpsonRow].hi - c.boot[SimpsonRow].lo, p.boot[SimpsonRow].hi - p.boot[SimpsonRow].lo, 1e-12);
    EXPECT_NEAR((c.boot[SimpsonRow].lo + c.boot[SimpsonRow].hi) / 2, 1 - c.D, 1e-12);
    EXPECT_DOUBLE_EQ(c.boot[TaxaRow].lo, 20 - (S.hi - S.lo) / 2);
    EXPECT_DOUBLE_EQ(c.boot[MenhinickRow].hi, 20 / std::sqrt(n) + (S.hi - S.lo) / (2 * std::sqrt(n)));
    EXPECT_DOUBLE_EQ(c.boot[FisherRow].hi - c.boot[FisherRow].lo,
                     fisheralpha(n, int(S.hi)) - fisheralpha(n, int(S.lo)));
    EXPECT_NEAR((c.boot[FisherRow].lo + c.boot[FisherRow].hi) / 2, c.alpha, 1e-12);
}

TEST(DiversityBootstrap, SameLimitsAfterTheSameSeed)
{
    const DiversityResult a = bootstrapped(fixture, DivCI::Percentiles, 200, {true, true});
    const DiversityResult b = bootstrapped(fixture, DivCI::Percentiles, 200, {true, true});
    for (int row = 1; row <= DivRowCount; ++row) {
        EXPECT_EQ(a.boot[size_t(row)].lo, b.boot[size_t(row)].lo) << row;
        EXPECT_EQ(a.boot[size_t(row)].hi, b.boot[size_t(row)].hi) << row;
    }
}

// Fewer replicates than 40 read rank 1; an index undefined for the sample
// (one individual: the unbiased D and iChao-1) gets no limits.
TEST(DiversityBootstrap, FewReplicatesAndUndefinedIndices)
{
    const DiversityResult r = bootstrapped(TarrayD{0, 1}, DivCI::Percentiles, 5);
    EXPECT_EQ(r.boot[TaxaRow].lo, 1);
    EXPECT_EQ(r.boot[TaxaRow].hi, 1);
    for (int row : {DominanceRow, SimpsonRow, iChao1Row})
        EXPECT_TRUE(std::isnan(r.boot[size_t(row)].lo) && std::isnan(r.boot[size_t(row)].hi)) << row;
    EXPECT_EQ(r.boot[ShannonRow].lo, 0);
    EXPECT_EQ(r.boot[Chao1Row].hi, 1);
}

// Every replicate holds all n individuals (the last taxon takes what is
// left), and over many replicates taxon i averages n p_i.
TEST(DiversityBootstrap, ReplicatesAreMultinomial)
{
    const TarrayD x{0, 50, 1, 20, 9, 120};
    const double N = 200;
    const TarrayD q = conditionalprobabilities(x, N);
    EXPECT_DOUBLE_EQ(q[1], 0.25);
    EXPECT_NEAR(q[5], 1, 1e-12);
    setrandomseed(-2);
    std::vector<int> k(x.size() - 1);
    std::vector<double> sums(x.size(), 0);
    const int R = 4000;
    for (int r = 0; r < R; ++r) {
        drawreplicate(q, 200, k);
        ASSERT_EQ(std::accumulate(k.begin(), k.end(), 0), 200);
        for (size_t i = 1; i < x.size(); ++i)
            sums[i] += k[i - 1];
    }
    for (size_t i = 1; i < x.size(); ++i) {
        const double p = x[i] / N, se = std::sqrt(200 * p * (1 - p) / R);
        EXPECT_NEAR(sums[i] / R, 200 * p, 4 * se) << i;
    }
}

// A symmetric interval around an estimate near 0 or 1 reaches past it; the
// limits of the proportions are cut at 0 and 1, and the notes say so.
// Analytic, four singletons: the unbiased D is 0 and its variance
// 2 / (N (N - 1)) (2 (N - 2) (sum p^3 - (sum p^2)^2) + sum p^2 - (sum p^2)^2)
// = 1/6 (1/4 - 1/16) = 1/32 (closed form, Simpson's variance), so D's interval
// is 0 +- 1.959964 / sqrt(32) = 0.34648: (-0.3465, 0.3465) before the cut.
// Centred bootstrap of 10, 10, 9, 11, 10: evenness 0.998 and J near 1 with
// half-widths of a few hundredths.
TEST(DiversityBootstrap, LimitsStayWithinTheRangeOfTheirIndex)
{
    const DiversityResult a = computesamples({TarrayD{0, 1, 1, 1, 1}}, {}, DivCI::Analytic, 0).results.front();
    const double half = 1.959964 / std::sqrt(32.0);
    EXPECT_EQ(a.analytic[DominanceRow].lo, 0);
    EXPECT_NEAR(a.analytic[DominanceRow].hi, half, 1e-5);
    EXPECT_NEAR(a.analytic[SimpsonRow].lo, 1 - half, 1e-5);
    EXPECT_EQ(a.analytic[SimpsonRow].hi, 1);
    EXPECT_TRUE(a.analyticbounded);

    for (const TarrayD &x : {TarrayD{0, 10, 10, 9, 11, 10}, TarrayD{0, 1, 1, 1, 1}, TarrayD{0, 1, 1}}) {
        const DiversityResult c = bootstrapped(x, DivCI::Centered, 199);
        for (int row : {DominanceRow, SimpsonRow, EvennessRow, EquitabilityRow, BergerRow}) {
            SCOPED_TRACE(row);
            EXPECT_GE(c.boot[size_t(row)].lo, 0);
            EXPECT_LE(c.boot[size_t(row)].hi, 1);
        }
        EXPECT_TRUE(c.bootbounded);
    }
    const QString note = "Limits that reached past the range of their index are cut at its bound";
    EXPECT_TRUE(diversitynotes({a}, {DivCI::Analytic, false, false, false}).contains(note));
    EXPECT_FALSE(diversitynotes({a}, {DivCI::None, false, false, false}).contains(note));
}

// H, Brillouin and Fisher's alpha are not below 0, and no estimate of the
// total richness is below the taxa observed. Analytic: H of (20, 1) is
// 0.21525 +- 1.96 sqrt(V_H) = (-0.06548, 0.49598) and Fisher's alpha of (5, 1)
// 1.05052 +- 1.96 sqrt(V_alpha) = (-0.28370, 2.38475) (numpy, the closed
// forms of the variances; alpha as vegan::fisher.alpha 1.050523). Bootstrap:
// a replicate of (20, 1) loses the singleton with probability (20/21)^21 =
// 0.36, so Chao-1's percentile interval starts at 1 (vegan::estimateR: Chao-1
// 2 with 2 taxa); the centred intervals of width near 0.3 around Brillouin
// 0.145 (ln 21 / 21), of Chao-1 around 2 and of ACE of (8, 2, 1, 1) around
// 7.46 (vegan::estimateR S.ACE 7.4618) reach below 0, 2 and 4.
TEST(DiversityBootstrap, LimitsOfRichnessAndEntropiesStayInTheirRange)
{
    const TarrayD twenty{0, 20, 1}, five{0, 5, 1}, eight{0, 8, 2, 1, 1};
    const struct {
        const TarrayD &x;
        DivCI type;
        int row;
        double lo, hi; // hi NaN: only not below lo
    } cases[] = {{twenty, DivCI::Analytic, ShannonRow, 0, 0.495985}, {five, DivCI::Analytic, FisherRow, 0, 2.384751},
                 {twenty, DivCI::Percentiles, Chao1Row, 2, NaN},     {twenty, DivCI::Centered, BrillouinRow, 0, NaN},
                 {twenty, DivCI::Centered, Chao1Row, 2, NaN},        {eight, DivCI::Centered, ACERow, 4, NaN}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "row " << c.row << " type " << int(c.type));
        const DiversityResult r = bootstrapped(c.x, c.type, 999);
        const bool analytic = c.type == DivCI::Analytic;
        const DivInterval l = analytic ? r.analytic[size_t(c.row)] : r.boot[size_t(c.row)];
        EXPECT_EQ(l.lo, c.lo);
        // alpha to within the bisection's 0.00005
        if (std::isnan(c.hi))
            EXPECT_GE(l.hi, c.lo);
        else
            EXPECT_NEAR(l.hi, c.hi, 2e-4);
        EXPECT_TRUE(analytic ? r.analyticbounded : r.bootbounded);
        EXPECT_TRUE(diversitynotes({r}, {c.type, false, false, false})
                        .contains("Shannon's H, Brillouin and Fisher's alpha are not below 0, and Chao-1, iChao-1 "
                                  "and ACE are not below the taxa observed."));
    }
}

} // namespace divbootstrap_test
