// The paired tests. Expected numbers from scipy 1.10 (ttest_rel, t.ppf,
// binomtest, wilcoxon) and from enumerations of the sign patterns in Python.
#include "../numlib/rankdesigns.h"
#include "../numlib/tiedtenths.h"
#include "markuprows.h"
#include "numlib/random.h"
#include "testsupport.h"
#include "univariate/pairedtests.h"

#include <cmath>
#include <gtest/gtest.h>
#include <utility>

namespace pairedtests_test {

using markuprows::interval;
using markuprows::value;

namespace {

TarrayD vec(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

void expectShown(double shown, double expected)
{
    EXPECT_NEAR(shown, expected, 0.51 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - 4)) << "expected " << expected;
}

PairedSamples fixture()
{
    // Differences 2, -1, 0, 5, -2, 4, 1, 6, -2, 5, 7, 1.
    return {QStringLiteral("x"), QStringLiteral("y"), vec({12, 15, 11, 19, 13, 16, 14, 17, 10, 18, 21, 9}),
            vec({10, 16, 11, 14, 15, 12, 13, 11, 12, 13, 14, 8})};
}

// n pairs whose differences are all non-zero (tenths less 2.45: of 2.4
// less 2.4, a difference of 4e-16 is rounding, not a difference).
PairedSamples pairs(int n)
{
    PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
    for (int k = 1; k <= n; ++k) {
        s.x1.push_back(k);
        s.x2.push_back(k + std::fmod(k * 3.7, 5.0) - 2.45);
    }
    return s;
}

// The fixture's readings (whole numbers of tenths) put by a placement.
PairedSamples placedfixture(const tiedtenths::Placement &c)
{
    const PairedSamples whole = fixture();
    PairedSamples s = whole;
    for (size_t i = 1; i < s.x1.size(); ++i) {
        s.x1[i] = c(whole.x1[i] / 10);
        s.x2[i] = c(whole.x2[i] / 10);
    }
    return s;
}

// The Wilcoxon test of the pairs' non-zero differences, within the rounding
// they carry, as the window runs it.
QString wilcoxonof(const PairedSamples &s)
{
    TarrayD rounding;
    const TarrayD d = s.nonzerodifferences(&rounding);
    return wilcoxontest(d, rounding);
}

} // namespace

// The difference, its interval and t in one direction, column 1 minus
// column 2, whichever column comes first: R 4.2.2 t.test(x, y, paired = TRUE)
// and t.test(y, x, paired = TRUE) give 2.1667 (0.16050 4.1728), t 2.3771 and
// -2.1667 (-4.1728 -0.16050), t -2.3771, both p 0.036691.
TEST(PairedT, AgainstScipyAndRInBothDirections)
{
    const PairedSamples xy = fixture();
    const PairedSamples yx{xy.name2, xy.name1, xy.x2, xy.x1};
    for (const auto &[s, sign] : {std::pair{xy, 1.0}, std::pair{yx, -1.0}}) {
        const QString t = pairedttest(s);
        EXPECT_EQ(value(t, "N:"), 12);
        expectShown(value(t, "Mean difference:"), sign * 2.1666666666666665);
        const auto [lo, hi] = interval(t, "Mean difference:", 3);
        expectShown(sign > 0 ? lo : -hi, 0.1604978739529912);
        expectShown(sign > 0 ? hi : -lo, 4.172835459380342);
        expectShown(value(t, "t :"), sign * 2.3770687678423763);
        expectShown(value(t, "t :", 3), 0.036690703913868986);
        // 200 of the 4096 sign patterns, the zero difference among them.
        expectShown(value(t, "Exact:", 2), 0.048828125);
    }
}

// Pairs near 1,000,000: the two means and the two medians read apart (with 5
// digits all read "1E06"): 1e6 plus 175/12, 149/12 and 14.5, 12.5 by hand, to
// a thousandth of the smaller standard deviation (2.23, numpy).
TEST(PairedT, MeansFarFromZeroReadApart)
{
    PairedSamples s = fixture();
    for (TarrayD *x : {&s.x1, &s.x2})
        for (std::size_t i = 1; i < x->size(); ++i)
            (*x)[i] += 1e6;
    const QString t = pairedttest(s);
    EXPECT_NEAR(value(t, "Mean:") - 1e6, 175.0 / 12, 5e-4 * 2.23);
    EXPECT_NEAR(value(t, "Mean:", 3) - 1e6, 149.0 / 12, 5e-4 * 2.23);
    EXPECT_NEAR(value(t, "Median:") - 1e6, 14.5, 5e-4 * 2.23);
    EXPECT_NEAR(value(t, "Median:", 3) - 1e6, 12.5, 5e-4 * 2.23);
}

// Pairs of +-1e308: their differences are beyond the doubles, so t is not
// defined, and neither is any p beside it (no exact p of 0, no message of
// a routine that found no number to work on).
TEST(PairedT, DifferencesBeyondTheDoublesHaveNoTest)
{
    testsupport::modal().clear();
    const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), vec({1e308, -1e308, 1e308, 2}),
                          vec({-1e308, 1e308, -1e308, 1})};
    const QString t = pairedttest(s);
    EXPECT_EQ(markuprows::row(t, "t :").value(1), "NA") << t.toStdString();
    EXPECT_EQ(markuprows::row(t, "t :").value(3), "NA") << t.toStdString();
    EXPECT_EQ(markuprows::row(t, "Exact:").value(2), "NA") << t.toStdString();
    EXPECT_EQ(testsupport::modal().messages(), QStringList());
}

TEST(PairedT, EqualDifferences)
{
    const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), vec({1, 3, 5}), vec({2, 4, 6})};
    EXPECT_TRUE(pairedttest(s).endsWith("<br><br>Zero variance in difference - t test aborted<br><br>"));
    // x against x + 0.1: the differences are -0.1 give or take an ulp, not
    // equal as values; R's t.test(x, x + 0.1, paired = TRUE) stops with
    // "data are essentially constant".
    const PairedSamples decimals{QStringLiteral("x"), QStringLiteral("y"), vec({1, 2, 3, 4, 5, 6, 7, 8}),
                                 vec({1.1, 2.1, 3.1, 4.1, 5.1, 6.1, 7.1, 8.1})};
    EXPECT_TRUE(pairedttest(decimals).endsWith("<br><br>Zero variance in difference - t test aborted<br><br>"));
    const QString sign = signtest(s.nonzerodifferences());
    EXPECT_EQ(value(sign, "r :"), 3);
    EXPECT_EQ(value(sign, "r :", 3), 0.25);
    const QString w = wilcoxontest(s.nonzerodifferences());
    EXPECT_EQ(value(w, "W :"), 6);
    EXPECT_TRUE(w.startsWith("<b><font color=\"claBrown\">Wilcoxon test</font> (normal approximation inaccurate) :</b>"));
}

// Differences of 1e13 and hundredths (0.01 to 0.03): their spread is small
// beside their mean, not beside the rounding they carry, so t is a figure.
// Exact rational arithmetic on the decimals (Python fractions) gives t =
// 4.522670168666461e15 and, by scipy's t.sf, p = 6.4316e-138 (scipy's
// ttest_rel on the doubles says 4.34e15, with a warning of lost precision).
TEST(PairedT, SpreadSmallBesideTheMeanIsAVariance)
{
    const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"),
                          vec({10000000000000.01, 10000000000000.03, 10000000000000.02, 10000000000000.05,
                               10000000000000.04, 10000000000000.02, 10000000000000.03, 10000000000000.01,
                               10000000000000.04, 10000000000000.02}),
                          vec({0, 0.01, 0.01, 0.02, 0.02, 0.01, 0.01, 0, 0.02, 0.01})};
    const QString t = pairedttest(s);
    ASSERT_FALSE(t.contains("aborted")) << t.toStdString();
    expectShown(value(t, "t :"), 4.522670168666461e15);
    expectShown(value(t, "t :", 3), 6.431563813246462e-138);
}

TEST(SignTest, AgainstScipy)
{
    const QString sign = signtest(fixture().nonzerodifferences());
    EXPECT_EQ(value(sign, "r :"), 8);
    expectShown(value(sign, "r :", 3), 0.2265625); // binomtest(8, 11)
    // A balanced count is p = 1, not the reflected 2 - p.
    EXPECT_EQ(value(signtest(vec({1, -1, 2, -2, 3, -3, 4, -4, 5, -5})), "r :", 3), 1);
}

TEST(Wilcoxon, AgainstScipy)
{
    setrandomseed(-2024);
    const QString w = wilcoxontest(fixture().nonzerodifferences());
    EXPECT_EQ(value(w, "W :"), 54);
    expectShown(value(w, "Normal appr. z :"), 1.8754859788942473);
    expectShown(value(w, "Normal appr. z :", 3), 0.060725896627931646); // correction=False, 'approx'
    // Enumeration of the 2048 sign patterns of the tied ranks.
    const double exact = 0.0654296875;
    expectShown(value(w, "Exact:", 2), exact);
    EXPECT_NEAR(value(w, "Monte Carlo (n=99999):", 2), exact, 0.005);
    EXPECT_FALSE(w.contains("inaccurate"));

    // Without ties, against method='exact'.
    const TarrayD ranks = vec({3, 2, 7, 5, 9, 6, 8, 11, 1, 10, 12, 4});
    EXPECT_DOUBLE_EQ(wilcoxonexactp(ranks, 58), 0.1513671875);
}

// Differences of decimal data that are equal in the data's decimals are
// ties, whatever the rounding of the subtraction: x - y below gives 0.4 as
// 0.40000000000000013, 0.3999999999999999, 0.40000000000000036, -0.4 and
// 0.3999999999999999. On the exact differences 0.4, 0.4, 0.4, -0.4, 0.4, 1,
// -0.5, 1.2 (Python fractions, as R's wilcox.test(d, exact = FALSE,
// correct = FALSE)): the five 0.4 share rank 3, tie sum 120, W 27,
// z 1.2923246855119286, p 0.19624472660451114.
TEST(Wilcoxon, DecimalDifferencesAreTies)
{
    const double x[] = {1.1, 2.3, 5.7, 0.9, 3.3, 7.1, 4.4, 6.2}, y[] = {0.7, 1.9, 5.3, 1.3, 2.9, 6.1, 4.9, 5.0};
    TarrayD d(1, 0.0);
    for (int i = 0; i < 8; ++i)
        d.push_back(x[i] - y[i]);
    const SignedRanks s = signedranks(d);
    for (int k = 1; k <= 5; ++k)
        EXPECT_EQ(s.ranks[k], 3) << k;
    EXPECT_EQ(s.ties, 120);
    EXPECT_EQ(s.W, 27);
    EXPECT_NEAR(s.z, 1.2923246855119286, 1e-12);
    EXPECT_NEAR(s.p, 0.19624472660451114, 1e-6);
}

// Differences that sum to 0: by hand every sign pattern reaches the
// observed |mean| of 0, p = 1 in every unit. In millionths the mean is
// rounding noise, which 2 of the 32 patterns fell below when compared with
// its own magnitude (emulation in Python).
TEST(SignFlips, ZeroMeanTiesInEveryUnit)
{
    for (double unit : {1.0, 10.0, 1e6})
        EXPECT_EQ(signflipexactp(vec({6 / unit, 4 / unit, -4 / unit, 9 / unit, -15 / unit})), 1.0) << unit;
}

// Pairs of tenths whose differences 0.2, 0.2, -0.1, 0.2, 0.2, 0.1, 0.1 tie,
// as they are, beside 3.7e7, 1e9 and -5e9 and in a unit of 1e-9, and as the
// same numbers of thirds and of steps of the root of 2 beside 1e9, 1e13,
// -7.3e8 and 3.3e9: the exact p is that of an enumeration of the 128 sign
// patterns over exact fractions (Python itertools), 8/128. Far from zero the
// differences carry the rounding of the readings (1e-7 to 1e-6), and beside
// -5e9 two of the patterns that tie with the observed mean were judged apart
// (emulation in Python).
TEST(SignFlips, TiesCountAtAnOffsetAndInAnyUnit)
{
    using tiedtenths::root2, tiedtenths::third;
    const double a[] = {1.2, 1.5, 1.1, 1.7, 1.3, 1.4, 1.6}, b[] = {1.0, 1.3, 1.2, 1.5, 1.1, 1.3, 1.5};
    const tiedtenths::Placement cases[] = {{0, 1},         {3.7e7, 1},         {1e9, 1},           {-5e9, 1},
                                           {0, 1e-9},      {1e9, 1, third},    {1e13, 1, third},   {-7.3e8, 1, root2},
                                           {3.3e9, 1, root2}};
    for (const auto &c : cases) {
        PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
        for (int k = 0; k < 7; ++k) {
            s.x1.push_back(c(a[k]));
            s.x2.push_back(c(b[k]));
        }
        expectShown(value(pairedttest(s), "Exact:", 2), 8.0 / 128);
    }
}

// The fixture's readings as whole numbers of thirds and of steps of the root
// of 2, beside 1e9, 1e13, -7.3e8 and 3.3e9: the differences tie as the whole
// numbers do, W 54 and the exact p of the 2048 sign patterns of the mid-ranks
// 0.0654296875 (enumeration over exact fractions, as for the whole numbers).
// Taken as stored the differences split their ties (W 53.5 beside 1e9).
TEST(Wilcoxon, DifferencesOnAnyGridTieFarFromZero)
{
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        const PairedSamples s = placedfixture(c);
        const QString w = wilcoxonof(s);
        EXPECT_EQ(value(w, "W :"), 54) << c.offset << " " << c.step;
        expectShown(value(w, "Exact:", 2), 0.0654296875);
    }
}

// Eight pairs of whole numbers of thirds and of steps of the root of 2,
// written to 15 digits (1000000001.33333 less 1000000000.33333 is 1,
// 1000000000.66667 less 1000000000.33333 is 0.33334), near 0 and beside
// 1e9, 3.3e9, -7.3e8 and 1e13 (one decimal): the values are the decimals
// written, and W and the exact p of the sign patterns of the mid-ranks are
// those of their differences (enumeration over exact decimals, Python
// itertools): for thirds W 22.5 and 150/256, for steps of the root of 2 W
// 23 and 140/256, where the whole numbers give W 23 and 132/256. Near 0
// (1.33333333333333) the decimals' differences differ from the thirds' in
// the 15th digit, within the arithmetic's own rounding, and tie as theirs.
TEST(Wilcoxon, DifferencesWrittenTo15DigitsAreTheDecimalsWritten)
{
    const double x1[] = {4, 4, 3, 7, 4, 8, 10, 10}, x2[] = {3, 7, 5, 2, 8, 4, 6, 9};
    std::vector<tiedtenths::Placement> placements(std::begin(tiedtenths::writtenplacements),
                                                  std::end(tiedtenths::writtenplacements));
    placements.push_back({1e13, 1, tiedtenths::third, true});
    placements.push_back({1e13, 1, tiedtenths::root2, true});
    for (const tiedtenths::Placement &c : placements) {
        PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
        for (int i = 0; i < 8; ++i) {
            s.x1.push_back(c(x1[i] / 10));
            s.x2.push_back(c(x2[i] / 10));
        }
        const bool thirds = c.step == tiedtenths::third && c.offset != 0;
        const QString w = wilcoxonof(s);
        EXPECT_EQ(value(w, "W :"), thirds ? 22.5 : 23) << c.offset << " " << c.step;
        expectShown(value(w, "Exact:", 2), (thirds ? 150.0 : c.offset == 0 ? 132.0 : 140.0) / 256);
    }
}

// Twelve pairs of whole numbers of thirds (and of steps of the root of 2)
// written to 15 digits, the second of each 1, -1, 1, 2, -1, 1, 2, -2, 1, 1,
// -1, 3 steps above the first, near 0 and beside 1e9, 3.3e9, -7.3e8 and 1e13
// (one decimal: .3 and .7): the values are the decimals written, and W and
// the exact p of the 4096 sign patterns of the mid-ranks are those of
// their differences (enumeration over exact decimals, Python itertools):
// beside the offsets W 52.5 and 1304/4096, for the steps of the root of 2 W
// 55 and 1018/4096. Near 0 (1.33333333333333) they differ from the thirds
// in the 15th digit, within the arithmetic's own rounding, and tie as the
// thirds' whole numbers do: W 54.5 and 541/2048.
TEST(Wilcoxon, PairsOfThirdsWrittenTo15DigitsAreTheDecimalsWritten)
{
    const double a[] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7}, d[] = {1, -1, 1, 2, -1, 1, 2, -2, 1, 1, -1, 3};
    std::vector<tiedtenths::Placement> placements(std::begin(tiedtenths::writtenplacements),
                                                  std::end(tiedtenths::writtenplacements));
    placements.push_back({1e13, 1, tiedtenths::third, true});
    for (const tiedtenths::Placement &c : placements) {
        PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
        for (int i = 0; i < 12; ++i) {
            s.x1.push_back(c(a[i] / 10));
            s.x2.push_back(c((a[i] + d[i]) / 10));
        }
        const double W = c.offset == 0 ? 54.5 : c.step != tiedtenths::third ? 55 : 52.5;
        const double exact = (c.offset == 0 ? 1082.0 : c.step != tiedtenths::third ? 1018.0 : 1304.0) / 4096;
        const QString w = wilcoxonof(s);
        EXPECT_EQ(value(w, "W :"), W) << c.offset << " " << c.step;
        expectShown(value(w, "Exact:", 2), exact);
    }
}

// Twelve pairs of whole numbers of sevenths (tiedtenths::seventhsets) written to 2 decimals (0.14,
// 0.29, ..., 3.00), near 0 and beside 1e13 ("10000000000000.14", which the
// doubles hold to 0.002): the values are the hundredths written, so the
// tests are those of the hundredths: scipy.stats ttest_rel and binomtest,
// and enumerations of the 2^12 sign patterns of the differences and of the
// 2^n of their mid-ranks over exact fractions (Python itertools). Beside
// 1e13 a step of a 107th was fitted to the readings and moved them.
TEST(PairedTests, SeventhsToTwoDecimalsFarFromZeroAreTheHundredthsWritten)
{
    const struct {
        double t, pt, exact;
        int r;
        double psign, W, wexact;
    } sets[] = {
        {-1.303638385555452, 0.2189800864042019, 960.0 / 4096, 8, 0.3876953125, 52.5, 1276.0 / 4096},
        {1.3750503133674974, 0.1964746614937675, 832.0 / 4096, 8, 0.3876953125, 55.5, 858.0 / 4096},
        {0.3610117605769631, 0.7249283135049153, 3006.0 / 4096, 6, 1.0, 42.0, 3482.0 / 4096},
        {0.3727822631860807, 0.7163937520419265, 2872.0 / 4096, 6, 1.0, 36.5, 1598.0 / 2048},
    };
    for (int set = 0; set < 4; ++set)
        for (const long long offset : {0LL, 10000000000000LL}) {
            SCOPED_TRACE(testing::Message() << "set " << set << " beside " << offset);
            const auto &c = sets[set];
            PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
            for (int k = 0; k < 12; ++k) {
                s.x1.push_back(tiedtenths::writtenseventh(offset, set, 0, k));
                s.x2.push_back(tiedtenths::writtenseventh(offset, set, 1, k));
            }
            const QString t = pairedttest(s), sign = signtest(s.nonzerodifferences()),
                          w = wilcoxontest(s.nonzerodifferences());
            expectShown(value(t, "t :"), c.t);
            expectShown(value(t, "t :", 3), c.pt);
            expectShown(value(t, "Exact:", 2), c.exact);
            EXPECT_EQ(value(sign, "r :"), c.r);
            expectShown(value(sign, "r :", 3), c.psign);
            EXPECT_EQ(value(w, "W :"), c.W);
            expectShown(value(w, "Exact:", 2), c.wexact);
        }
}

// x in tenths (1 to 6 three times, 2.1 and 3.1) against y in hundredths
// (20 normals), as texts beside 1e13 ("10000000000002.1"): the medians are
// those of the decimals written, 3.05 and 4.65 (numpy.median), and the
// means 3.41 and 4.7405, printed to the hundredth (about 4 digits of the
// spread, 1.6 and 2.3); beside 1e13 2.1 and 3.1 were read as 2 and 3
// (median 3.01).
TEST(PairedT, MediansOfFifteenDigitTextsAreThoseWritten)
{
    const long long x[] = {10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 10, 20, 30, 40, 50, 60, 21, 31};
    const long long y[] = {187, 635, 514, 415, 426, 584, 667, 417, 433, -20,
                           633, 962, 497, 204, 316, 394, 625, 619, 382, 591};
    PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), {0}, {0}};
    for (int k = 0; k < 20; ++k) {
        s.x1.push_back(tiedtenths::writtendecimal(10000000000000LL, x[k], 1));
        s.x2.push_back(tiedtenths::writtendecimal(10000000000000LL, y[k], 2));
    }
    const QString t = pairedttest(s);
    EXPECT_EQ(markuprows::row(t, "Median:").value(1), "10000000000003.05");
    EXPECT_EQ(markuprows::row(t, "Median:").value(3), "10000000000004.65");
    EXPECT_EQ(markuprows::row(t, "Mean:").value(1), "10000000000003.41");
    EXPECT_EQ(markuprows::row(t, "Mean:").value(3), "10000000000004.74");
}

TEST(PairedTests, ExactUpTo22Pairs)
{
    setrandomseed(-1);
    for (auto [n, exact] : {std::pair{22, true}, std::pair{23, false}}) {
        const PairedSamples s = pairs(n);
        ASSERT_EQ(s.nonzerodifferences().size(), size_t(n + 1));
        EXPECT_EQ(pairedttest(s).contains("<b>Exact:</b>"), exact);
        EXPECT_EQ(pairedttest(s).endsWith("Exact test not executed (N>22)<br><br>"), !exact);
        EXPECT_EQ(wilcoxontest(s.nonzerodifferences()).endsWith("Exact test not executed (N>22)<br>"), !exact);
    }
}

// Pairs of tenths at 3.7e7 (whole tenths a and b below), whose differences
// 0.4 and 0.2 would come out apart by the rounding each reading carries
// (1e-8) but are recorded as the decimals: R 4.2 on the same pairs in whole
// tenths, where the ties are exact,
// wilcox.test(a, b, paired = TRUE, exact = FALSE, correct = FALSE) (the
// normal approximation without continuity correction, as here) gives p
// 0.08593266563; on the tenths at 3.7e7 R itself gives 0.07413642054.
TEST(Wilcoxon, DifferencesFarFromZeroTieWithinTheirRounding)
{
    const double a[] = {12, 35, 7, 48, 21, 16, 53, 9, 30, 44, 27, 61}, b[] = {8, 31, 11, 44, 14, 9, 49, 16, 28, 40, 20, 63};
    PairedSamples pairs;
    pairs.x1 = pairs.x2 = TarrayD(1, 0.0);
    for (int r = 0; r < 12; ++r) {
        pairs.x1.push_back(3.7e7 + a[r] / 10);
        pairs.x2.push_back(3.7e7 + b[r] / 10);
    }
    const SignedRanks s = signedranks(pairs.nonzerodifferences());
    EXPECT_NEAR(s.p, 0.08593266563, 1e-7); // erfcc's precision
    EXPECT_NEAR(s.W, 60.5, 1e-12);
}

// The fixture's readings as whole numbers of thirds and of steps of the root
// of 2 (tiedtenths), held by the doubles to 1e-7 beside 1e9 and to 2e-3
// beside 1e13: the sign patterns whose means tie in the data tie within the
// rounding the differences carry, and the exact p is that of the whole
// numbers, 200 of the 4096 patterns (enumeration over exact fractions,
// Python itertools). Compared without that rounding, patterns came apart
// (180 or 188 counted far from zero).
TEST(SignFlips, StepsStoredFarFromZeroTieWithinTheirRounding)
{
    for (const tiedtenths::Placement &c : tiedtenths::placements) {
        const PairedSamples s = placedfixture(c);
        expectShown(value(pairedttest(s), "Exact:", 2), 200.0 / 4096);
    }
}

// Values spanning many orders of magnitude: the differences -1e-18, -2e-18,
// -4e-18, -0.03, 0.02, -0.06, -0.02, -0.01 keep their sizes (the two 0.02
// tie as decimals). R binom.test(7, 8) and scipy.stats.binomtest give
// 0.0703125; R wilcox.test(b, a, paired = TRUE) V 30.5, and scipy.stats.wilcoxon
// (method='approx', correction=False) p 0.07968802567429142; the exact p of
// the 256 sign patterns of the mid-ranks 11/128 (enumeration over exact
// fractions, Python itertools).
TEST(PairedTests, ValuesSpanningManyOrdersOfMagnitudeKeepTheirSizes)
{
    const PairedSamples s{QStringLiteral("a"), QStringLiteral("b"),
                          rankdesigns::column({"1e-18", "3e-18", "5e-18", ".41", ".52", ".63", ".7", ".8"}),
                          rankdesigns::column({"2e-18", "5e-18", "9e-18", ".44", ".50", ".69", ".72", ".81"})};
    const QString sign = signtest(s.nonzerodifferences());
    EXPECT_EQ(value(sign, "r :"), 7);
    expectShown(value(sign, "r :", 3), 0.0703125);
    setrandomseed(-1);
    const QString w = wilcoxonof(s);
    EXPECT_EQ(value(w, "W :"), 30.5);
    expectShown(value(w, "Normal appr. z :", 3), 0.07968802567429142);
    expectShown(value(w, "Exact:", 2), 11.0 / 128);
}

// Whole numbers moved by a few 1e-9 and written to 9 decimals (the doubles
// hold them to 1e-15): the differences from 10 (1.000000003, -1.000000002,
// ...) differ as written and take their own ranks. scipy.stats.wilcoxon
// (method='exact') gives p 0.05224609375 (and W 78 - 14 = 64); the whole
// numbers themselves would tie (W 62.5, exact p 159/2048 by enumeration).
TEST(Wilcoxon, WholeNumbersWithAJitterKeepTheirExactRanks)
{
    const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"),
                          rankdesigns::column({"11.000000003", "8.999999998", "12.000000001", "10.999999996",
                                               "8.000000002", "12.999999999", "11.000000004", "11.999999997",
                                               "9.000000002", "12.000000005", "12.999999998", "10.999999999"}),
                          rankdesigns::column({"10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10", "10"})};
    TarrayD rounding;
    const TarrayD d = s.nonzerodifferences(&rounding);
    const SignedRanks ranks = signedranks(d, rounding);
    EXPECT_EQ(ranks.W, 64);
    EXPECT_EQ(ranks.ties, 0);
    EXPECT_NEAR(wilcoxonexactp(ranks.ranks, ranks.W), 0.05224609375, 1e-15);
}

// Random designs (rankdesigns.py: values from 1e-20 to 1, ordinary data,
// whole numbers with a jitter of 1e-9), x - y as written: the sign test
// against scipy.stats.binomtest, the signed-rank test against
// scipy.stats.wilcoxon and the enumeration of the sign patterns of the
// mid-ranks over exact fractions, the exact sign-flip p of the mean
// difference over exact fractions.
TEST(PairedTests, RandomDesignsAgainstScipyAndExactFractions)
{
    for (const rankdesigns::Design &c : rankdesigns::designs) {
        const PairedSamples s{QStringLiteral("x"), QStringLiteral("y"), rankdesigns::column(c.x), rankdesigns::column(c.y)};
        const std::string where = std::string(c.kind) + " " + c.x[0];
        TarrayD rounding;
        const TarrayD d = s.nonzerodifferences(&rounding);
        const QString sign = signtest(d);
        EXPECT_EQ(value(sign, "r :"), c.signr) << where;
        EXPECT_NEAR(value(sign, "r :", 3), c.signp, 5e-5 * c.signp) << where;
        const SignedRanks ranks = signedranks(d, rounding);
        EXPECT_EQ(ranks.W, c.W) << where;
        EXPECT_NEAR(ranks.p, c.wp, 1e-6 * c.wp) << where; // erfcc's precision
        EXPECT_NEAR(wilcoxonexactp(ranks.ranks, ranks.W), c.wexact, 1e-14) << where;
        if (!std::isnan(c.flips)) {
            TarrayD carried;
            const TarrayD all = s.differences(&carried);
            EXPECT_NEAR(signflipexactp(all, carried), c.flips, 1e-14) << where;
        }
    }
}

} // namespace pairedtests_test
