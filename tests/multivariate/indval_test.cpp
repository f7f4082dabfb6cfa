// Indicator species: A, B and IndVal against the definitions computed in
// numpy, each cell's permutation p against a plain serial loop, the
// Bonferroni rule and the objects of the circle plot.
#include "multivariate/indval.h"
#include "graph/graphrecord.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

namespace indval_test {

namespace indval {

// Eight rows of four taxa in groups of 3, 3 and 2: taxon 2 is in every row
// of group 2 and nowhere else, taxon 4 is absent everywhere.
IndvalInput eightrows(int permutations)
{
    const double x[8][4] = {{5, 0, 2, 0}, {3, 0, 0, 0}, {4, 0, 1, 0}, {0, 6, 2, 0},
                            {1, 4, 3, 0}, {0, 5, 1, 0}, {2, 0, 5, 0}, {0, 0, 4, 0}};
    IndvalInput in;
    in.M = 8;
    in.N = 4;
    in.g = 3;
    in.groups = {1, 1, 1, 2, 2, 2, 3, 3};
    in.data = TarrayDD(9, 5);
    for (int i = 1; i <= 8; ++i)
        for (int j = 1; j <= 4; ++j)
            in.data[i][j] = x[i - 1][j - 1];
    in.permutations = permutations;
    return in;
}

// numpy: a = group means, A = a / a.sum(0) (0 where the sum is 0),
// B = share of the group's rows above 0, IndVal = 100 A B.
TEST(Indval, ValuesAgreeWithTheDefinitions)
{
    const double A[3][4] = {{0.75, 0, 0.13333333333333333, 0}, {0.0625, 1, 0.26666666666666666, 0}, {0.1875, 0, 0.6, 0}};
    const double B[3][4] = {{1, 0, 0.6666666666666666, 0}, {0.3333333333333333, 1, 1, 0}, {0.5, 0, 1, 0}};
    const double IV[3][4] = {{75, 0, 8.88888888888889, 0}, {2.083333333333333, 100, 26.666666666666668, 0}, {9.375, 0, 60, 0}};
    const IndvalResult r = indvalues(eightrows(0));
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 4; ++j) {
            EXPECT_NEAR(r.A[k][j], A[k - 1][j - 1], 1e-14) << k << j;
            EXPECT_NEAR(r.B[k][j], B[k - 1][j - 1], 1e-14) << k << j;
            EXPECT_NEAR(r.IV[k][j], IV[k - 1][j - 1], 1e-12) << k << j;
            EXPECT_EQ(r.p[k][j], 1.0);
        }
}

// The same shuffles in a serial loop: Fisher-Yates from the last row down to
// the second, never reset, each cell counted against its own observed value.
TEST(Indval, EachCellAgainstItsOwnPermutedValue)
{
    const int P = 999;
    const IndvalInput in = eightrows(P);
    setrandomseed(-2);
    const IndvalResult r = indvalues(in);
    setrandomseed(-2);
    std::vector<int> labels = in.groups;
    const double sizes[3] = {3, 3, 2};
    int count[4][5] = {};
    for (int round = 0; round < P; ++round) {
        for (int m = 8; m >= 2; --m)
            std::swap(labels[int(randomuniform() * m)], labels[m - 1]);
        for (int j = 1; j <= 4; ++j) {
            double sum[3] = {}, present[3] = {};
            for (int i = 1; i <= 8; ++i) {
                sum[labels[i - 1] - 1] += in.data[i][j];
                present[labels[i - 1] - 1] += in.data[i][j] > 0;
            }
            const double T = sum[0] / 3 + sum[1] / 3 + sum[2] / 2;
            for (int k = 1; k <= 3; ++k) {
                const double IVk = T != 0 ? 100 * sum[k - 1] / sizes[k - 1] / T * present[k - 1] / sizes[k - 1] : 0;
                count[k][j] += IVk >= r.IV[k][j] * (1 - 1e-9);
            }
        }
    }
    for (int k = 1; k <= 3; ++k)
        for (int j = 1; j <= 3; ++j)
            EXPECT_EQ(r.p[k][j], (count[k][j] + 1.0) / (P + 1)) << k << j;
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(r.p[k][4], 1.0); // the absent taxon
    // Group 2 holds taxon 2's three rows in 1 of the 56 labellings.
    EXPECT_LT(r.p[2][2], 0.05);
    setrandomseed(-2);
    EXPECT_EQ(indvalues(in).p[2][2], r.p[2][2]);
}

TEST(Indval, BonferroniMultipliesByTheCells)
{
    EXPECT_NEAR(indvalbonferroni(0.001, 20, 3), 0.06, 1e-15);
    EXPECT_EQ(indvalbonferroni(0.02, 20, 3), 1.0);
    EXPECT_NEAR(indvalbonferroni(0.0001, 4, 3), 0.0012, 1e-15);
}

// One cell per significance: p 0.01, 0.05 (neither side) and 0.5, IndVal
// 100, 50 and 20.
TEST(Indval, PlotMarksEachSignificanceOption)
{
    IndvalResult r;
    r.IV = TarrayDD(2, 4);
    r.p = TarrayDD(2, 4);
    const double p[] = {0.01, 0.05, 0.5}, iv[] = {100, 50, 20};
    for (int j = 1; j <= 3; ++j) {
        r.p[1][j] = p[j - 1];
        r.IV[1][j] = iv[j - 1];
    }
    struct Case {
        IndvalSignificance marks;
        bool bonferroni;
        int rects, lines, circles;
    };
    const Case cases[] = {
        {IndvalSignificance::none, false, 0, 0, 3},  {IndvalSignificance::boxed, false, 1, 0, 3},
        {IndvalSignificance::crossed, false, 0, 2, 3}, {IndvalSignificance::blank, false, 0, 0, 2},
        // x 3 cells: 0.03 still boxed, 0.15 and 1 blank.
        {IndvalSignificance::boxed, true, 1, 0, 3},  {IndvalSignificance::blank, true, 0, 0, 1},
    };
    for (const Case &c : cases) {
        grcontext grc;
        indvalcells(&grc, r, 1, 3, c.marks, c.bonferroni);
        std::map<otype, int> n;
        for (const grobject &o : grc.grobjects)
            ++n[o.otyp];
        EXPECT_EQ(n[otype::Rec], c.rects) << int(c.marks) << c.bonferroni;
        EXPECT_EQ(n[otype::Line], c.lines) << int(c.marks) << c.bonferroni;
        EXPECT_EQ(n[otype::Colcircle], c.circles) << int(c.marks) << c.bonferroni;
    }
    grcontext grc;
    indvalcells(&grc, r, 1, 3, IndvalSignificance::crossed, false);
    const grobject &circle = grc.grobjects.front(); // the first cell's circle
    EXPECT_EQ(circle.otyp, otype::Colcircle);
    EXPECT_DOUBLE_EQ(circle.r, 0.45); // diameter 0.9 of a cell at IndVal 100
    EXPECT_DOUBLE_EQ(circle.x1, 0.5);
    EXPECT_DOUBLE_EQ(circle.y1, 0.5);
    EXPECT_DOUBLE_EQ(circle.fillValue, 100);
    const grobject &cross = grc.grobjects[2]; // third cell, first stroke
    EXPECT_EQ(cross.otyp, otype::Line);
    EXPECT_DOUBLE_EQ(cross.x1, 2.2);
    EXPECT_DOUBLE_EQ(cross.y1, 0.2);
}

} // namespace indval

} // namespace indval_test
