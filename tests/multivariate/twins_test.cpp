// A table and its twins (the same table as texts beside 3.3e9, -7.3e8 and
// 1e13, scaled by 0.3048, and steps no power of ten holds written to 17
// digits: tiedtenths::alltwins) give the same ranks of distances and the
// same p in one-way ANOSIM and PERMANOVA, over seeded random designs of
// small whole numbers, rich in ties. The twins differ in their readings
// only: every value is held to far less than the data's step.
#include "../numlib/tiedtenths.h"
#include "grouptable.h"
#include "multivariate/anosim.h"
#include "multivariate/permanova.h"
#include "numlib/random.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace twins_test {

namespace {

// The doubled mid-ranks of the squared distances between rows of whole
// numbers (two columns), by counting, in the order of a ranked triangle.
std::vector<int32_t> countedranks(const std::vector<long long> &units, int n)
{
    std::vector<long long> squared;
    for (int i = 1; i < n; ++i)
        for (int j = 0; j < i; ++j) {
            const long long dx = units[size_t(2 * i)] - units[size_t(2 * j)],
                            dy = units[size_t(2 * i + 1)] - units[size_t(2 * j + 1)];
            squared.push_back(dx * dx + dy * dy);
        }
    std::vector<int32_t> doubled;
    for (const long long d : squared) {
        int32_t below = 0, equal = 0;
        for (const long long e : squared) {
            below += e < d;
            equal += e == d;
        }
        doubled.push_back(2 * below + equal + 1);
    }
    return doubled;
}

} // namespace

// Ten rows of two columns in two groups of five, Euclidean distances: the
// doubled ranks, those of the whole numbers' squared distances by counting,
// and ANOSIM's and PERMANOVA's p (999 rounds of one seed).
TEST(Twins, AnosimAndPermanova)
{
    std::mt19937 draw(147);
    const std::vector<int> groups = {1, 2, 1, 2, 1, 2, 1, 2, 1, 2};
    std::vector<long long> units;
    for (int design = 0; design < 6; ++design)
        for (const std::vector<tiedtenths::Twin> &twins : tiedtenths::alltwins(draw, 20, 6, units)) {
            const std::vector<int32_t> ranks = countedranks(units, 10);
            std::vector<double> ps;
            for (const tiedtenths::Twin &twin : twins) {
                SCOPED_TRACE(testing::Message() << "design " << design << ", " << twin.name);
                std::vector<std::vector<double>> rows;
                for (size_t i = 0; i < 10; ++i)
                    rows.push_back({twin.values[2 * i], twin.values[2 * i + 1]});
                OnewayAnosimInput anosim;
                anosim.d = distancerows(rows);
                anosim.groups = groups;
                anosim.ng = 2;
                anosim.permutations = 999;
                RankedTriangle t;
                ASSERT_TRUE(rankeddistances(anosim.d, t));
                PermanovaInput permanova;
                permanova.d = anosim.d;
                permanova.groups = groups;
                permanova.ng = 2;
                permanova.permutations = 999;
                setrandomseed(-2);
                const double anosimp = onewayanosim(anosim).p;
                setrandomseed(-2);
                const double permanovap = onewaypermanova(permanova).p;
                if (ps.empty())
                    ps = {anosimp, permanovap};
                EXPECT_EQ(t.doubled, ranks);
                EXPECT_EQ(anosimp, ps[0]);
                EXPECT_EQ(permanovap, ps[1]);
            }
        }
}

} // namespace twins_test
