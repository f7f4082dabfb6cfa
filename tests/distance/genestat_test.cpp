// Genetic sequence statistics: the two worked pairs and the gap rules.
#include "../numlib/numlibtesthelpers.h"
#include "distance/genestat.h"

#include <gtest/gtest.h>

#include <cmath>

namespace genestat_test {

namespace {

constexpr double gap = missingcode;

} // namespace

TEST(Genestat, WorkedPairs)
{
    // ACGT against ACGA: one transversion.
    const Genestat a = genestat(numtest::mat({{1, 3, 4, 2}, {1, 3, 4, 1}}), 2, 4);
    EXPECT_EQ(a.length, 4);
    EXPECT_EQ(a.polymorphic, 1);
    EXPECT_DOUBLE_EQ(a.p, 0.25);
    EXPECT_DOUBLE_EQ(a.P, 0);
    EXPECT_DOUBLE_EQ(a.Q, 0.25);
    EXPECT_NEAR(a.d, 0.30409883108112323, 1e-15); // -(3/4) ln(2/3)
    EXPECT_EQ(a.maxd, a.d);
    EXPECT_DOUBLE_EQ(a.A, 1.5);
    EXPECT_DOUBLE_EQ(a.T, 0.5);
    // AGCA against GATT: p = 1, Jukes-Cantor undefined, R = 3.
    const Genestat b = genestat(numtest::mat({{1, 4, 3, 1}, {4, 1, 2, 2}}), 2, 4);
    EXPECT_DOUBLE_EQ(b.p, 1);
    EXPECT_TRUE(b.jcundefined);
    EXPECT_TRUE(std::isnan(b.d));
    EXPECT_DOUBLE_EQ(b.P, 0.75);
    EXPECT_DOUBLE_EQ(b.Q, 0.25);
    EXPECT_DOUBLE_EQ(b.R(), 3);
}

TEST(Genestat, GapsAndPairsWithoutCommonSites)
{
    // The gap leaves site 2 out of the pair, counts as a gap and makes the site polymorphic.
    const Genestat g = genestat(numtest::mat({{1, gap, 3}, {1, 2, 4}}), 2, 3);
    EXPECT_EQ(g.polymorphic, 2);
    EXPECT_DOUBLE_EQ(g.gap, 0.5);
    EXPECT_DOUBLE_EQ(g.p, 0.5);
    EXPECT_DOUBLE_EQ(g.Q, 0.5);
    // The third sequence shares no site with the first: that pair is left out of the averages.
    const Genestat h = genestat(numtest::mat({{1, gap}, {1, 1}, {gap, 4}}), 3, 2);
    EXPECT_EQ(h.pairs, 2);
    EXPECT_DOUBLE_EQ(h.p, 0.5); // (0 + 1) / 2
    EXPECT_DOUBLE_EQ(h.P, 0.5);
    // No usable pair, and identical sequences (Q = 0): no averages, no R.
    const Genestat none = genestat(numtest::mat({{gap, 1}, {2, gap}}), 2, 2);
    EXPECT_EQ(none.pairs, 0);
    EXPECT_TRUE(std::isnan(none.p));
    EXPECT_TRUE(std::isnan(none.R()));
    const Genestat same = genestat(numtest::mat({{1, 2, 3}, {1, 2, 3}, {1, 2, 3}}), 3, 3);
    EXPECT_EQ(same.polymorphic, 0);
    EXPECT_EQ(same.p, 0);
    EXPECT_EQ(same.d, 0);
    EXPECT_TRUE(std::isnan(same.R()));
}

} // namespace genestat_test
