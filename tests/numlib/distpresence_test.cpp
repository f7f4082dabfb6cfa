// Presence-absence builders against independent values.
#include "distfixtures.h"
#include "numlib/distpresence.h"
#include "numlib/random.h"
#include "testsupport.h"

namespace distpresence_test {

namespace {

// Abundances: only whether a cell is above 0 counts.
TarrayDD counts() { return rowsof({{1, 0, 3, 5, 2}, {0, 2, 4, 1, 0}, {6, 1, 0, 2, 3}, {2, 2, 2, 2, 2}}); }

} // namespace

// Jaccard and Dice: scipy.spatial.distance.pdist on the presence matrix.
// Kulczynski, Ochiai and Simpson: a numpy script of the textbook formulas
// on the counts a, b, c of each pair.
TEST(PresenceDistances, MatchReferences)
{
    const TarrayDD x = counts();
    expectmatrix(builtwith(distjaccard, x), {{0, 0.6, 0.4, 0.2}, {0.6, 0, 0.6, 0.4}, {0.4, 0.6, 0, 0.2}, {0.2, 0.4, 0.2, 0}});
    expectmatrix(builtwith(distdice, x), {{0.0, 0.42857142857142855, 0.25, 0.1111111111111111},
                                      {0.42857142857142855, 0.0, 0.42857142857142855, 0.25},
                                      {0.25, 0.42857142857142855, 0.0, 0.1111111111111111},
                                      {0.1111111111111111, 0.25, 0.1111111111111111, 0.0}});
    expectmatrix(builtwith(distkulczynski, x), {{0.0, 0.41666666666666674, 0.25, 0.1},
                                            {0.41666666666666674, 0.0, 0.41666666666666674, 0.2},
                                            {0.25, 0.41666666666666674, 0.0, 0.1},
                                            {0.1, 0.2, 0.1, 0.0}});
    expectmatrix(builtwith(distochiai, x), {{0.0, 0.42264973081037416, 0.25, 0.10557280900008414},
                                        {0.42264973081037416, 0.0, 0.42264973081037416, 0.2254033307585166},
                                        {0.25, 0.42264973081037416, 0.0, 0.10557280900008414},
                                        {0.10557280900008414, 0.2254033307585166, 0.10557280900008414, 0.0}});
    expectmatrix(builtwith(distsimpson, x), {{0.0, 1.0 / 3, 0.25, 0}, {1.0 / 3, 0, 1.0 / 3, 0}, {0.25, 1.0 / 3, 0, 0}, {0, 0, 0, 0}});
}

// Hand counts: (1,1,1,0) and (0,1,1,1) share a = 2 with b = c = 1.
TEST(PresenceDistances, HandCountedPairs)
{
    const TarrayDD x = rowsof({{1, 1, 1, 0}, {0, 1, 1, 1}});
    EXPECT_NEAR(builtwith(distdice, x)[1][2], 1 - 4.0 / 6, 1e-15);
    EXPECT_NEAR(builtwith(distjaccard, x)[1][2], 0.5, 1e-15);
    EXPECT_NEAR(builtwith(distkulczynski, x)[1][2], 1 - 2.0 / 3, 1e-15);
    EXPECT_NEAR(builtwith(distochiai, x)[1][2], 1 - 2.0 / 3, 1e-15);
    EXPECT_NEAR(builtwith(distsimpson, x)[1][2], 1 - 2.0 / 3, 1e-15);

    // (5, 0, 0) is nested in (1, 1, 0): Simpson 0, Jaccard 1/2.
    const TarrayDD nested = rowsof({{5, 0, 0}, {1, 1, 0}});
    EXPECT_EQ(builtwith(distsimpson, nested)[1][2], 0);
    EXPECT_EQ(builtwith(distjaccard, nested)[1][2], 0.5);

    // An unknown value leaves its column out of that pair only: (1, 0, ?, 1)
    // and (1, 1, 1, 0) share a = 1 with b = 1, c = 1 over the first, second
    // and fourth columns.
    const TarrayDD mixed = rowsof({{1, 0, NA, 1}, {1, 1, 1, 0}, {0, 0, 1, 0}});
    const TarrayDD j = builtwith(distjaccard, mixed);
    EXPECT_NEAR(j[1][2], 1 - 1.0 / 3, 1e-15);
    EXPECT_EQ(j[1][3], 1); // nothing shared once the third column is left out
    EXPECT_NEAR(j[2][3], 1 - 1.0 / 3, 1e-15);
}

// Two rows without presences: every index gives 1, also on the diagonal.
TEST(PresenceDistances, RowsWithoutPresencesAreAtOne)
{
    const TarrayDD x = rowsof({{0, 0, 0}, {0, 0, NA}});
    for (Builder b : {distdice, distjaccard, distkulczynski, distochiai, distsimpson}) {
        const TarrayDD d = builtwith(b, x);
        expectmatrix(d, {{1, 1}, {1, 1}});
        // Rows without any column: nothing present either.
        expectmatrix(builtwith(b, TarrayDD(3, 1)), {{1, 1}, {1, 1}});
    }
}

// Rows longer than one 64-column word of the bit sets.
TEST(PresenceDistances, WideRows)
{
    TarrayDD x(3, 151);
    for (int k = 1; k <= 150; ++k) {
        x[1][k] = k % 2;      // 75 presences
        x[2][k] = k % 3 == 0; // 50 presences, 25 of them shared with row 1
    }
    EXPECT_NEAR(builtwith(distjaccard, x)[1][2], 1 - 25.0 / 100, 1e-15);
    EXPECT_NEAR(builtwith(distsimpson, x)[2][1], 1 - 25.0 / 50, 1e-15);
}

TEST(PresenceDistances, TwinsAreOneMinusDistance)
{
    TarrayDD s;
    int err = 0;
    // Presences {1, 2, 3} and {2, 3, 4}: Jaccard index 2/4.
    simjaccard(rowsof({{1, 1, 1, 0}, {0, 1, 1, 1}}), s, 2, 4, err, false);
    EXPECT_EQ(s[1][2], 0.5);
    EXPECT_EQ(s[1][1], 1);
}

// Reference: an independent python script of the shared generator (seed -2)
// and of the Raup-Crick trials, run on the same matrix.
TEST(RaupCrick, ReproducibleFromSeedAndSymmetric)
{
    const TarrayDD x = rowsof({{1, 0, 1, 1, 0, 0}, {1, 1, 0, 1, 0, 1}, {0, 0, 1, 0, 1, 0}, {1, 1, 1, 1, 1, 0},
                               {0, 1, 0, 0, 0, 1}});
    setrandomseed(-2);
    const TarrayDD d = builtwith(distraupcrick, x);
    expectmatrix(d, {{0.0, 0.5225, 0.512, 0.2635, 0.9055},
                     {0.5225, 0.0, 0.963, 0.679, 0.2085},
                     {0.512, 0.963, 0.0, 0.3405, 0.8065},
                     {0.2635, 0.679, 0.3405, 0.0, 0.8535},
                     {0.9055, 0.2085, 0.8065, 0.8535, 0.0}});
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j)
            EXPECT_EQ(d[i][j], d[j][i]);
    // The generator went on exactly as far as the script's.
    EXPECT_DOUBLE_EQ(randomuniform(), 0.30518982713352416);

    setrandomseed(-2);
    EXPECT_EQ(builtwith(distraupcrick, x), d);
    setrandomseed(-2);
    TarrayDD s;
    int err = 0;
    simraupcrick(x, s, 5, 6, err, false);
    EXPECT_NEAR(s[1][2], 1 - 0.5225, 1e-15);
}

TEST(RaupCrick, EdgeCases)
{
    // Two rows without presences: every trial shares 0 = observed, p = 0.5.
    EXPECT_EQ(builtwith(distraupcrick, rowsof({{0, 0}, {0, 0}}))[1][2], 0.5);
    // A single occupied column is shared in every trial: p = 0.5 again.
    EXPECT_EQ(builtwith(distraupcrick, rowsof({{0, 1, 0}, {0, 1, 0}}))[1][2], 0.5);
    // One shared presence among 100 equally occupied columns: a random
    // placement shares it with probability 1/100, so d is about 0.005.
    TarrayDD x(101, 101);
    for (int i = 1; i <= 100; ++i)
        x[i][i] = 1;
    x[2][1] = 1;
    x[2][2] = 0;
    const TarrayDD d = builtwith(distraupcrick, x);
    EXPECT_NEAR(d[2][1], 0.005, 0.004);
}

} // namespace distpresence_test
