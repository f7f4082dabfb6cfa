// The indices of one sample against vegan (diversity, simpson.unb,
// fisher.alpha, estimateR), with iChao-1 and Brillouin (R's lgamma) by hand,
// and the analytic limits by hand in numpy.
#include "diversity/alphadiversity.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace alphadiversity_test {

namespace {

TarrayD sample(std::initializer_list<double> counts)
{
    TarrayD x{0};
    x.insert(x.end(), counts);
    return x;
}

constexpr DiversityOptions Unbiased{true, false}, Classic{false, false};

// vegan: D = 1 - diversity(x, "simpson"), the unbiased D = 1 - simpson.unb(x),
// H = diversity(x, "shannon"), alpha = fisher.alpha(x); Chao-1 unbiased
// S + A (S.chao1 - S) from estimateR, classic S + A F1^2 / (2 F2) by hand;
// ACE = estimateR's S.ACE, by hand where it gives NaN (no rare taxon: S;
// coverage 0: Chao-1).
struct IndexCase {
    const char *name;
    TarrayD x;
    double D, Dunbiased, H, brillouin, chao1, chao1classic, ichao1, ace, alpha;
};

const std::vector<IndexCase> indexcases = {
    // F1 = 4, F2 = 2, N = 100, S = 20: the general ACE with gamma^2 > 0.
    {"both singletons and doubletons", sample({1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11}), 0.0696,
     0.0602020202020643, 2.78320559064603, 2.49189946089403, 21.98, 23.96, 24.949595959596, 21.8762252280591,
     7.51767674301061},
    {"five singletons, no doubletons", sample({1, 1, 1, 1, 1, 3, 5, 7}), 0.22, 0.178947368421048, 1.74751239997589,
     1.3615601943839, 17.5, 17.5, 18.5625, 16.7251461988304, 4.94198396812515},
    {"no singletons", sample({3, 5, 7, 12}), 0.311385459533608, 0.284900284900289, 1.26682659678144,
     1.09133005771366, 4, 4, 4, 4, 1.29781499312809},
    {"one singleton, no doubletons", sample({1, 3, 5, 12}), 0.405895691609977, 0.376190476190474, 1.08443166507434,
     0.895889199562139, 4, 4, 4.21428571428571, 4.62109375, 1.46520655600995},
    {"no rare taxon", sample({11, 12, 20}), 0.359653866955111, 0.344407530454042, 1.06095887687222,
     0.969952156119753, 3, 3, 3, 3, 0.733974509985074},
    {"rare taxa all singletons", sample({1, 1, 1, 20}), 0.761814744801512, 0.750988142292499, 0.530509630230027,
     0.403089526391778, 6.8695652173913, 6.8695652173913, 6.8695652173913, 6.8695652173913, 1.39928759310703},
    {"gamma^2 raised to 0", sample({1, 3, 3, 3, 3, 20}), 0.401285583103765, 0.382575757575754, 1.28141686646354,
     1.07732765696715, 6, 6, 6.90909090909091, 6.41666666666667, 2.14599491602848},
};

} // namespace

TEST(AlphaDiversity, IndicesOfEveryChaoCaseAndAceBranch)
{
    for (const IndexCase &c : indexcases) {
        SCOPED_TRACE(c.name);
        const int S = int(c.x.size()) - 1;
        double N = 0;
        for (int i = 1; i <= S; ++i)
            N += c.x[size_t(i)];
        const DiversityResult u = computeone(c.x, Unbiased), k = computeone(c.x, Classic);
        EXPECT_EQ(u.S, S);
        EXPECT_NEAR(k.D, c.D, 1e-12);
        EXPECT_NEAR(u.D, c.Dunbiased, 1e-12);
        EXPECT_NEAR(k.H, c.H, 1e-12);
        EXPECT_NEAR(u.H, c.H + (S - 1) / (2 * N), 1e-12);
        EXPECT_NEAR(u.brillouin, c.brillouin, 1e-10);
        EXPECT_NEAR(u.chao1, c.chao1, 1e-10);
        EXPECT_NEAR(k.chao1, c.chao1classic, 1e-10);
        EXPECT_NEAR(u.ichao1, c.ichao1, 1e-10);
        EXPECT_NEAR(k.ichao1, c.ichao1, 1e-10);
        EXPECT_NEAR(u.ace, c.ace, 1e-10);
        EXPECT_NEAR(u.alpha, c.alpha, 1e-4);
    }
}

// "Use ACE for S": the bias correction and the grid's evenness use ACE
// (the evenness over the plain H).
TEST(AlphaDiversity, AceForSChangesShannonCorrectionAndEvenness)
{
    const IndexCase &c = indexcases[0];
    const DiversityResult r = computeone(c.x, {true, true});
    EXPECT_NEAR(r.H, c.H + (c.ace - 1) / 200, 1e-12);
    EXPECT_NEAR(gridvalue(r, EvennessRow, true), std::exp(c.H) / c.ace, 1e-12);
    EXPECT_NEAR(gridvalue(r, EvennessRow, false), std::exp(c.H) / 20, 1e-12);
    EXPECT_NEAR(plotvalue(r, EvennessRow), std::exp(c.H) / 20, 1e-12);
    // Without "Unbiased versions" the option only changes the evenness.
    EXPECT_NEAR(computeone(c.x, {false, true}).H, c.H, 1e-12);
}

// Non-integer counts: n sums integer parts, F1..F4 count exact values, and
// Brillouin's first term takes the sum N, so that the index stays at or
// above 0. R: (lgamma(21.7) - sum(lgamma(x + 1))) / 20.7.
TEST(AlphaDiversity, NonIntegerCounts)
{
    const DiversityResult r = computeone(sample({1.5, 2, 3.7, 1, 12.5}), Classic);
    EXPECT_EQ(r.n, 19);
    EXPECT_EQ(r.nmax, 12);
    EXPECT_DOUBLE_EQ(r.N, 20.7);
    EXPECT_NEAR(r.brillouin, 0.941424496487576, 1e-10);
    EXPECT_NEAR(r.H, 1.17472638095533, 1e-12);
    EXPECT_NEAR(r.chao1, 5.47584541062802, 1e-12); // one singleton, one doubleton: case 1
    EXPECT_NEAR(r.ichao1, r.chao1, 1e-12);         // F3 = 0
    // Rare 1.5, 2, 3.7, 1: N_rare 7, sum k(k - 1) f[k] = 8, gamma^2 below 0.
    EXPECT_NEAR(r.ace, 1 + 4 / (6.0 / 7), 1e-12);
    EXPECT_NEAR(gridvalue(r, BergerRow, false), 12 / 20.7, 1e-12);
    EXPECT_NEAR(plotvalue(r, BergerRow), 12 / 19.0, 1e-12);
    EXPECT_NEAR(gridvalue(r, MenhinickRow, false), 5 / std::sqrt(20.7), 1e-12);
    EXPECT_NEAR(plotvalue(r, MenhinickRow), 5 / std::sqrt(19.0), 1e-12);
}

// Cover values (vegan's varespec, species Pinusylv over the 24 sites):
// the unbiased versions, which assume whole counts, would give D = -0.131;
// with "Unbiased versions" asked the plain ones are given. R: sum(p^2),
// diversity(x), exp(H) / S, H / log(S) and (lgamma(N + 1) - sum(lgamma(x +
// 1))) / N with N = 4.11.
TEST(AlphaDiversity, CoverValuesTakeThePlainVersions)
{
    const TarrayD cover = sample({0.07, 0.12, 0.25, 0.03, 0.12, 0.10, 0.10, 0.05, 0.12, 0.10, 0.07,
                                  0.02, 0.03, 0.10, 0.05, 0.03, 0.25, 1.20, 0.25, 0.80, 0.25});
    EXPECT_FALSE(sampleoptions(cover, Unbiased).unbiased);
    EXPECT_TRUE(sampleoptions(sample({1, 2, 3}), Unbiased).unbiased);
    for (const DiversityOptions &options : {Unbiased, Classic}) {
        const DiversityResult r = computeone(cover, options);
        EXPECT_NEAR(gridvalue(r, DominanceRow, false), 0.143919346913646, 1e-12);
        EXPECT_NEAR(gridvalue(r, SimpsonRow, false), 1 - 0.143919346913646, 1e-12);
        EXPECT_NEAR(gridvalue(r, ShannonRow, false), 2.41002948778832, 1e-12);
        EXPECT_NEAR(gridvalue(r, EvennessRow, false), 0.53020426027597, 1e-12);
        EXPECT_NEAR(gridvalue(r, EquitabilityRow, false), 0.791595245916612, 1e-12);
        EXPECT_NEAR(gridvalue(r, BrillouinRow, false), 1.03981906238983, 1e-10);
    }
}

TEST(AlphaDiversity, SmallSamples)
{
    // One taxon: no equitability (0 in the plot), Margalef (1 - 1) / ln n = 0.
    const DiversityResult one = computeone(sample({7}), Classic);
    EXPECT_EQ(one.D, 1);
    EXPECT_TRUE(std::isnan(gridvalue(one, EquitabilityRow, false)));
    EXPECT_EQ(plotvalue(one, EquitabilityRow), 0);
    EXPECT_EQ(gridvalue(one, MargalefRow, false), 0);
    // One individual: the unbiased D, iChao-1 and the variance of D divide
    // by N - 1 and are undefined; Margalef is 0 at n <= 1.
    const DiversityResult single = computeone(sample({1}), Unbiased);
    EXPECT_TRUE(std::isnan(single.D));
    EXPECT_TRUE(std::isnan(single.ichao1));
    EXPECT_TRUE(std::isnan(single.analytic[DominanceRow].lo));
    EXPECT_TRUE(std::isnan(single.analytic[SimpsonRow].hi));
    EXPECT_EQ(single.chao1, 1);
    EXPECT_EQ(gridvalue(single, MargalefRow, false), 0);
    EXPECT_EQ(computeone(sample({1}), Classic).D, 1);
}

// The bias correction lifts H above ln S, the largest H of S taxa: four
// singletons give 1.761 = ln 4 + 3/8, and every island of presence-absence
// data likewise. Evenness and J take the plain H, whichever option: e^H / S
// and H / ln S with vegan's diversity(x) for H (ln S, so 1, for singletons).
TEST(AlphaDiversity, EvennessAndEquitabilityTakeThePlainH)
{
    const struct {
        const char *name;
        TarrayD x;
        double H; // vegan: diversity(x)
    } cases[] = {
        {"four singletons", sample({1, 1, 1, 1}), std::log(4.0)},
        {"an island of seven taxa present", sample({1, 1, 1, 1, 1, 1, 1}), std::log(7.0)},
        {"singletons and doubletons", indexcases[0].x, indexcases[0].H},
        {"no singletons", indexcases[2].x, indexcases[2].H},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int S = int(c.x.size()) - 1;
        for (const DiversityOptions &options : {Unbiased, Classic}) {
            const DiversityResult r = computeone(c.x, options);
            for (const double evenness : {gridvalue(r, EvennessRow, false), plotvalue(r, EvennessRow)}) {
                EXPECT_NEAR(evenness, std::exp(c.H) / S, 1e-12);
                EXPECT_LE(evenness, 1 + 1e-12);
            }
            for (const double J : {gridvalue(r, EquitabilityRow, false), plotvalue(r, EquitabilityRow)}) {
                EXPECT_NEAR(J, c.H / std::log(double(S)), 1e-12);
                EXPECT_LE(J, 1 + 1e-12);
            }
        }
    }
    // The corrected H itself stays: the 1.761.
    EXPECT_NEAR(computeone(sample({1, 1, 1, 1}), Unbiased).H, std::log(4.0) + 3.0 / 8, 1e-12);
}

// alpha ln(1 + N / alpha) rises towards N: with every taxon a singleton (S =
// N) no alpha reaches S, and alpha is unbounded (vegan::fisher.alpha warns
// "all species singletons: alpha arbitrarily high"), as it is with S > N of
// cover values. A root above 1000 is found, not taken for 0: 140 singletons
// and 10 doubletons, R: uniroot(function(a) a * log(1 + 160 / a) - 150,
// c(1, 1e6), tol = 1e-12) 1174.46336068 (fisher.alpha 1174.4633608).
TEST(AlphaDiversity, FisherAlphaUnboundedOrAboveAThousand)
{
    for (const TarrayD &x : {sample({1, 1, 1, 1, 1}), sample({0.5, 0.2, 0.3})}) {
        const DiversityResult r = computeone(x, Unbiased);
        EXPECT_TRUE(std::isinf(r.alpha));
        EXPECT_TRUE(std::isnan(r.analytic[FisherRow].lo));
        EXPECT_TRUE(std::isnan(r.analytic[FisherRow].hi));
    }
    TarrayD wide{0};
    wide.insert(wide.end(), 140, 1.0);
    wide.insert(wide.end(), 10, 2.0);
    EXPECT_NEAR(computeone(wide, Unbiased).alpha, 1174.46336068, 1e-4);
    EXPECT_NEAR(fisheralpha(160, 150), 1174.46336068, 1e-4);
    // R: uniroot(function(a) a * log(1 + 100 / a) - 20, ...) 7.51766917688.
    EXPECT_NEAR(fisheralpha(100, 20), 7.51766917688, 1e-4);
}

TEST(AlphaDiversity, FisherAlphaBisection)
{
    // The root is bracketed only when fx(1000) > 0; the result is the last
    // point with fx below 0, within 0.00005 of the root.
    const double alpha = rtbis(0.0001, 1000, 0.00005, 100, 20);
    EXPECT_LT(fx(alpha, 100, 20), 0);
    EXPECT_GT(fx(alpha + 0.00005, 100, 20), 0);
    EXPECT_EQ(rtbis(0.0001, 1000, 0.00005, 5, 5), 0);
    EXPECT_EQ(rtbis(1, 2, 0.00005, 100, 20), 0); // both ends below the root
}

namespace {

struct LimitCase {
    const char *name;
    TarrayD x;
    DiversityOptions options;
    double Hlo, Hhi, Dlo, Dhi, chaolo, chaohi, ichaolo, ichaohi, alphalo, alphahi;
};

} // namespace

// numpy by hand; iChao-1 uses the classic variance in case 1 also when the
// unbiased one serves Chao-1; case 3 has the interval of S / (1 - P) cut at S
// below, and iChao-1 equal to S has no log-normal interval.
TEST(AlphaDiversity, AnalyticLimits)
{
    const TarrayD case1 = sample({1, 1, 1, 1, 2, 2, 3, 3, 4, 5, 5, 6, 6, 7, 7, 8, 8, 9, 10, 11});
    const LimitCase cases[] = {
        {"case 1, unbiased", case1, Unbiased, 2.75310567002, 3.00330551128, 0.0474072221116, 0.0729968182925,
         20.2470308105, 35.8700851631, 20.9042364653, 47.0930238978, 5.12696128773, 9.90837706602},
        {"case 1, classic", case1, Classic, 2.65810567002, 2.90830551128, 0.0568052019096, 0.0823947980904,
         20.5510188799, 48.4592789324, 20.9042364653, 47.0930238978, 5.12696128773, 9.90837706602},
        {"case 2", sample({1, 1, 1, 1, 1, 3, 5, 7}), Unbiased, 1.53771784962, 2.30730695033, 0.0617607264663,
         0.296134010376, 9.82745917597, 57.3855081344, 10.2985832331, 56.5370312657, 1.44471534462, 8.43922175022},
        {"case 3", sample({3, 5, 7, 12}), Classic, 1.06776447717, 1.4658887164, 0.206070609724, 0.416700309344, 4,
         4.51861245872, NaN, NaN, 0.467485069319, 2.12814599118},
    };
    const auto expectlimits = [](const DivInterval &l, double lo, double hi, double tolerance) {
        if (std::isnan(lo)) {
            EXPECT_TRUE(std::isnan(l.lo) && std::isnan(l.hi));
            return;
        }
        EXPECT_NEAR(l.lo, lo, tolerance);
        EXPECT_NEAR(l.hi, hi, tolerance);
    };
    for (const LimitCase &c : cases) {
        SCOPED_TRACE(c.name);
        const DiversityResult r = computeone(c.x, c.options);
        expectlimits(r.analytic[ShannonRow], c.Hlo, c.Hhi, 1e-9);
        expectlimits(r.analytic[DominanceRow], c.Dlo, c.Dhi, 1e-9);
        expectlimits(r.analytic[SimpsonRow], 1 - c.Dhi, 1 - c.Dlo, 1e-9);
        expectlimits(r.analytic[Chao1Row], c.chaolo, c.chaohi, 1e-8);
        expectlimits(r.analytic[iChao1Row], c.ichaolo, c.ichaohi, 1e-8);
        // Our alpha is within 0.00005 of the root that numpy used.
        expectlimits(r.analytic[FisherRow], c.alphalo, c.alphahi, 1e-3);
        for (int row : {TaxaRow, IndividualsRow, EvennessRow, BrillouinRow, MenhinickRow, MargalefRow,
                        EquitabilityRow, BergerRow, ACERow}) {
            EXPECT_FALSE(hasanalyticlimits(row)) << row;
            EXPECT_TRUE(std::isnan(r.analytic[size_t(row)].lo)) << row;
        }
    }
}

} // namespace alphadiversity_test
