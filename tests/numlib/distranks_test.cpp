// Ranks of distances and the ANOSIM mean ranks, by hand.
#include "distfixtures.h"
#include "numlib/distranks.h"

namespace distranks_test {

TEST(DistanceRanks, LowerTriangleRankedTiesAveraged)
{
    // Lower triangle 0.5, 0.2, 0.5 in pair order; the upper triangle differs.
    TarrayDD d = rowsof({{0, 9, 9}, {0.5, 0, 9}, {0.2, 0.5, 0}});
    rankdistances(d, 3);
    EXPECT_EQ(d[2][1], 2.5);
    EXPECT_EQ(d[3][1], 1);
    EXPECT_EQ(d[3][2], 2.5);
    EXPECT_EQ(d[1][2], 9);
    EXPECT_EQ(d[1][1], 0);

    // Pairs (3, 1, 3, 2, 1, 5): ranks (4.5, 1.5, 4.5, 3, 1.5, 6).
    TarrayDD e = rowsof({{0, 0, 0, 0}, {3, 0, 0, 0}, {1, 3, 0, 0}, {2, 1, 5, 0}});
    rankdistances(e, 4);
    const double expected[] = {4.5, 1.5, 4.5, 3, 1.5, 6};
    int l = 0;
    for (int i = 2; i <= 4; ++i)
        for (int j = 1; j < i; ++j)
            EXPECT_EQ(e[i][j], expected[l++]);

    TarrayDD one = rowsof({{7}});
    rankdistances(one, 1);
    EXPECT_EQ(one[1][1], 7);
}

TEST(DistanceRanks, MeanRanksWithinAndBetweenGroups)
{
    const TarrayDD r = rowsof({{0, 0, 0}, {2.5, 0, 0}, {1, 2.5, 0}});
    double between = 0, within = 0;
    anosimranks(r, TarrayI{0, 1, 1, 2}, 3, 1, 2, between, within, 6);
    EXPECT_EQ(within, 2.5);
    EXPECT_EQ(between, 1.75);
    // One row per group: nothing within.
    anosimranks(r, TarrayI{0, 1, 2, 3}, 3, 0, 3, between, within, 6);
    EXPECT_EQ(within, 0);
    EXPECT_EQ(between, 2);
}

} // namespace distranks_test
