// The superposition matrix of taxa, with and without marker beds.
#include "unitarytest.h"

#include <random>

namespace unitarysuperpos_test {

using namespace unitarytest;

namespace {

// Runs the steps up to the horizons, then the fast builder, which finds its levels in r.run and is
// passed only the hard rows and taxon names. Tests read the matrices from r.run, since ASSERT_TRUE
// needs a void function.
void buildFast(UaRun &r)
{
    r.throughHorizons();
    ASSERT_TRUE(r.run.makematrix_A_fast(r.in.hardRows, r.arr->colnames));
}

} // namespace

TEST(UnitarySuperpositions, PairsBySections)
{
    struct Case {
        const char *what;
        std::initializer_list<const char *> rows;
        ConstraintRows hard;
        // BGD[i][j] counts the sections with taxon i below taxon j, or holds -1 both ways once the
        // pair is found together or in both orders. BGDOrig differs only in the contradiction
        // case, where it keeps the counts 1 and 1.
        int bgd12, bgd21, orig12, orig21;
        // Indexed the other way round: revers[1][2] is set when t2 was found below t1. It survives
        // an overlap in another section, as in the first case, but stays clear for a pair under a
        // hard row.
        bool revers12, revers21;
    } cases[] = {
        {"superposed in B, then overlapping in A: no count kept",
         {"B b1 1 0", "B b2 0 1", "A a1 1 1"}, {}, -1, -1, -1, -1, true, false},
        {"found in both orders: a contradiction",
         {"A a1 1 0", "A a2 0 1", "B b1 0 1", "B b2 1 0"}, {}, -1, -1, 1, 1, true, true},
        {"t2 below t1 in two sections",
         {"A a1 1 0", "A a2 0 1", "B b1 1 0 ", "B b2 0 1"}, {}, 0, 2, 0, 2, true, false},
        {"ranges touching at one level",
         {"A a1 1 0 1 0", "A a2 1 1 0 0", "A a3 0 1 0 1"}, {}, -1, -1, -1, -1, false, false},
        {"never in one section", {"A a1 1 0", "B b1 0 1"}, {}, 0, 0, 0, 0, false, false},
        {"hard: t1 above t2 against the data",
         {"A a1 0 1", "A a2 1 0"}, {{"t1", "t2"}}, 0, hardSuperposition, 0, hardSuperposition, false, false},
        {"hard superposition of an unknown taxon",
         {"A a1 0 1", "A a2 1 0"}, {{"t9", "t2"}, {"t1", ""}}, 1, 0, 1, 0, false, true},
    };
    for (const Case &c : cases) {
        UaRun r(table(c.rows));
        // A hard row names the upper taxon first: {t1, t2} puts hardSuperposition in BGD[2][1] and
        // replaces the count 1 of the data in BGD[1][2] by 0. A row with an unknown or empty name
        // changes nothing.
        r.in.hardRows = c.hard;
        buildFast(r);
        const UnitaryRun &u = r.run;
        EXPECT_EQ(u.BGD[1][2], c.bgd12) << c.what;
        EXPECT_EQ(u.BGD[2][1], c.bgd21) << c.what;
        EXPECT_EQ(u.BGDOrig[1][2], c.orig12) << c.what;
        EXPECT_EQ(u.BGDOrig[2][1], c.orig21) << c.what;
        EXPECT_EQ(bool(u.revers[1][2]), c.revers12) << c.what;
        EXPECT_EQ(bool(u.revers[2][1]), c.revers21) << c.what;
    }
}

TEST(UnitarySuperpositions, DiagonalMarksTaxaThatOccur)
{
    UaRun r(table({"A a1 1 0 0", "B b1 0 1 0"}));
    buildFast(r);
    // A taxon that occurs gets the same -1 as a pair found together; t3 is in no level and keeps
    // 0.
    EXPECT_EQ(r.run.BGD[1][1], -1);
    EXPECT_EQ(r.run.BGD[2][2], -1);
    EXPECT_EQ(r.run.BGD[3][3], 0);
}

TEST(UnitarySuperpositions, MarkerBedOrdersTaxaOfDifferentSections)
{
    // Bed between a1/a2 and between b1/b2: t1 (above it in A) lies above
    // t2 (below it in B); t3 and t4 lie on the other sides.
    UaRun r(table({"A a1 1 0 0 0", "A a2 0 0 1 0", "B b1 0 0 0 1", "B b2 0 1 0 0"}));
    // Only the bed links the two sections; without it t1 and t2 never share a section and both
    // their entries would be 0.
    r.in.markerRows = {{"a2", "", "M"}, {"b2", "", "M"}};
    r.throughHorizons();
    ASSERT_TRUE(r.run.makematrix_A(r.in.hardRows, r.arr->colnames));
    EXPECT_EQ(r.run.BGD[2][1], 1); // t2 found below t1 once
    EXPECT_EQ(r.run.BGD[1][2], 0);
    EXPECT_TRUE(r.run.revers[1][2]);
    EXPECT_EQ(r.run.BGD[3][4], 1); // a2 lies below b1 too
    EXPECT_EQ(r.run.BGD[2][3], 0); // b2 and a2 are both just below the bed: no order
    EXPECT_EQ(r.run.BGD[3][2], 0);
    // These two pairs lie across the bed in different sections. The next two are levels on the
    // same side of it, and one section's levels in the reverse order.
    EXPECT_TRUE(r.run.superpos_level(0, 3));
    EXPECT_TRUE(r.run.superpos_level(2, 1));
    EXPECT_FALSE(r.run.superpos_level(1, 3));
    EXPECT_FALSE(r.run.superpos_level(1, 0));
}

// Without marker links both builders see the same evidence, so the
// marker-aware builder must give the fast builder's matrices exactly.
TEST(UnitarySuperpositions, BuildersAgreeWithoutMarkerLinks)
{
    // The fixed seed gives the same 200 tables on every run.
    std::mt19937 random(68);
    for (int trial = 0; trial < 200; ++trial) {
        const int taxa = 2 + random() % 6, sections = 1 + random() % 4;
        auto a = std::make_unique<Tmyarray>();
        int rows = 0;
        std::vector<int> sizes;
        for (int s = 0; s < sections; ++s)
            rows += sizes.emplace_back(1 + random() % 5);
        a->numrows = rows;
        a->numcolumns = taxa;
        a->numgroups = 1;
        a->numgroups1 = sections;
        // Rows and columns count from 1 here and in group1nums, but the name lists count from 0:
        // row r is named by rownames[r - 1].
        a->arr = TarrayDD(rows + 1, taxa + 1, 0);
        a->group1nums.assign(rows + 1, 0);
        for (int t = 1; t <= taxa; ++t)
            a->colnames << QStringLiteral("t%1").arg(t);
        for (int s = 0, r = 1; s < sections; ++s) {
            a->group1names << QStringLiteral("S%1").arg(s);
            for (int k = 0; k < sizes[s]; ++k, ++r) {
                a->group1nums[r] = s + 1;
                a->rownames << QStringLiteral("r%1").arg(r);
                for (int t = 1; t <= taxa; ++t)
                    a->arr[r][t] = random() % 3 == 0;
            }
        }
        UaRun r(std::move(a));
        // Every fourth trial adds a hard row; t1 and t2 exist because each table has at least two
        // taxa.
        if (trial % 4 == 0)
            r.in.hardRows = {{"t1", "t2"}};
        buildFast(r);
        // Copies are needed because makematrix_A writes its result into the same members of r.run.
        const TarrayII bgd = r.run.BGD, orig = r.run.BGDOrig;
        const TarrayBB revers = r.run.revers;
        // The list is present but empty, so the marker-aware builder has no link to follow.
        r.run.markerlinklist.emplace();
        ASSERT_TRUE(r.run.makematrix_A(r.in.hardRows, r.arr->colnames));
        ASSERT_EQ(r.run.BGD, bgd) << trial;
        ASSERT_EQ(r.run.BGDOrig, orig) << trial;
        ASSERT_EQ(r.run.revers, revers) << trial;
    }
}

} // namespace unitarysuperpos_test
