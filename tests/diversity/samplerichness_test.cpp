// Mao's tau against vegan's specaccum(t(m), method = "exact")$richness with
// sigma by hand, and quadrat richness against vegan's specpool (jackknife 1
// and 2, bootstrap, jackknife 1 standard error) with Chao 2 and its three
// variance cases by hand (Python).
#include "diversity/maotau.h"
#include "diversity/quadrat.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace samplerichness_test {

namespace {

using Rows = std::vector<std::vector<double>>;

Tmyarray table(const Rows &rows)
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = TarrayDD(a.numrows + 1, a.numcolumns + 1);
    for (int i = 1; i <= a.numrows; ++i)
        for (int j = 1; j <= a.numcolumns; ++j)
            a.arr[i][j] = rows[size_t(i - 1)][size_t(j - 1)];
    return a;
}

// Taxa found in 2, 3, 1, 4, 1, 0 and 2 of four samples.
const Rows M{{1, 0, 3, 0}, {2, 2, 0, 1}, {0, 0, 0, 5}, {1, 1, 1, 1}, {0, 4, 0, 0}, {0, 0, 0, 0}, {3, 0, 2, 0}};

TEST(MaoTau, AgainstSpecaccumWithSigmaByHand)
{
    const MaoTau r = maotau(table(M));
    EXPECT_EQ(r.sobs, 6);
    EXPECT_DOUBLE_EQ(r.shat, 6.75);
    const double tau[] = {3.25, 4.66666666666667, 5.5, 6};
    const double sigma[] = {0.7891040395189883, 0.813972628734663, 0.802196059899647, 0.8164965809277263};
    for (int h = 1; h <= 4; ++h) {
        EXPECT_NEAR(r.tau[size_t(h)], tau[h - 1], 1e-12) << h;
        EXPECT_NEAR(r.sigma[size_t(h)], sigma[h - 1], 1e-12) << h;
    }
}

// No taxon in exactly two samples (Shat from s1 (s1 - 1) / (s2 + 1)); no
// singletons (sigma(H) = 0); nothing present (tau and sigma 0).
TEST(MaoTau, TheEstimateOfTotalRichnessAndEmptyTables)
{
    const Rows m2{{1, 0, 0, 0, 2}, {0, 3, 0, 0, 0}, {1, 1, 1, 1, 1}, {0, 0, 1, 1, 1}, {5, 0, 0, 0, 0}, {2, 2, 0, 2, 2}};
    const MaoTau r = maotau(table(m2));
    // specaccum(t(m2), method = "exact")$richness
    const double tau[] = {3.2, 4.4, 5.1, 5.6, 6};
    for (int h = 1; h <= 5; ++h)
        EXPECT_NEAR(r.tau[size_t(h)], tau[h - 1], 1e-12) << h;
    const Rows nosingles{{1, 1, 0}, {2, 0, 3}, {1, 1, 1}};
    const MaoTau s = maotau(table(nosingles));
    EXPECT_DOUBLE_EQ(s.shat, 3);
    EXPECT_NEAR(s.sigma[3], 0, 1e-12);
    const MaoTau e = maotau(table({{0, 0}, {0, 0}}));
    for (int h = 1; h <= 2; ++h)
        EXPECT_EQ(e.tau[size_t(h)] + e.sigma[size_t(h)], 0);
}

TEST(MaoTau, Alpha)
{
    EXPECT_EQ(alphajh(4, 2, 3), 0);
    EXPECT_NEAR(alphajh(4, 1, 1), 0.75, 1e-14);
    EXPECT_NEAR(alphajh(5, 2, 2), 0.3, 1e-14); // 3! 3! / (1! 5!)
}

struct PoolCase {
    const char *name;
    Rows rows;
    double chao2, chao2sd, jack1, jack1sd, jack2, boot;
};

// jack1, jack2 and boot of specpool(t(m)); Chao 2 by hand in its three
// variance cases: Q1 and Q2 present, no duplicates, no uniques (with no
// duplicates specpool's chao and chao.se agree). The jackknife 1 standard
// deviation by hand, u (sum k_j^2 - Q1^2 / m): specpool subtracts Q1 / m in
// place of Q1^2 / m, so its jack1.se agrees only where Q1 is 0 or 1.
const PoolCase PoolCases[] = {
    {"uniques and duplicates", M, 6.25, 0.7383352144445562, 7.5, 0.8660254037844386, 7.83333333333333, 6.76171875},
    {"two samples",
     {{1, 2}, {0, 3}, {4, 0}, {1, 1}, {0, 2}},
     5.5,
     1.0374916331657278,
     6.5,
     0.5,
     6.5,
     5.75},
    {"no duplicates",
     {{1, 0, 0, 0, 0}, {0, 2, 0, 0, 0}, {0, 0, 0, 0, 7}, {1, 1, 1, 0, 0}, {1, 1, 1, 1, 1}, {0, 3, 3, 3, 3}},
     8.4,
     3.5856858280031814,
     8.4,
     0.9797958971132712,
     10.2,
     6.9936},
    {"no uniques",
     {{1, 1, 1, 0}, {1, 1, 1, 1}, {2, 2, 2, 2}, {0, 1, 1, 1}},
     4,
     0.342260143497685,
     4,
     0,
     4,
     4.0078125},
};

TEST(QuadratRichness, EstimatorsAgainstSpecpoolAndChao2ByHand)
{
    for (const PoolCase &c : PoolCases) {
        SCOPED_TRACE(c.name);
        const QuadratRichness r = quadratrichness(table(c.rows), 10);
        EXPECT_NEAR(r.estimates.chao2, c.chao2, 1e-12);
        EXPECT_NEAR(r.chao2sd, c.chao2sd, 1e-12);
        EXPECT_NEAR(r.estimates.jack1, c.jack1, 1e-12);
        EXPECT_NEAR(r.jack1sd, c.jack1sd, 1e-12);
        EXPECT_NEAR(r.estimates.jack2, c.jack2, 1e-12);
        EXPECT_NEAR(r.estimates.boot, c.boot, 1e-12);
    }
}

// Every taxon everywhere: all estimators equal S and the Chao 2 standard
// deviation is sqrt(S e (1 - e)) with e = exp(-m); nothing present: "NA".
TEST(QuadratRichness, FullAndEmptyTables)
{
    const QuadratRichness full = quadratrichness(table({{1, 2, 3}, {4, 5, 6}}), 10);
    for (double v : {full.estimates.chao2, full.estimates.jack1, full.estimates.jack2, full.estimates.boot,
                     full.means.chao2, full.means.boot})
        EXPECT_NEAR(v, 2, 1e-12);
    EXPECT_NEAR(full.chao2sd, std::sqrt(2 * std::exp(-3) * (1 - std::exp(-3))), 1e-12);
    const TableText empty = quadrattext(table({{0, missingcode}, {0, 0}}));
    EXPECT_TRUE(empty.markup.contains("<b>Chao 2:</b><ind x=\"100\">0<ind x=\"200\">NA<br>")) << empty.markup.toStdString();
    EXPECT_EQ(quadrattext(table({{1}, {2}})).error, "At least two columns (samples) required");
}

// Abundances and presences give the same text; the replicates repeat after
// a reseed and move on without one, the selected data's lines do not.
TEST(QuadratRichness, ReplicatesRepeatAfterAReseed)
{
    Rows ones = M;
    for (auto &row : ones)
        for (double &v : row)
            v = v > 0 && v != missingcode ? 1 : 0;
    setrandomseed(-2);
    const QString first = quadrattext(table(M)).markup;
    const QString next = quadrattext(table(M)).markup;
    setrandomseed(-2);
    EXPECT_EQ(quadrattext(table(ones)).markup, first);
    EXPECT_NE(next, first);
    const QString replicates = QStringLiteral("Bootstrap replicates");
    EXPECT_EQ(next.section(replicates, 0, 0), first.section(replicates, 0, 0));
    EXPECT_TRUE(first.startsWith("<b>Original data set:<ind x=\"200\">Standard devs:</b><br><br><b>Observed "
                                 "S:</b><ind x=\"100\">6<br><b>Chao 2:</b><ind x=\"100\">6.25<ind x=\"200\">0.738335<br>"))
        << first.toStdString();
    EXPECT_TRUE(first.contains("<b>Bootstrap:</b><ind x=\"100\">6.76172<ind x=\"200\">NA<br><br><b>Bootstrap "
                               "replicates, means:<ind x=\"200\">Standard devs:</b><br><br><b>Chao 2:</b>"));
}

} // namespace

} // namespace samplerichness_test
