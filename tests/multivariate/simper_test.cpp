// SIMPER: the Bray-Curtis contributions against vegan's simper() and a
// pooled sum over every between-group pair in R; the Euclidean, cosine and
// chord averages against their whole measures computed in R.
#include "multivariate/simper.h"

#include <gtest/gtest.h>

#include <vector>

namespace simper_test {

namespace simper {

// Nine rows of four taxa in groups of 2, 3 and 4 rows.
SimperInput ninerows(simpermeasure measure, bool pooled, int g1, int g2)
{
    const double x[9][4] = {{5, 0, 2, 1}, {3, 1, 0, 4}, {0, 6, 2, 2}, {1, 4, 3, 0}, {2, 5, 1, 1},
                            {7, 1, 0, 3}, {6, 2, 1, 0}, {0, 0, 5, 2}, {4, 3, 2, 2}};
    SimperInput in;
    in.m = 9;
    in.n = 4;
    in.ng = 3;
    in.groups = {1, 1, 2, 2, 2, 3, 3, 3, 3};
    in.data = TarrayDD(10, 5);
    for (int r = 1; r <= 9; ++r)
        for (int i = 1; i <= 4; ++i)
            in.data[r][i] = x[r - 1][i - 1];
    in.measure = measure;
    in.pooled = pooled;
    in.g1 = g1;
    in.g2 = g2;
    return in;
}

// simper(x, g)$`1_2`: average * 100, overall * 100, ava and avb; pooled,
// the mean of 100 |x_j - x_k| / (R_j + R_k) over the 26 pairs of rows of
// different groups.
TEST(Simper, BrayCurtisAgreesWithVegan)
{
    struct Case {
        bool pooled;
        std::vector<double> average;
        double overall;
        std::vector<int> ranked;
    };
    const Case cases[] = {
        {false, {17.57897603485839, 26.30038126361656, 7.97930283224401, 10.92728758169935}, 62.7859477124183, {2, 1, 4, 3}},
        {true, {17.75272457161002, 17.13606225216132, 9.52350710864643, 8.78066678763273}, 53.1929607200505, {1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        const SimperInput in = ninerows(simpermeasure::braycurtis, c.pooled, 1, 2);
        const SimperResult r = simpercontributions(in);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(r.contribution[i], c.average[i], 1e-11) << c.pooled << i;
        EXPECT_NEAR(r.overall, c.overall, 1e-11);
        EXPECT_EQ(r.ranked, c.ranked);
    }
    const SimperInput in = ninerows(simpermeasure::braycurtis, false, 1, 2);
    const double ava[] = {4, 0.5, 1, 2.5}, avb[] = {1, 5, 2, 1};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_DOUBLE_EQ(simpermean(in, i, 1), ava[i - 1]);
        EXPECT_DOUBLE_EQ(simpermean(in, i, 2), avb[i - 1]);
    }
}

// Groups 3 and 1 (the row of group 3 first): the mean squared Euclidean
// distance, cosine similarity and squared chord distance of the 8 pairs.
TEST(Simper, OtherMeasuresSumToTheirPairMeasure)
{
    const std::pair<simpermeasure, double> cases[] = {{simpermeasure::euclidean, 20.25},
                                                      {simpermeasure::cosine, 0.700753962434472},
                                                      {simpermeasure::chord, 0.598492075131056}};
    for (auto [measure, overall] : cases)
        EXPECT_NEAR(simpercontributions(ninerows(measure, false, 3, 1)).overall, overall, 1e-12) << int(measure);
}

// Rows of zeros contribute nothing to Bray-Curtis, cosine or chord, so an
// all-zero pair of groups has an overall average of 0.
TEST(Simper, ZeroRowsContributeNothing)
{
    for (simpermeasure measure : {simpermeasure::braycurtis, simpermeasure::cosine, simpermeasure::chord}) {
        SimperInput in = ninerows(measure, false, 1, 2);
        for (int r = 1; r <= 5; ++r)
            for (int i = 1; i <= 4; ++i)
                in.data[r][i] = 0;
        const SimperResult r = simpercontributions(in);
        EXPECT_EQ(r.overall, 0.0) << int(measure);
        EXPECT_EQ(r.ranked.size(), 4u);
    }
}

} // namespace simper

} // namespace simper_test
