// Sequence distances on short aligned sequences.
#include "distfixtures.h"
#include "numlib/distsequence.h"
#include "testsupport.h"

#include <cmath>

namespace distsequence_test {

namespace {

QStringList messages() { return testsupport::modal().messages(); }

// ACGTACGTAC, ACGTGCGTAT (two transitions), ACCTAAGTAC (two
// transversions) and AC-TACGTCC (a gap and one transversion), with
// A = 1, T = 2, C = 3, G = 4.
TarrayDD sequences()
{
    return rowsof({{1, 3, 4, 2, 1, 3, 4, 2, 1, 3},
                   {1, 3, 4, 2, 4, 3, 4, 2, 1, 2},
                   {1, 3, 3, 2, 1, 1, 4, 2, 1, 3},
                   {1, 3, NA, 2, 1, 3, 4, 2, 3, 3}});
}

// Expects a failure with the given message, and none when silent.
void expectfailure(Builder builder, const TarrayDD &x, const QString &message)
{
    TarrayDD d;
    int err = 0;
    testsupport::modal().clear();
    builder(x, d, x.rows() - 1, x.cols() - 1, err, false);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{message});
    err = 0;
    builder(x, d, x.rows() - 1, x.cols() - 1, err, true);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages().size(), 1);
}

} // namespace

// Reference values: a python script of the published formulas (p-distance,
// Jukes and Cantor 1969, Kimura 1980, Tajima and Nei 1984, Tamura 1992 with
// the GC content pooled over the pair) on the sites both sequences know.
TEST(SequenceDistances, MatchReferences)
{
    const TarrayDD x = sequences();
    expectmatrix(builtwith(disthamming, x), {{0.0, 0.2, 0.2, 1.0 / 9},
                                         {0.2, 0.0, 0.4, 1.0 / 3},
                                         {0.2, 0.4, 0.0, 2.0 / 9},
                                         {1.0 / 9, 1.0 / 3, 2.0 / 9, 0.0}});
    expectmatrix(builtwith(distjukescantor, x), {{0.0, 0.2326161962278796, 0.2326161962278796, 0.12025698755638453},
                                             {0.2326161962278796, 0.0, 0.5716050390351726, 0.4408399986765892},
                                             {0.2326161962278796, 0.5716050390351726, 0.0, 0.2635484151284164},
                                             {0.12025698755638453, 0.4408399986765892, 0.2635484151284164, 0.0}});
    expectmatrix(builtwith(distkimura, x), {{0.0, 0.25541281188299536, 0.23927818159860254, 0.12172012489841827},
                                        {0.25541281188299536, 0.0, 0.5858517718785752, 0.46829371517839086},
                                        {0.23927818159860254, 0.5858517718785752, 0.0, 0.27260388036598276},
                                        {0.12172012489841827, 0.46829371517839086, 0.27260388036598276, 0.0}});
    expectmatrix(builtwith(disttajimanei, x), {{0.0, 0.25541281188299536, 0.25726578233369274, 0.12705409523229644},
                                           {0.25541281188299536, 0.0, 0.6464166478664407, 0.5168908205156105},
                                           {0.25726578233369274, 0.6464166478664407, 0.0, 0.3011166379574197},
                                           {0.12705409523229644, 0.5168908205156105, 0.3011166379574197, 0.0}});
    expectmatrix(builtwith(disttamura, x), {{0.0, 0.25541281188299536, 0.23943952790144646, 0.12172012489841827},
                                        {0.25541281188299536, 0.0, 0.5875728061533083, 0.46829371517839086},
                                        {0.23943952790144646, 0.5875728061533083, 0.0, 0.27286671310777383},
                                        {0.12172012489841827, 0.46829371517839086, 0.27286671310777383, 0.0}});
    EXPECT_TRUE(messages().isEmpty());
}

// Hand computations.
TEST(SequenceDistances, SmallCases)
{
    EXPECT_EQ(builtwith(disthamming, rowsof({{1, 2, 3, 4}, {1, 2, 3, 3}}))[1][2], 0.25);
    EXPECT_NEAR(builtwith(disthamming, rowsof({{1, 2, NA, 4}, {1, 2, 3, 3}}))[1][2], 1.0 / 3, 1e-15);
    // p = 0.25: -0.75 ln(2/3).
    EXPECT_NEAR(builtwith(distjukescantor, rowsof({{1, 2, 3, 4}, {1, 2, 3, 3}}))[1][2], -0.75 * std::log(2.0 / 3), 1e-15);
    // One A<->G transition in four sites: P = 0.25, Q = 0: -ln(0.5)/2.
    EXPECT_NEAR(builtwith(distkimura, rowsof({{1, 2, 3, 4}, {4, 2, 3, 4}}))[1][2], -0.5 * std::log(0.5), 1e-15);
    EXPECT_TRUE(messages().isEmpty());
}

// A site holding a code outside 1 to 4 counts, but never as a change,
// whichever row holds it: (1, 5) and (1, 2) are 0 apart both ways, by hand
// (P = Q = 0).
TEST(SequenceDistances, KimuraWithOtherCodesIsSymmetric)
{
    const TarrayDD d = builtwith(distkimura, rowsof({{1, 5}, {1, 2}}));
    EXPECT_EQ(d[1][2], 0);
    EXPECT_EQ(d[2][1], 0);
}

TEST(SequenceDistances, FailuresAndTheSilentFlag)
{
    expectfailure(disthamming, rowsof({{1, NA}, {NA, 2}}), "Matrix contains pairs of rows with no common known values");
    expectfailure(distjukescantor, rowsof({{1, 2, 3, 4}, {2, 1, 4, 4}}), "Undefined Jukes-Cantor distance (p>0.75)");
    expectfailure(distkimura, rowsof({{NA, NA}, {1, 2}}), "Matrix contains pairs of rows with no common known values");
    expectfailure(disttajimanei, rowsof({{1, 2, 3, 5}, {1, 2, 3, 4}}), "Matrix contains unknown sequence codes");
    // G never occurs in either sequence.
    expectfailure(disttajimanei, rowsof({{1, 2, 3, 1}, {1, 2, 3, 3}}), "Matrix contains row with missing nucleotides");
    expectfailure(disttamura, rowsof({{1, 2, 3, 5}, {1, 2, 3, 4}}), "Matrix contains unknown sequence codes");
    // Only A and T, or only C and G: no GC variance.
    expectfailure(disttamura, rowsof({{1, 2, 1}, {2, 2, 1}}), "No C or G in data - Tamura can not be computed");
    expectfailure(disttamura, rowsof({{3, 4, 3}, {4, 4, 3}}), "No C or G in data - Tamura can not be computed");
    // Saturated pairs have no distance: ape's dist.dna gives Inf (K80) and
    // NaN (T92) for ATCG against GCCG (P = 0.5), Inf for both for ACGT
    // against CAGT (Q = 0.5). They got 1, less than pairs that differ less.
    // ATCGAC against GCGCAC has P = Q = 1/3, so 1 - 2P - Q = 0 by hand,
    // though 6e-17 in doubles (ape's K80 gives 19 from it, its T92 NaN).
    for (const TarrayDD &saturated : {rowsof({{1, 2, 3, 4}, {4, 3, 3, 4}}), rowsof({{1, 3, 4, 2}, {3, 1, 4, 2}}),
                                      rowsof({{1, 2, 3, 4, 1, 3}, {4, 3, 4, 3, 1, 3}})}) {
        expectfailure(distkimura, saturated, "Undefined Kimura distance (1-2P-Q<=0 or 1-2Q<=0)");
        expectfailure(disttamura, saturated, "Undefined Tamura distance (1-P/C-Q<=0 or 1-2Q<=0)");
    }
}

TEST(SequenceDistances, TwinsNegate)
{
    TarrayDD s;
    int err = 0;
    simhamming(rowsof({{1, 2, 3, 4}, {1, 2, 3, 3}}), s, 2, 4, err, false);
    EXPECT_EQ(s[1][2], -0.25);
    EXPECT_EQ(s[1][1], 0);
}

// Spread over the cores, the failure reported is still the one that a
// row-by-row loop meets first: pair (2, 250) before row 5's diagonal.
TEST(SequenceDistances, FirstFailureInRowOrderOnLargeMatrix)
{
    const int n = 300, m = 100;
    TarrayDD x(n + 1, m + 1);
    for (int i = 1; i <= n; ++i)
        for (int k = 1; k <= m; ++k)
            x[i][k] = 1 + k % 4;
    for (int k = 1; k <= m; ++k) {
        x[2][k] = 1 + (k + 1) % 4; // differs from every row at every site
        x[5][k] = NA;
    }
    TarrayDD d;
    int err = 0;
    distjukescantor(x, d, n, m, err, false);
    EXPECT_EQ(err, 1);
    EXPECT_EQ(messages(), QStringList{"Undefined Jukes-Cantor distance (p>0.75)"});
}

} // namespace distsequence_test
