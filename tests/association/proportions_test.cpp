// Single and multiple proportions and the ratio of counts. Exact limits from
// R 4 binom.test(k, n)$conf.int; the normal interval and z by hand.
#include "association/countratio.h"
#include "association/proportions.h"
#include "numlib/random.h"

#include <cmath>
#include <gtest/gtest.h>

namespace proportions_test {

namespace {

// Builds the one-based table that multipleproportions reads: column 1 holds the percentage and
// column 2 the sample size. Row 0 and column 0 stay unused, hence the extra row and the width of
// 3, so input pair i - 1 goes to row i.
Tmyarray percentagesandsizes(const std::vector<std::pair<double, double>> &rows)
{
    Tmyarray arr;
    arr.numrows = int(rows.size());
    arr.numcolumns = 2;
    arr.arr = TarrayDD(arr.numrows + 1, 3);
    for (int i = 1; i <= arr.numrows; ++i) {
        arr.arr[i][1] = rows[size_t(i - 1)].first;
        arr.arr[i][2] = rows[size_t(i - 1)].second;
    }
    return arr;
}

} // namespace

// The two normal results use different standard errors. The interval takes the observed
// proportion, 0.3 -+ 1.96 * sqrt(0.3 * 0.7 / 20) = 0.3 -+ 0.2008, while z takes the hypothetical
// one. The text is compared whole, so a change of markup or of the number of digits fails here
// too.
TEST(SingleProportion, AgainstR)
{
    // 0.3 of 20: k = 6; z = (0.3 - 0.5) / sqrt(0.25 / 20).
    EXPECT_EQ(singleproportiontext("0.3", "20", "0.5"),
              QStringLiteral("<b>Observed proportion:</b><ind x=\"170\">0.3<br><b><i>N</i> </b>:<ind x=\"170\">20<br>"
                             "<b>95% conf. interval (exact):</b><ind x=\"170\">(0.1189 0.5428)<br>"
                             "<b>95% conf. interval (normal):</b><ind x=\"170\">(0.09916 0.5008)<br><br>"
                             "<b>Hypothetical proportion:</b><ind x=\"170\">0.5<br><br>"
                             "<b><i>Z</i> </b>:<ind x=\"170\">-1.7889<br><b><i>p</i> (same)</b>:<ind x=\"170\">0.073638<br><br>"));
    // 0.5 of 5 rounds to k = 2, of 7 to k = 4 (halves to even).
    EXPECT_TRUE(singleproportiontext("0.5", "5", "0.5").contains(QStringLiteral("(0.05274 0.8534)")));
    EXPECT_TRUE(singleproportiontext("0.5", "7", "0.5").contains(QStringLiteral("(0.1841 0.901)")));
    // Z comes from the proportion as entered, not from the rounded count: 0.5 - 0.5 gives 0,
    // whereas k / N = 4 / 7 would give about 0.38.
    EXPECT_TRUE(singleproportiontext("0.5", "7", "0.5").contains(QStringLiteral("<i>Z</i> </b>:<ind x=\"170\">0<br>")));
    // The ends: p = 0 gives the lower limit 0 and the normal interval (0 0),
    // p = 1 the upper limit 1; the normal interval is not clipped.
    EXPECT_TRUE(singleproportiontext("0", "2", "0.5").contains(QStringLiteral("(exact):</b><ind x=\"170\">(0 0.8419)<br>")));
    // At p = 0 the standard error sqrt(p (1 - p) / N) is 0, so the normal interval shrinks to a
    // point, while the exact upper limit above is 1 - 0.025^(1/2) = 0.8419.
    EXPECT_TRUE(singleproportiontext("0", "2", "0.5").contains(QStringLiteral("(normal):</b><ind x=\"170\">(0 0)<br>")));
    // With k = N = 10 the exact lower limit is 0.025^(1/10) = 0.6915.
    EXPECT_TRUE(singleproportiontext("1", "10", "0.5").contains(QStringLiteral("(exact):</b><ind x=\"170\">(0.6915 1)<br>")));
    // 0.1 -+ 1.96 * sqrt(0.1 * 0.9 / 5) = 0.1 -+ 0.263, which goes below 0.
    EXPECT_TRUE(singleproportiontext("0.1", "5", "0.5").contains(QStringLiteral("(normal):</b><ind x=\"170\">(-0.163 0.363)<br>")));
}

// Only the first invalid entry is reported, in the order observed, hypothetical, N. The observed
// proportion may be 0 or 1, but the hypothetical one must lie strictly between them, as it gives
// the standard error that z is divided by. N must be written as a whole number, so "5.0" is
// refused.
TEST(SingleProportion, InvalidEntriesInOrder)
{
    struct Case {
        const char *observed, *size, *hypothetical, *message;
    };
    for (const Case &c : {Case{"0", "0", "0.5", "Invalid value for sample size N<br>"},
                          Case{"x", "x", "x", "Invalid value for observed proportion<br>"},
                          Case{"0.5", "x", "x", "Invalid value for hypothetical proportion<br>"},
                          Case{"0.5", "5.0", "0.5", "Invalid value for sample size N<br>"},
                          Case{"1.2", "1", "0", "Invalid value for observed proportion<br>"},
                          Case{"0.5", "1", "0", "Invalid value for hypothetical proportion<br>"},
                          Case{"0.5", "10", "1", "Invalid value for hypothetical proportion<br>"},
                          Case{"0.5", "1", "0.5", "Invalid value for sample size N<br>"}})
        EXPECT_EQ(singleproportiontext(c.observed, c.size, c.hypothetical), QLatin1String(c.message)) << c.observed;
    // 2 is the smallest sample size accepted; the last case above refuses 1.
    EXPECT_TRUE(singleproportiontext("0.5", "2", "0.5").startsWith(QStringLiteral("<b>Observed proportion:</b>")));
}

TEST(MultipleProportions, ExactIntervalsPerRow)
{
    // An empty return means success, any other text is the refusal. The rows come back one-based
    // like the table, so eight inputs give nine elements.
    std::vector<ProportionRow> rows;
    ASSERT_TRUE(multipleproportions(percentagesandsizes({{30, 20}, {50, 5}, {50, 7}, {0, 10}, {100, 8}, {25, 10.9},
                                                         {40, missingcode}, {missingcode, 12}}),
                                    rows)
                    .isEmpty());
    ASSERT_EQ(rows.size(), 9u);
    struct Limits {
        double lower, upper;
    };
    // Percentages go in, but the limits come out as fractions. The last pair belongs to 25 % of
    // 10.9: N becomes 10, and k = 2.5 rounds to the even 2.
    const Limits expected[] = {{0.118931590405728, 0.542789182276289}, {0.0527449505263169, 0.8533672003653268},
                               {0.184051567640083, 0.901011721557492}, {0, 0.308497107818761},
                               {0.630583352447181, 1},                 {0.0252107263268334, 0.5560954623076414}};
    for (int i = 1; i <= 6; ++i) {
        EXPECT_NEAR(rows[size_t(i)].lower, expected[i - 1].lower, 1e-9) << "row " << i;
        EXPECT_NEAR(rows[size_t(i)].upper, expected[i - 1].upper, 1e-9) << "row " << i;
    }
    EXPECT_EQ(rows[6].n, 10); // 10.9 is truncated
    // A row with one missing cell does not refuse the table: it keeps its place and the value it
    // has, and its limits are missing. N is an integer and so has its own missing code.
    EXPECT_EQ(rows[7].percent, 40);
    EXPECT_EQ(rows[7].n, missingint);
    EXPECT_EQ(rows[7].lower, missingcode);
    EXPECT_EQ(rows[8].percent, missingcode);
    EXPECT_EQ(rows[8].n, 12);
    EXPECT_EQ(rows[8].upper, missingcode);

    Tmyarray three = percentagesandsizes({{30, 20}});
    // Only the declared column count changes; the array is still as wide as before, so the refusal
    // has to come from the count.
    three.numcolumns = 3;
    EXPECT_EQ(multipleproportions(three, rows), QStringLiteral("Two columns (proportions and N) must be selected"));
    // One bad row refuses the whole table, even after a valid one.
    EXPECT_EQ(multipleproportions(percentagesandsizes({{30, 20}, {101, 5}}), rows),
              QStringLiteral("Illegal proportion (percentage) value"));
    // 1.5 is itself above 1; it is refused because the bound applies to the truncated size, 1.
    EXPECT_EQ(multipleproportions(percentagesandsizes({{30, 1.5}}), rows),
              QStringLiteral("Illegal value for sample size N (must be >1)"));
}

TEST(CountRatio, RepeatsAfterSeedingAndHoldsTheRatio)
{
    // The intervals depend on random draws from a state that outlives the call. Each run therefore
    // resets both the seed and the gauss cache; without that the second run would go on from where
    // the first ended and the exact comparisons below would fail.
    const auto first = [](int64_t a, int64_t b, int64_t c) {
        setrandomseed(-2);
        resetgausscache(0);
        return countratio(a, b, c);
    };
    const CountRatio r = first(50, 50, 50), again = first(50, 50, 50);
    // The ratio is (a + c) / (b + c), here 100 / 100, and N is a + b + c.
    EXPECT_EQ(r.r, 1);
    EXPECT_EQ(r.N, 150);
    EXPECT_EQ(r.parametriclower, again.parametriclower);
    EXPECT_EQ(r.percentileupper, again.percentileupper);
    // a = b: every interval holds 1.
    for (const auto &[lower, upper] : {std::pair{r.parametriclower, r.parametricupper}, std::pair{r.simplelower, r.simpleupper},
                                       std::pair{r.percentilelower, r.percentileupper}}) {
        EXPECT_LT(lower, 1);
        EXPECT_GT(upper, 1);
    }
    // c = 0: every bootstrap draw has c* = 0, so is a* / (N - a*) for a whole a*.
    const CountRatio noc = first(30, 70, 0);
    EXPECT_NEAR(noc.r, 30.0 / 70, 1e-15);
    for (double q : {noc.percentilelower, noc.percentileupper}) {
        // Solves q = a* / (N - a*) for a* with N = 100: q = 30 / 70 gives back 30. A limit
        // interpolated between two draws would in general not give a whole number.
        const double as = q * 100 / (1 + q);
        EXPECT_NEAR(as, std::nearbyint(as), 1e-9) << q;
    }
    // a = 0 is accepted.
    const CountRatio noa = first(0, 10, 5);
    // (0 + 5) / (10 + 5): the shared count c keeps the ratio above 0.
    EXPECT_NEAR(noa.r, 1.0 / 3, 1e-15);
    EXPECT_FALSE(noa.bootstrapabandoned);
}

// The entries are checked in the order a, b, c, each as a whole number not below 0, so "5.0" and
// an empty text are refused. The sum b + c is the ratio's denominator and is checked once each
// count is valid by itself.
TEST(CountRatio, InvalidCounts)
{
    struct Case {
        const char *a, *b, *c, *message;
    };
    for (const Case &c : {Case{"5.0", "1", "1", "Invalid value for a<br>"}, Case{"-1", "1", "1", "Invalid value for a<br>"},
                          Case{"5", "x", "1", "Invalid value for b<br>"}, Case{"5", "1", "", "Invalid value for c<br>"},
                          Case{"5", "3", "-1", "Invalid value for c<br>"}, Case{"5", "0", "0", "b+c must be > 0<br>"}})
        EXPECT_EQ(countratiotext(c.a, c.b, c.c), QLatin1String(c.message)) << c.a << " " << c.b << " " << c.c;
    // Only the text before the first interval is compared, since the limits after it depend on the
    // random state, which is not reset here.
    EXPECT_TRUE(countratiotext("50", "50", "50").startsWith(
        QStringLiteral("<b><i>r</i> :</b><ind x=\"40\">1<ind x=\"150\"><b><i>N</i> :</b><ind x=\"190\">150<br><br>"
                       "<b>95% CI, parametric:</b><ind x=\"200\">")));
}

} // namespace proportions_test
