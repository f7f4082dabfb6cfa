// The tests of the two-sample dialog. Expected numbers from scipy 1.10
// (ttest_ind, t.ppf, f.sf, f.ppf, mannwhitneyu, median_test, ks_2samp,
// anderson_ksamp), from enumerations in Python over exact fractions, and
// by hand where noted.
#include "../numlib/rankdesigns.h"
#include "../numlib/tiedtenths.h"
#include "markuprows.h"
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/random.h"
#include "univariate/mannwhitney.h"
#include "univariate/twosampletests.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

#include <random>
#include <utility>
#include <vector>

namespace twosampletests_test {

using markuprows::interval;
using markuprows::row;
using markuprows::value;

namespace {

TarrayD vec(std::initializer_list<double> values)
{
    TarrayD v{0};
    v.insert(v.end(), values);
    return v;
}

TwoSamples samples(std::initializer_list<double> a, std::initializer_list<double> b)
{
    return {QStringLiteral("A"), QStringLiteral("B"), vec(a), vec(b)};
}

// A number shown with five significant digits.
void expectShown(double shown, double expected, double digits = 5)
{
    EXPECT_NEAR(shown, expected, 0.51 * std::pow(10.0, std::floor(std::log10(std::fabs(expected))) - digits + 1))
        << "expected " << expected;
}

TwoSamples fixture()
{
    return samples({5.1, 4.9, 6.2, 5.7, 6.0, 5.5, 5.3}, {6.3, 6.8, 5.9, 7.1, 6.6, 7.4, 6.0, 6.9});
}

// n values of a steady spread, shifted by `offset`.
TwoSamples sized(int n1, int n2)
{
    TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
    for (int i = 1; i <= n1; ++i)
        s.x1.push_back(std::fmod(i * 7.3, 11.0));
    for (int i = 1; i <= n2; ++i)
        s.x2.push_back(std::fmod(i * 5.9, 13.0) + 0.5);
    return s;
}

} // namespace

TEST(TwoSampleT, AgainstScipy)
{
    setrandomseed(-2);
    const TwoSamples s = fixture();
    const QString t = ttests(s, 999, 999);
    expectShown(value(t, "Mean:"), 5.528571428571428);
    expectShown(value(t, "Mean:", 3), 6.625);
    expectShown(value(t, "Variance:"), 0.22238095238095243);
    expectShown(value(t, "Variance:", 3), 0.2792857142857143);
    // m -/+ t(0.975, n - 1) s / sqrt(n), t from scipy.
    const auto [lo1, hi1] = interval(t, "95% conf.:");
    expectShown(lo1, 5.528571428571428 - 2.4469118487916806 * std::sqrt(0.22238095238095243 / 7));
    expectShown(hi1, 5.528571428571428 + 2.4469118487916806 * std::sqrt(0.22238095238095243 / 7));
    const double d = 6.625 - 5.528571428571428;
    expectShown(value(t, "Difference between means:"), d);
    const double pooledVariance = (6 * 0.22238095238095243 + 7 * 0.2792857142857143) / 13;
    const double h = 2.1603686564610127 * std::sqrt(pooledVariance * (1.0 / 7 + 1.0 / 8));
    const auto [plo, phi] = interval(t, "95% conf. interval (parametric):");
    expectShown(plo, d - h);
    expectShown(phi, d + h);
    const auto [blo, bhi] = interval(t, "95% conf. interval (bootstrap):");
    EXPECT_LT(blo, d);
    EXPECT_GT(bhi, d);

    expectShown(value(t, "t :"), 4.211624125889893);
    expectShown(value(t, "t :", 3), 0.0010172905922985935);
    expectShown(value(t, "t :", 5), 2.1603686564610127);
    expectShown(value(t, "Uneq. var. t :"), 4.24604342649693);
    expectShown(value(t, "Uneq. var. t :", 3), 0.0009560264272848536);
    EXPECT_LT(value(t, "Monte Carlo permutation:", 2), 0.02);
    // itertools.combinations over the 6435 splits, exact fractions.
    expectShown(value(t, "Exact permutation:", 2), 0.002331002331002331);
}

// Samples near 1,000,000: the two means and the bounds of each interval
// read apart (with 5 digits every one read "1E06"), each true to its last
// digit: 1e6 plus the means of AgainstScipy, and the same bounds.
TEST(TwoSampleT, MeansFarFromZeroReadApart)
{
    TwoSamples s = fixture();
    for (TarrayD *x : {&s.x1, &s.x2})
        for (std::size_t i = 1; i < x->size(); ++i)
            (*x)[i] += 1e6;
    const QString t = ttests(s, 0, 0);
    expectShown(value(t, "Mean:"), 1e6 + 5.528571428571428, 7);
    expectShown(value(t, "Mean:", 3), 1e6 + 6.625, 7);
    const double h1 = 2.4469118487916806 * std::sqrt(0.22238095238095243 / 7);
    const auto [lo1, hi1] = interval(t, "95% conf.:");
    expectShown(lo1, 1e6 + 5.528571428571428 - h1, 7);
    expectShown(hi1, 1e6 + 5.528571428571428 + h1, 7);
    EXPECT_LT(lo1, hi1);
}

// Samples near -1e8: each mean and bound less the offset is the figure of
// AgainstScipy to a thousandth of the smaller sample's standard deviation
// (numpy std(ddof=1): sqrt(0.22238095238095243) = 0.4716), not only apart.
TEST(TwoSampleT, MeansFarFromZeroShowTheSamplesResolution)
{
    const double offset = -1e8, resolution = 5e-4 * std::sqrt(0.22238095238095243);
    TwoSamples s = fixture();
    for (TarrayD *x : {&s.x1, &s.x2})
        for (std::size_t i = 1; i < x->size(); ++i)
            (*x)[i] += offset;
    const QString t = ttests(s, 0, 0);
    EXPECT_NEAR(value(t, "Mean:") - offset, 5.528571428571428, resolution);
    EXPECT_NEAR(value(t, "Mean:", 3) - offset, 6.625, resolution);
    const double h1 = 2.4469118487916806 * std::sqrt(0.22238095238095243 / 7);
    const auto [lo1, hi1] = interval(t, "95% conf.:");
    EXPECT_NEAR(lo1 - offset, 5.528571428571428 - h1, resolution);
    EXPECT_NEAR(hi1 - offset, 5.528571428571428 + h1, resolution);
}

// Means at 1e15, where doubles step by 0.125, show the digits the doubles
// hold, down to that step: by hand, 1e15 and 1e15 + 5/8, 1e15 + 17/8 and
// 1e15 + 22/8 (both pairs read "1E15" at 15 digits, and 1000000000000002
// and ...003 at 16, beside their difference of 0.625).
TEST(TwoSampleT, MeansAtTheDoublesLastDigitReadApart)
{
    const double b = 1e15;
    struct Case {
        TwoSamples s;
        const char *first, *second;
    };
    const Case cases[] = {
        {samples({b - 1, b, b + 1, b}, {b, b, b, b, b + 1, b + 1, b + 1, b + 2}), "1000000000000000", "1000000000000000.625"},
        {samples({b + 2, b + 2.25, b + 2, b + 2.25}, {b + 2.5, b + 3, b + 2.75, b + 2.75}), "1000000000000002.125",
         "1000000000000002.75"},
    };
    for (const Case &c : cases) {
        const QString t = ttests(c.s, 0, 0);
        EXPECT_EQ(row(t, "Mean:").value(1), c.first);
        EXPECT_EQ(row(t, "Mean:").value(3), c.second);
        EXPECT_EQ(std::fabs(value(t, "Difference between means:")), 0.625);
    }
}

TEST(TwoSampleT, ExactCountsSplitsThatMissTheObservedSumByAnUlp)
{
    // One-decimal samples in which a split with the observed difference of
    // means, summed in another order, falls an ulp short; the counts are
    // those of an enumeration over exact fractions.
    struct Case {
        TwoSamples s;
        double p;
    };
    const Case cases[] = {{samples({3.2, 1.5, 6.5}, {0.7, 5.4, 3.7}), 16.0 / 20},
                          {samples({0.6, 5.1, 0.4, 4.3}, {0.7, 0.9, 4.2, 8.3, 1.2}), 101.0 / 126}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(exactmeansp(c.s, std::fabs(meanvec(c.s.x1) - meanvec(c.s.x2))), c.p);
    // The two samples themselves are the only splits this far apart.
    EXPECT_DOUBLE_EQ(exactmeansp(samples({1, 2, 3}, {4, 5, 6}), 3), 0.1);
}

TEST(TwoSampleT, BootstrapPositionsStayInsideTheReplicates)
{
    // One replicate: both limits come from it (without the limit to 1..B the
    // lower one would read the empty element 0).
    const auto [lo, hi] = interval(ttests(fixture(), 1, 0), "95% conf. interval (bootstrap):");
    EXPECT_EQ(lo, hi);
}

TEST(TwoSampleT, ZeroVariance)
{
    // Equal values whose rounded mean leaves a variance of about 1e-34.
    const TwoSamples s = samples({0.1, 0.1, 0.1}, {1, 2, 3});
    const QString t = ttests(s, 99, 99);
    EXPECT_TRUE(t.endsWith("<b>Variance:</b><ind x=\"100\">0<ind x=\"220\"><b>Variance:</b><ind x=\"320\">1<br><br>"
                           "<b>Zero variance, can not perform tests</b><br>"));
    EXPECT_EQ(interval(t, "95% conf.:"), std::make_pair(0.1, 0.1));
    EXPECT_TRUE(Ftests(s, 99).endsWith("<br><br><b>Zero variance, can not perform tests</b><br>"));
}

// A sample without spread shows its mean and bounds as its values read (they
// read "1E09" and "(1E09 1E09)"); beside one that varies, the other mean
// keeps the digits of that one's spread (by hand: the mean of 1, 2, 3 is 2).
TEST(TwoSampleT, ASampleWithoutSpreadShowsItsValue)
{
    const double v = 1e9 + 0.1;
    const QString same = ttests(samples({v, v, v}, {v, v}), 0, 0);
    EXPECT_EQ(row(same, "Mean:").value(1), "1000000000.1");
    EXPECT_EQ(row(same, "Mean:").value(3), "1000000000.1");
    EXPECT_EQ(row(same, "95% conf.:").value(1), "(1000000000.1 1000000000.1)");
    const QString beside = ttests(samples({v, v, v}, {1, 2, 3}), 0, 0);
    EXPECT_EQ(row(beside, "Mean:").value(1), "1000000000.1");
    EXPECT_EQ(row(beside, "Mean:").value(3), "2");
    EXPECT_EQ(row(beside, "95% conf.:").value(1), "(1000000000.1 1000000000.1)");
}

// The fixture in units of 1e-150 (variances near 1e-301, whose product is
// below the doubles) gives the statistics of the fixture (scipy, above);
// values near +-1e308 have a variance beyond the doubles: no t, F or p, as
// for zero variance.
TEST(TwoSampleT, TinyUnitsAndVariancesBeyondTheDoubles)
{
    TwoSamples tiny = fixture();
    for (TarrayD *x : {&tiny.x1, &tiny.x2})
        for (size_t i = 1; i < x->size(); ++i)
            (*x)[i] *= 1e-150;
    const QString t = ttests(tiny, 0, 0), f = Ftests(tiny, 0);
    expectShown(value(t, "t :"), 4.211624125889893);
    expectShown(value(t, "t :", 3), 0.0010172905922985935);
    expectShown(value(t, "Uneq. var. t :", 3), 0.0009560264272848536);
    expectShown(value(t, "Exact permutation:", 2), 0.002331002331002331);
    expectShown(value(f, "F :"), 1.2558886509635971);
    expectShown(value(f, "F :", 3), 0.7971403982490908);
    expectShown(value(f, "Exact permutation:", 2), 0.7072261072261072);

    const TwoSamples huge = samples({1e308, -1e308, 1e308, -1e308, 5}, {1, 2, 3, 4, 5});
    const QString refusal = QStringLiteral("<br><br><b>Variance too large to compute, can not perform tests</b><br>");
    EXPECT_TRUE(ttests(huge, 99, 99).endsWith(refusal));
    EXPECT_TRUE(Ftests(huge, 99).endsWith(refusal));
    EXPECT_EQ(value(ttests(huge, 0, 0), "Mean:"), 1); // by hand, without overflow
}

TEST(TwoSampleF, AgainstScipy)
{
    setrandomseed(-2);
    const QString f = Ftests(fixture(), 999);
    expectShown(value(f, "F :"), 1.2558886509635971);
    expectShown(value(f, "F :", 3), 0.7971403982490908);
    expectShown(value(f, "Critical F value (p=0.05):"), 5.695470473683182);
    // Enumeration over exact fractions.
    const double exact = 0.7072261072261072;
    expectShown(value(f, "Exact permutation:", 2), exact);
    EXPECT_NEAR(value(f, "Monte Carlo permutation:", 2), exact, 0.06);
    EXPECT_FALSE(f.endsWith("<br>"));
}

// Tenths (7, 6, 6, 7, 9 against 9, 5, 7, 4, 7, 6 in tenths) as they are,
// beside 3.3e9 and beside 1e13 (held to 0.002), the same whole numbers
// beside 1e14 and 1.7e15 (held exactly), and the same numbers of thirds and
// of steps of the root of 2 beside 1e9, -7.3e8 and 3.3e9, grids no power of
// ten holds (held to 1e-7; beside 1e13, held to 2e-3, variance ratios 1e-2
// apart in the data are ties): the exact p are those of an
// enumeration of the 462 splits over exact fractions (Python itertools),
// 267/462 of the differences of means (59 ties with the observed) and
// 209/462 of the variance ratios (36 ties), t and F those of scipy
// (ttest_ind 0.7150969419341945; the variances 1.5 and 3.0666666666666664),
// and the Monte Carlo p of a seed the same at every offset. Sums about a
// mean the doubles cannot hold moved t to 1.6 and beyond, and ties judged
// within 8 units in the last place took distinct splits for ties.
TEST(TwoSampleTests, ExactPAndFiguresAtEveryOffset)
{
    const double a[] = {7, 6, 6, 7, 9}, b[] = {9, 5, 7, 4, 7, 6};
    const struct {
        double offset, unit;
    } placements[] = {{0, 0.1},   {3.3e9, 0.1},      {1e13, 0.1},        {-1e13, 0.1},         {0, 1},
                      {1e14, 1},  {1.7e15, 1},       {1e9, tiedtenths::third}, {-7.3e8, tiedtenths::root2},
                      {3.3e9, tiedtenths::root2}};
    double montecarlo[2] = {NaN, NaN};
    for (const auto &c : placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
        for (const double v : a)
            s.x1.push_back(c.offset + v * c.unit);
        for (const double v : b)
            s.x2.push_back(c.offset + v * c.unit);
        setrandomseed(-2);
        const QString t = ttests(s, 0, 999), f = Ftests(s, 999);
        EXPECT_NEAR(value(t, "t :"), 0.7150969419341945, 1e-4);
        EXPECT_NEAR(value(f, "F :"), 3.0666666666666664 / 1.5, 1e-4);
        EXPECT_NEAR(value(t, "Exact permutation:", 2), 267.0 / 462, 1e-4);
        EXPECT_NEAR(value(f, "Exact permutation:", 2), 209.0 / 462, 1e-4);
        EXPECT_EQ(exactmeansp(s, meandifference(s.x1, s.x2)), 267.0 / 462);
        const double ps[2] = {value(t, "Monte Carlo permutation:", 2), value(f, "Monte Carlo permutation:", 2)};
        for (int k = 0; k < 2; ++k) {
            if (std::isnan(montecarlo[k]))
                montecarlo[k] = ps[k];
            EXPECT_EQ(ps[k], montecarlo[k]) << k;
        }
    }
}

// Six and seven whole numbers of thirds (1, 4, 6, 9, 11, 12 against 0, 2, 3,
// 5, 7, 8, 10) and of steps of the root of 2, written to 15 digits as a
// spreadsheet keeps them: near 0, beside 1e9, 3.3e9 and -7.3e8 and beside
// 1e13 (one decimal, .3 and .7 for the thirds). The values are the
// decimals written, and the exact p of the differences of means is that of
// the 1716 splits of those decimals (enumeration over exact decimals,
// Python itertools): 626/1716 beside the offsets (1000000000.33333,
// 10000000000000.3), 622/1716 and 532/1716 for the steps of the root of 2
// beside 1e9 and 1e13, where the whole numbers give 628/1716. Near 0
// (1.33333333333333) sums of the decimals differ from those of the thirds
// in the 15th digit, within the arithmetic's own rounding of such sums, and
// tie as the thirds' do: 628/1716.
TEST(TwoSampleTests, ExactPOfValuesWrittenTo15Digits)
{
    const double a[] = {1, 4, 6, 9, 11, 12}, b[] = {0, 2, 3, 5, 7, 8, 10};
    std::vector<tiedtenths::Placement> placements(std::begin(tiedtenths::writtenplacements),
                                                  std::end(tiedtenths::writtenplacements));
    placements.push_back({1e13, 1, tiedtenths::third, true});
    placements.push_back({1e13, 1, tiedtenths::root2, true});
    for (const tiedtenths::Placement &c : placements) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " step " << c.step);
        TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
        for (const double v : a)
            s.x1.push_back(c(v / 10));
        for (const double v : b)
            s.x2.push_back(c(v / 10));
        const double count = c.offset == 0 ? 628 : c.step == tiedtenths::third ? 626 : c.offset == 1e9 ? 622 : 532;
        EXPECT_EQ(exactmeansp(s, meandifference(s.x1, s.x2)), count / 1716);
    }
}

// Ten and ten values 10 + k step, whole numbers k of twelfths, sevenths and
// tenths of pi in turn, near 0 and beside 1e9, as doubles and written as R's
// format(digits = 17) and Python's repr write them (1000000011.8333333), to
// 18 digits and to 15. Texts of 17 and 18 digits say more than the doubles
// hold: each value is the double it reads to, within its rounding of 10 +
// k step, and the exact p is that of the 184756 splits over exact fractions
// (multiples of pi apart, Python itertools), 131036/184756. Texts of 15
// digits are decimals the doubles hold (1000000011.83333, 11.8333333333333),
// and the p of the decimals written, enumerated alike, is the same. Beside
// 1e9 the 17-digit texts lost ties (0.709022).
TEST(TwoSampleTests, ExactPOfSixteenAndSeventeenDigitTexts)
{
    const int a[] = {22, 21, 23, 30, 11, 2, 7, 6, 11, 25}, b[] = {28, 8, 18, 10, 13, 19, 10, 26, 19, 6};
    const double steps[] = {1.0 / 12, 1.0 / 7, M_PI / 10};
    for (const double offset : {0.0, 1e9})
        for (const int digits : {0, 15, 17, 18}) {
            SCOPED_TRACE(testing::Message() << "beside " << offset << ", " << digits << " digits");
            const auto written = [&](double x) {
                return digits == 0 ? offset + x : tiedtenths::writtento(offset + x, digits);
            };
            TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
            for (int i = 0; i < 10; ++i) {
                s.x1.push_back(written(10 + a[i] * steps[i % 3]));
                s.x2.push_back(written(10 + b[i] * steps[(i + 1) % 3]));
            }
            EXPECT_EQ(exactmeansp(s, meandifference(s.x1, s.x2)), 131036.0 / 184756);
        }
}

// Tied tenths (0 to 0.5, samples of seven and eight) beside 3.3e9, where
// each carries up to 2.4e-7 of rounding: every set's exact p of the
// variance ratio is that of the set itself. Judged within moved values' F,
// splits just below the observed ratio now and then counted as ties beside
// the offset (the 149th set here: 0.72789 for 0.72696).
TEST(TwoSampleF, TiedTenthsBesideAnOffsetGiveTheSetsOwnExactP)
{
    std::mt19937 draw(7);
    std::uniform_int_distribution<int> tenth(0, 5);
    int apart = 0;
    for (int set = 0; set < 300; ++set) {
        TwoSamples base{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}}, shifted = base;
        for (int i = 0; i < 15; ++i) {
            const double v = tenth(draw) / 10.0;
            (i < 7 ? base.x1 : base.x2).push_back(v);
            (i < 7 ? shifted.x1 : shifted.x2).push_back(3.3e9 + v);
        }
        const QString f = Ftests(base, 0);
        if (!f.contains("Exact permutation:"))
            continue; // a sample without spread
        apart += value(Ftests(shifted, 0), "Exact permutation:", 2) != value(f, "Exact permutation:", 2);
    }
    EXPECT_EQ(apart, 0);
}

TEST(TwoSampleTests, ExactLinesUpTo26Values)
{
    setrandomseed(-2);
    for (auto [n1, n2, exact] : {std::tuple{13, 13, true}, std::tuple{13, 14, false}}) {
        const TwoSamples s = sized(n1, n2);
        EXPECT_EQ(ttests(s, 9, 9).contains("Exact permutation:"), exact);
        EXPECT_EQ(Ftests(s, 9).contains("Exact permutation:"), exact);
        EXPECT_EQ(manntests(s, 9).contains("Exact permutation:"), exact);
    }
}

TEST(MannWhitney, AgainstScipy)
{
    setrandomseed(-12345);
    const QString m = manntests(fixture(), 9999);
    expectShown(value(m, "Mean rank:"), 4.5);
    expectShown(value(m, "Mean rank:", 3), 11.0625);
    expectShown(value(m, "Mann-Whitn U :"), 3.5);
    // mannwhitneyu, method='asymptotic' with continuity; the exact p from an
    // enumeration of the 6435 assignments of the ranks (6.0 is tied).
    expectShown(value(m, "z :", 3), 0.005436835681221646);
    expectShown(value(m, "Exact permutation:", 2), 16.0 / 6435);
    EXPECT_LT(value(m, "Monte Carlo permutation:", 2), 0.01);
}

TEST(MannWhitney, Ties)
{
    const TwoSamples s = samples({1, 1, 2, 3, 3, 4}, {2, 3, 4, 4, 5, 5, 6});
    const MannWhitneyRanks r = mannwhitneyranks(s.x1, 6, s.x2, 7);
    EXPECT_EQ(r.u, 6.5);
    EXPECT_NEAR(r.p, 0.042262864655694614, 1e-6); // scipy, asymptotic
    // Enumeration of the 1716 assignments of the tied ranks.
    EXPECT_DOUBLE_EQ(mannwhitneyexactp(r), 71.0 / 1716);

    // (1, 1, 2) against (1, 2, 2): ranks 2, 2, 2 and 5, 5, 5, T = 48.
    const TwoSamples small = samples({1, 1, 2}, {1, 2, 2});
    EXPECT_EQ(mannwhitneyranks(small.x1, 3, small.x2, 3).ties, 48);
}

// The Monte Carlo p draws from the seeded generator: the same seed gives the
// same p for the samples in whole numbers, tenths and millionths (the ranks
// are the same), near the exact p 71/1716 (enumeration of the assignments
// of the tied ranks; within four standard errors of 9999 rounds).
TEST(MannWhitney, MonteCarloRepeatsWithTheSeedInEveryUnit)
{
    std::vector<double> ps;
    for (double unit : {1.0, 10.0, 1e6}) {
        TwoSamples s = samples({1, 1, 2, 3, 3, 4}, {2, 3, 4, 4, 5, 5, 6});
        for (TarrayD *x : {&s.x1, &s.x2})
            for (size_t i = 1; i < x->size(); ++i)
                (*x)[i] /= unit;
        setrandomseed(-2);
        ps.push_back(mannwhitneypermp(mannwhitneyranks(s.x1, 6, s.x2, 7), 9999));
    }
    EXPECT_EQ(ps[1], ps[0]);
    EXPECT_EQ(ps[2], ps[0]);
    const double exact = 71.0 / 1716;
    EXPECT_NEAR(ps[0], exact, 4 * std::sqrt(exact * (1 - exact) / 9999));
}

// Samples of the same values in another order: the means are equal, so by
// hand every split reaches the observed difference of 0 and both
// permutation p values are 1. In decimals the two means differ in their
// last bits, and so do the splits' differences.
TEST(PermutationOfMeans, EqualMeansTieInEveryUnit)
{
    const TwoSamples fixtures[] = {samples({0.7, 0.8, 0.3, 0.6}, {0.8, 0.3, 0.6, 0.7}),
                                   samples({8e-6, 4e-6, 5e-6, 7e-6}, {8e-6, 7e-6, 4e-6, 5e-6}),
                                   samples({7, 8, 3, 6}, {8, 3, 6, 7})};
    for (const TwoSamples &s : fixtures) {
        const double d = std::fabs(meanvec(s.x1) - meanvec(s.x2));
        double p = 0;
        setrandomseed(-2);
        permtestmeans(s.x1, s.x2, d, p, 999);
        EXPECT_EQ(p, 1.0) << s.x1[1];
        EXPECT_EQ(exactmeansp(s, d), 1.0) << s.x1[1];
    }
}

// Two oscillators read in Hz, 1e7 + readings to 0.1 mHz, 8 and 7 of them, as
// they are, at 1e6 and 0, and in units of 1e6 and 1e9 (no offset): the
// exact p is that of an enumeration of the 6435 splits of the readings over
// exact fractions (Python itertools, 86 / 6435), the Monte Carlo p of 9999
// rounds within four standard errors of it, and the t test's p scipy's
// ttest_ind 0.0113296839930. Compared within 1e-9 of the largest value,
// every split reached the observed difference at 1e7: both p were 1.
TEST(PermutationOfMeans, FarFromZeroAndInAnyUnit)
{
    const double a[] = {12, -8, 31, 5, 19, -14, 27, 9}, b[] = {-11, -23, 4, -30, -7, -18, 2};
    const struct {
        double offset, unit;
    } cases[] = {{1e7, 1}, {1e6, 1}, {0, 1}, {0, 1e6}, {0, 1e9}};
    const double exact = 86.0 / 6435;
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
        for (double v : a)
            s.x1.push_back((c.offset + v * 1e-4) * c.unit);
        for (double v : b)
            s.x2.push_back((c.offset + v * 1e-4) * c.unit);
        setrandomseed(-2);
        const QString t = ttests(s, 99, 9999);
        expectShown(value(t, "t :", 3), 0.0113296839930, 4);
        expectShown(value(t, "Exact permutation:", 2), exact);
        EXPECT_NEAR(value(t, "Monte Carlo permutation:", 2), exact, 4 * std::sqrt(exact * (1 - exact) / 9999));
    }
}

// Tenths with many ties, as they are, beside 1e9 and 3e9 and in a unit of
// 1e-9: 41 of the 462 splits have the observed difference of means 31/300
// exactly, and 12 the observed variance ratio 81/65. The exact p are
// those of an enumeration of the splits over exact fractions (Python
// itertools): 162/462 for the means, 345/462 for the variances; the Monte
// Carlo p of 9999 rounds within four standard errors of them. Beside 3e9
// each value carries a rounding of 2e-7, which must not judge a tie apart.
TEST(PermutationOfMeans, TiesCountAtAnOffsetAndInAnyUnit)
{
    const double a[] = {0.1, 0.2, 0.2, 0.4, 0.5}, b[] = {0.2, 0.3, 0.3, 0.4, 0.5, 0.6};
    const struct {
        double offset, unit;
    } cases[] = {{0, 1}, {1e9, 1}, {3e9, 1}, {0, 1e-9}};
    const double means = 162.0 / 462, variances = 345.0 / 462;
    const auto montecarlo = [](double exact) { return 4 * std::sqrt(exact * (1 - exact) / 9999); };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "offset " << c.offset << " unit " << c.unit);
        TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
        for (double v : a)
            s.x1.push_back((c.offset + v) * c.unit);
        for (double v : b)
            s.x2.push_back((c.offset + v) * c.unit);
        setrandomseed(-2);
        const QString t = ttests(s, 99, 9999);
        expectShown(value(t, "Exact permutation:", 2), means);
        EXPECT_NEAR(value(t, "Monte Carlo permutation:", 2), means, montecarlo(means));
        setrandomseed(-2);
        const QString f = Ftests(s, 9999);
        expectShown(value(f, "Exact permutation:", 2), variances);
        EXPECT_NEAR(value(f, "Monte Carlo permutation:", 2), variances, montecarlo(variances));
    }
}

TEST(MannWhitney, SeparatedAndConstantSamples)
{
    const TwoSamples s = samples({1, 2, 3}, {4, 5, 6});
    const MannWhitneyRanks r = mannwhitneyranks(s.x1, 3, s.x2, 3);
    EXPECT_EQ(r.sum1, 6);
    EXPECT_EQ(r.u, 0);
    EXPECT_DOUBLE_EQ(r.z, 4 / std::sqrt(5.25));
    EXPECT_DOUBLE_EQ(mannwhitneyexactp(r), 0.1);

    // U at the centre: z = 0 and p = 1.
    const TwoSamples centred = samples({1, 4, 5}, {2, 3, 6});
    EXPECT_EQ(mannwhitneyranks(centred.x1, 3, centred.x2, 3).z, 0);

    const QString m = manntests(samples({2, 2, 2}, {2, 2, 2, 2}), 99);
    EXPECT_EQ(value(m, "Mean rank:"), 4);
    EXPECT_EQ(value(m, "Mean rank:", 3), 4);
    EXPECT_EQ(value(m, "Mann-Whitn U :"), 6);
    EXPECT_EQ(value(m, "z :"), 0);
    EXPECT_EQ(value(m, "z :", 3), 1);
    EXPECT_EQ(value(m, "Monte Carlo permutation:", 2), 1);
    EXPECT_EQ(value(m, "Exact permutation:", 2), 1);
}

TEST(Mood, AgainstScipy)
{
    // median_test(ties='below', correction=False)
    const QString m = moodtests(fixture());
    expectShown(value(m, "Chi2:"), 5.529336734693877);
    expectShown(value(m, "Chi2:", 3), 0.018700192887553313);
    EXPECT_NEAR(value(moodtests(samples({1, 2, 3}, {4, 5, 6})), "Chi2:"), 6, 1e-6);
    // Nothing above the median: an empty row, df = 0 and p = 1.
    const QString top = moodtests(samples({1, 5, 5}, {5, 5, 5}));
    EXPECT_EQ(value(top, "Chi2:"), 0);
    EXPECT_EQ(value(top, "Chi2:", 3), 1);
}

TEST(KolmogorovSmirnov, DistanceAndPermutations)
{
    setrandomseed(-2);
    TwoSamples s = fixture();
    const QString k = kstests(s, 999);
    expectShown(value(k, "D :"), 0.75); // ks_2samp
    // Exact: 84 of the 6435 splits reach D (Python enumeration; R ks.test).
    expectShown(value(k, "D :", 3), 84.0 / 6435);

    // Each round's distance takes tied values from both samples at once:
    // every split of (1, 1, 1, 2, 2, 2) lies at least 1/3 apart.
    EXPECT_EQ(kstwoperm(vec({1, 1, 2}), vec({1, 2, 2}), 199, 1.0 / 3), 1);
    // Separated samples: 2 of the 20 splits reach D = 1.
    EXPECT_NEAR(kstwoperm(vec({1, 2, 3}), vec({4, 5, 6}), 9999, 1), 0.1, 0.015);
}

// The permutation p of samples whose distance D the splits reach by other
// counts of the two samples (2/7 is 5/7 - 3/7 in the first and 3/7 - 1/7 in
// other splits, which differ as floating-point numbers) against the exact share of all splits at least
// D apart (Python, itertools.combinations over the pooled values, ties as
// they are): 3240 of 3432 and 3293 of 5005. The 9999 rounds' p lies within
// the 99.9 % binomial interval of the exact p (R: (qbinom(c(0.0005,
// 0.9995), 9999, p) + 1) / 10000); compared as floating-point numbers the
// equal distances fell short and gave 0.65 and 0.44.
TEST(KolmogorovSmirnov, PermutationPCountsEqualDistances)
{
    struct Case {
        TarrayD x1, x2;
        double low, high;
    };
    const Case cases[] = {
        {vec({34, 11, 36, 12, 16, 15, 2}), vec({12, 21, 12, 9, 33, 33, 24}), 0.9364, 0.9515},
        {vec({32, 33, 33, 23, 30, 30}), vec({23, 37, 36, 30, 32, 15, 21, 11, 40}), 0.6423, 0.6735},
    };
    setrandomseed(-2);
    for (const Case &c : cases) {
        TarrayD a = c.x1, b = c.x2;
        double D, p;
        kstwosample(int(a.size()) - 1, int(b.size()) - 1, a, b, D, p);
        const double pp = kstwoperm(c.x1, c.x2, 9999, D);
        EXPECT_GE(pp, c.low);
        EXPECT_LE(pp, c.high);
    }
}

// Null simulation: 2000 pairs of samples of 7 values each drawn from 1 .. 10
// (std::mt19937, many ties), the exact p of each enumerated here over all
// 3432 splits of its pooled values (the distance as the whole number
// max |c1 n2 - c2 n1| over the ends of the runs of equal values). With
// 99 rounds each, the rounds that reach D number a sum of binomials of mean
// sum 99 p and variance sum 99 p (1 - p); the count lies within 3.29
// standard deviations of that mean (a 99.9 % interval). Compared as
// floating-point numbers, equal distances made by other counts fell short
// and the count was far below.
TEST(KolmogorovSmirnov, PermutationPAgainstEnumerationUnderTheNull)
{
    constexpr int n1 = 7, n2 = 7, n = n1 + n2, rounds = 99;
    std::mt19937 engine(17);
    std::uniform_int_distribution<int> value(1, 10);
    // The distance of the split that puts the sorted values whose flag is
    // set in the first sample, times n1 n2.
    const auto distance = [](const std::vector<double> &sorted, const std::vector<char> &first) {
        int c1 = 0, c2 = 0, most = 0;
        for (int i = 0; i < n; ++i) {
            ++(first[size_t(i)] ? c1 : c2);
            if (i + 1 == n || sorted[size_t(i) + 1] != sorted[size_t(i)])
                most = std::max(most, std::abs(c1 * n2 - c2 * n1));
        }
        return most;
    };
    setrandomseed(-2);
    double reached = 0, mean = 0, variance = 0;
    for (int pair = 0; pair < 2000; ++pair) {
        TarrayD a(n1 + 1, 0.0), b(n2 + 1, 0.0);
        std::vector<std::pair<double, char>> pooled;
        for (int i = 1; i <= n1; ++i)
            pooled.emplace_back(a[size_t(i)] = value(engine), 1);
        for (int i = 1; i <= n2; ++i)
            pooled.emplace_back(b[size_t(i)] = value(engine), 0);
        std::sort(pooled.begin(), pooled.end());
        std::vector<double> sorted;
        std::vector<char> first;
        for (const auto &[v, f] : pooled) {
            sorted.push_back(v);
            first.push_back(f);
        }
        const int observed = distance(sorted, first);
        std::vector<char> split(size_t(n), 0);
        std::fill(split.begin() + n2, split.end(), 1);
        int splits = 0, far = 0;
        do {
            far += distance(sorted, split) >= observed;
            ++splits;
        } while (std::next_permutation(split.begin(), split.end()));
        const double exact = double(far) / splits;
        mean += rounds * exact;
        variance += rounds * exact * (1 - exact);

        const TarrayD x1 = a, x2 = b;
        double D, p;
        kstwosample(n1, n2, a, b, D, p);
        reached += std::round(kstwoperm(x1, x2, rounds, D) * (rounds + 1)) - 1;
    }
    EXPECT_NEAR(reached, mean, 3.29 * std::sqrt(variance));
}

TEST(AndersonDarling, AgainstScipy)
{
    // anderson_ksamp(midrank=False): the standardised statistic.
    struct Case {
        TwoSamples s;
        double T;
    };
    const Case cases[] = {{fixture(), 5.001303734973431},
                          {samples({1, 1, 2, 3, 3, 4}, {2, 3, 4, 4, 5, 5, 6}), 2.3119053567948944},
                          {samples({1.2, 3.4, 2.2, 5.1, 0.7, 3.3, 2.9, 4.4, 1.8, 2.5},
                                   {2.9, 6.1, 4.4, 5.5, 7.2, 3.9, 6.8, 5.0, 4.1, 6.6, 5.9, 3.5}),
                           5.8856856731166385}};
    for (const Case &c : cases)
        EXPECT_NEAR(andersondarling2(c.s.x1, c.s.x2).T, c.T, 1e-9);

    // The fitted distribution at its joints. Its polynomial dips below 0 from
    // T = -1.0925 down (-0.000415 at T = -1.095, a p of 1.0004), and the fit
    // ends at T = 5, from where its value there, 0.005588164106466342
    // (evaluated in Python), bounds the p: never a p above 1 or of 0.
    EXPECT_DOUBLE_EQ(andersondarlingp(0.326), 1 - 0.99638 * (1 - 0.3461 * std::exp(-1.0332 * 0.326)));
    EXPECT_EQ(andersondarlingp(-1.095), 1);
    EXPECT_EQ(andersondarlingp(-1.1000001), 1);
    EXPECT_EQ(andersondarlingp(std::nan("")), 1);
    for (double T : {5.0, 7.7, 1e6})
        EXPECT_NEAR(andersondarlingp(T), 0.005588164106466342, 1e-15) << T;
    EXPECT_GT(andersondarlingp(4.999), 0.005588164106466342);

    // Likert answers of 30 and 30 people: scipy's T is 7.675678666377892,
    // its own interpolated p below 0.001, as the permutations find.
    const auto likert = [](std::initializer_list<int> counts) {
        TarrayD v(1, 0.0);
        int answer = 1;
        for (int count : counts) {
            v.insert(v.end(), size_t(count), answer);
            ++answer;
        }
        return v;
    };
    const TarrayD a = likert({10, 8, 6, 4, 2}), b = likert({2, 4, 6, 8, 10});
    const AndersonDarling ad = andersondarling2(a, b);
    EXPECT_NEAR(ad.T, 7.675678666377892, 1e-9);
    EXPECT_TRUE(ad.pbound);
    setrandomseed(-2);
    const QString text = adtest(TwoSamples{QStringLiteral("A"), QStringLiteral("B"), a, b});
    EXPECT_TRUE(text.contains("<ind x=\"330\">&lt; 0.005588<br>")) << text.toStdString();
    EXPECT_EQ(value(text, "Monte Carlo permutation, N=999:", 2), 0.001);
}

TEST(AndersonDarling, Permutations)
{
    setrandomseed(-2);
    // One repeated value: A2 = 0 and every round ties with it.
    const QString constant = adtest(samples({4, 4, 4}, {4, 4, 4, 4}));
    EXPECT_EQ(value(constant, "A2mn :"), 0);
    EXPECT_EQ(value(constant, "Monte Carlo permutation, N=999:", 2), 1);
    EXPECT_NEAR(andersondarlingpermp(vec({1, 2, 3}), vec({4, 5, 6}), andersondarling2(vec({1, 2, 3}), vec({4, 5, 6})).A2),
                0.1, 0.04);
    EXPECT_TRUE(adtest(sized(2000, 1999)).contains("Monte Carlo permutation, N=999:"));
    EXPECT_TRUE(adtest(sized(2000, 2000))
                    .endsWith("<br>Monte Carlo permutation test not executed because of large sample size<br>"));
    // The p is shown with four digits; beyond the fit's end (T 5.0013) as
    // the bound at its end.
    EXPECT_TRUE(adtest(fixture()).contains("<ind x=\"330\">&lt; 0.005588<br>"));
}

TEST(EppsSingleton, Markup)
{
    // W2 and p: scipy epps_singleton_2samp with t scaled to 0.4/s and 0.8/s.
    const QString e = eppstest(samples({1.2, 3.4, 2.2, 5.1, 0.7, 3.3, 2.9, 4.4, 1.8, 2.5},
                                       {2.9, 6.1, 4.4, 5.5, 7.2, 3.9, 6.8, 5.0, 4.1, 6.6, 5.9, 3.5}));
    expectShown(value(e, "W2 :"), 11.819328942481963);
    expectShown(value(e, "W2 :", 3), 0.018746590340210506);
    EXPECT_TRUE(e.endsWith("<br><br>Small sample correction was applied<br><br>Distributions are significantly different<br>"));
    EXPECT_TRUE(eppstest(samples({2, 2, 2}, {2, 2, 5})).endsWith("<br><br><i>Singular matrix, could not compute the test</i><br>"));
}

// Whole numbers of thirds written to 15 digits: the values are the
// decimals written (beside 1e13 one decimal, .3 and .7), and W2 and p are
// scipy's epps_singleton_2samp of those decimals with t scaled as above.
TEST(EppsSingleton, ThirdsWrittenTo15DigitsAreTheDecimalsWritten)
{
    const double a[] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7}, d[] = {1, -1, 1, 2, -1, 1, 2, -2, 1, 1, -1, 3};
    const struct {
        double offset, W2, p;
    } cases[] = {{0, 0.9354964049834447, 0.9194139606529642},
                 {1e9, 0.9354930918613281, 0.919414446029416},
                 {-7.3e8, 0.9354960736729048, 0.9194140091904056},
                 {1e13, 0.9009804640776061, 0.9244201141431527}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "beside " << c.offset);
        TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
        for (int k = 0; k < 12; ++k) {
            s.x1.push_back(tiedtenths::writtento15digits(c.offset + a[k] / 3));
            s.x2.push_back(tiedtenths::writtento15digits(c.offset + (a[k] + d[k]) / 3));
        }
        const QString e = eppstest(s);
        expectShown(value(e, "W2 :"), c.W2);
        expectShown(value(e, "W2 :", 3), c.p);
    }
}

// Twelve and twelve whole numbers of sevenths (tiedtenths::seventhsets) written to 2 decimals (0.14,
// 0.29, ..., 3.00), near 0 and beside 1e13 ("10000000000000.14"): the
// values are the hundredths written, and W2 and p are scipy's
// epps_singleton_2samp of the hundredths with t scaled to 0.4/s and 0.8/s
// (s half the distance between the quartiles, each the mean of the two
// middle values of its quarter of the pooled sample).
TEST(EppsSingleton, SeventhsToTwoDecimalsFarFromZeroAreTheHundredthsWritten)
{
    const struct {
        double W2, p;
    } sets[] = {{4.265208780088677, 0.3713019529771099},
                {5.686854046553044, 0.22378654608674442},
                {0.8333016068720933, 0.9339285834381388},
                {3.2813354942976463, 0.5118949107521129}};
    for (int set = 0; set < 4; ++set)
        for (const long long offset : {0LL, 10000000000000LL}) {
            SCOPED_TRACE(testing::Message() << "set " << set << " beside " << offset);
            TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), {0}, {0}};
            for (int k = 0; k < 12; ++k) {
                s.x1.push_back(tiedtenths::writtenseventh(offset, set, 0, k));
                s.x2.push_back(tiedtenths::writtenseventh(offset, set, 1, k));
            }
            const QString e = eppstest(s);
            expectShown(value(e, "W2 :"), sets[set].W2);
            expectShown(value(e, "W2 :", 3), sets[set].p);
        }
}

TEST(CoefficientOfVariation, ByHand)
{
    // The deviations, normal scores and T worked through by hand (scores from
    // scipy's norm.ppf).
    struct Case {
        TwoSamples s;
        double cv1, cv2, T, E, z, p2;
    };
    const Case cases[] = {
        {samples({1, 2, 5}, {3, 4, 11}), 78.06247497998, 72.6483157256779, 1.7065591698171176, 1.3449406841731837,
         0.5165983900449435, 0.6054365397964243},
        {samples({2, 3, 7, 4}, {5, 1, 6}), 54.006172486732176, 66.14378277661477, 2.0981987619532143, 1.413327912294886,
         0.8279665661229776, 0.40768943466937924}};
    setrandomseed(-2);
    for (const Case &c : cases) {
        const QString t = cvartests(c.s, 999);
        expectShown(value(t, "CV:"), c.cv1);
        expectShown(value(t, "CV:", 3), c.cv2);
        expectShown(value(t, "T :"), c.T);
        expectShown(value(t, "Expected T :"), c.E);
        expectShown(value(t, "z :"), c.z);
        expectShown(value(t, "p (two-tailed):"), c.p2);
        expectShown(value(t, "p (one-tailed):"), c.p2 / 2);
        const auto [lo, hi] = interval(t, "95% conf.:");
        EXPECT_LT(lo, hi);
    }
}

TEST(CoefficientOfVariation, Refusals)
{
    EXPECT_TRUE(cvartests(samples({1, 0, 2}, {1, 2, 3}), 9).endsWith("<br><b>Zero or negative value in column 1</b><br>"));
    EXPECT_TRUE(cvartests(samples({1, 2, 3}, {1, -2, 3}), 9).endsWith("<br><b>Zero or negative value in column 2</b><br>"));
    // Both samples symmetric about their median on the log scale: every
    // deviation is ln 2, so every score is the same.
    const QString t = cvartests(samples({1, 2, 4}, {4, 2, 1}), 9);
    EXPECT_TRUE(t.contains("<b>Expected <i>T </i>:</b>"));
    EXPECT_TRUE(t.endsWith("<br><br>Zero standard error on <i>T</i>, <i>z</i> test failed<br>"));
}

// Whole numbers moved by a few 1e-9 and written to 9 decimals (the doubles
// hold them to 1e-15): the splits are those of the values as written, not
// of the whole numbers. An enumeration of the 12870 splits over exact
// fractions (Python itertools) gives 1103/2145 for the values as written
// and 1 for the whole numbers (3 2 2 2 2 2 1 3 against 2 3 2 1 2 1 2 3,
// whose sums differ by an odd number); the Monte Carlo p of 9999 rounds
// lies within four standard errors of the first.
TEST(PermutationOfMeans, WholeNumbersWithAJitterAreTheValuesAsWritten)
{
    const TwoSamples s{QStringLiteral("A"), QStringLiteral("B"),
                       rankdesigns::column({"2.999999997", "2.000000001", "1.999999999", "2.000000004", "2.000000003",
                                            "2.000000001", "0.999999999", "3.000000002"}),
                       rankdesigns::column({"1.999999997", "3.000000004", "1.999999996", "1.000000002", "1.999999996",
                                            "0.999999999", "1.999999996", "2.999999999"})};
    const double exact = 1103.0 / 2145, d = meandifference(s.x1, s.x2);
    EXPECT_NEAR(exactmeansp(s, d), exact, 1e-14);
    double p = 0;
    setrandomseed(-2);
    permtestmeans(s.x1, s.x2, d, p, 9999);
    EXPECT_NEAR(p, exact, tiedtenths::montecarloband(exact, 9999));
}

// Random designs (rankdesigns.py: ordinary data to 1-3 decimals and in full,
// whole numbers with a jitter of 1e-9), the first eight values of x against
// those of y: the exact permutation p of the difference of means, an
// enumeration of the 12870 splits of the values as written over exact
// fractions (Python itertools).
TEST(PermutationOfMeans, RandomDesignsAgainstExactFractions)
{
    for (const rankdesigns::Design &c : rankdesigns::designs) {
        if (std::isnan(c.two))
            continue;
        const std::vector<const char *> x(c.x.begin(), c.x.begin() + 8), y(c.y.begin(), c.y.begin() + 8);
        const TwoSamples s{QStringLiteral("A"), QStringLiteral("B"), rankdesigns::column(x), rankdesigns::column(y)};
        EXPECT_NEAR(exactmeansp(s, meandifference(s.x1, s.x2)), c.two, 1e-14) << c.kind << " " << c.x[0];
    }
}

} // namespace twosampletests_test
