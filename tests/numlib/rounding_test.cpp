// Ties within the rounding of the values' last digits, and values as
// recorded, by hand.
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/rounding.h"
#include "tiedtenths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <vector>

namespace rounding_test {

// Differences of tenths at 3.7e7 that are 0.4 in the data come out
// 0.40000000596 and 0.39999999851: equal within the rounding of values of
// that size (8 units in the last place, 6.6e-8), not within 1e-9 of their
// own size; 0.4 and 0.5 stay apart.
TEST(Rounding, DifferencesFarFromZeroTieWithinTheValuesRounding)
{
    const double a = (3.7e7 + 1.2) - (3.7e7 + 0.8), b = (3.7e7 + 3.5) - (3.7e7 + 3.1);
    ASSERT_NE(a, b);
    const double rounding = valuerounding(3.7e7 + 3.5);
    EXPECT_DOUBLE_EQ(rounding, 8 * DBL_EPSILON * (3.7e7 + 3.5));
    EXPECT_TRUE(equalwithinrounding(a, b, rounding));
    EXPECT_FALSE(equalwithinrounding(a, b, 0));
    EXPECT_FALSE(equalwithinrounding(a, 0.5, rounding));
    EXPECT_TRUE(equalwithinrounding(1, 1 + 1e-10, 0)); // within 1e-9 of their size
    // An infinite statistic (a count where none was expected) ties only with itself.
    EXPECT_FALSE(equalwithinrounding(12.5, INFINITY, 0));
    EXPECT_TRUE(equalwithinrounding(INFINITY, INFINITY, 0));
    // The permutation counts' comparison: below the observed by a share of
    // the terms' scale reaches it.
    EXPECT_TRUE(reachesobserved(1 - 1e-12, 1));
    EXPECT_TRUE(reachesobserved(1e-12, 2e-12, 1));
    EXPECT_FALSE(reachesobserved(1e-12, 2e-12));
}

// The same decimals far from zero, recorded: centred on their lower median
// and on their grid they are the doubles nearest the decimal differences
// (by hand: 0.3, 0.1, 0.2, 0.5, 0.2, 0.4 less 0.2), the same at every offset
// where the doubles still tell tenths apart (a unit in the last place of
// 0.002 beside 1e13, 0.016 beside 1e14), and so are whole numbers beside
// 1.7e15, which the doubles hold exactly (their differences are already
// whole). Missing values stay missing.
TEST(Rounding, RecordedValuesAreTheSameAtEveryOffset)
{
    const double tenths[] = {0.3, 0.1, 0.2, 0.5, 0.2, 0.4};
    const TarrayD expected{0, 0.1, -0.1, 0, 0.3, 0, 0.2, missingcode};
    for (const double offset : {0.0, 3.3e9, 1e13, 1e14, -1e14}) {
        TarrayD v{0};
        for (const double x : tenths)
            v.push_back(offset + x);
        v.push_back(missingcode);
        EXPECT_EQ(recordedvalues(v), expected) << testing::PrintToString(recordedvalues(v)) << " at " << offset;
    }
    const double whole[] = {7, 3, 12, 5, 5};
    for (const double offset : {0.0, 1e14, 1.7e15}) {
        TarrayD v{0};
        for (const double x : whole)
            v.push_back(offset + x);
        EXPECT_EQ(recordedvalues(v), (TarrayD{0, 2, -2, 7, 0, 0})) << offset;
    }
    // Tenths beside 1e15 are held only to 0.125: no grid of tenths is told
    // apart, and the differences stay as stored.
    const TarrayD far{0, 1e15 + 0.1, 1e15 + 0.3, 1e15 + 0.6};
    EXPECT_EQ(recordedvalues(far), (TarrayD{0, far[1] - far[2], 0, far[3] - far[2]}));
    // Values on no grid stay as their differences.
    EXPECT_EQ(recordedvalues(TarrayD{0, 0.1234, 0.5, 0.9173}), (TarrayD{0, 0.1234 - 0.5, 0, 0.9173 - 0.5}));
    // Values whose differences pass the largest double stay as they are.
    const TarrayD huge{0, 1e308, -1e308, -1e308};
    EXPECT_EQ(recordedvalues(huge), huge);
}

// Values on grids no power of ten holds, as whole numbers k of their steps
// beside offsets where each carries a rounding of 6e-8 to 1e-3: recorded,
// they are the multiples of one step, k less their lower median 3 times it, so that sums of
// them tie as the whole numbers do (by hand). 32nds beside 1e13, held
// exactly, lie within that rounding of hundredths too (1/32 0.00125 from
// 0.03), and were moved there: the grid of 1/32 holds them exactly.
TEST(Rounding, RecordedValuesOnAnyGridAreMultiplesOfItsStep)
{
    const double k[] = {2, 5, 0, 3, 7, 4, 2, 11};
    for (const double step : {1.0 / 3, 1.4142135623730951, 0.7 / 3})
        for (const double offset : {0.0, 1e9, 3.3e9, -7.3e8, 1e13}) {
            TarrayD v{0};
            for (const double x : k)
                v.push_back(offset + x * step);
            const TarrayD r = recordedvalues(v);
            const double unit = r[2] / 2;
            EXPECT_NEAR(unit, step, 1e-3 * step) << step << " at " << offset;
            for (size_t i = 1; i < r.size(); ++i)
                EXPECT_DOUBLE_EQ(r[i], (k[i - 1] - 3) * unit) << step << " at " << offset << " " << i;
        }
    // 32nds and 64ths beside 1e13, each given as its multiple of its step
    // and its lower median, with few multiples: a step of a 64th of 1 was
    // not tried below values of 0.1, and the steps that hold 64ths up to
    // 3/64 within that rounding span 1/67 to 1/61, whose simplest fraction
    // 1/62 was taken, as 2/43 for multiples of 3/64. With one size, +-2/64
    // about 1e13 miss +-0.03 by 1/800 on either side, each within a unit
    // (1/512) of it, and were put on hundredths; but each stored value lies
    // within half a unit of what it records, and about one centre the two
    // are 1/400 apart from their points, more than their two halves.
    const struct {
        double step, median;
        std::vector<double> k;
    } sets[] = {{32, 0, {9, -8, 0, -7, 8, 1, -1}},
                {64, 0, {2, 2, 0, -3, 3, 2, 0, 0}},
                {64, -3, {3, -3, -3, 3, -9, -9, -9, 6}},
                {64, 0, {-2, 0, 2, 2, -2, 0}}};
    for (const auto &set : sets)
        for (const double offset : {0.0, 1e13}) {
            TarrayD v{0}, expected{0};
            for (const double x : set.k) {
                v.push_back(offset + x / set.step);
                expected.push_back((x - set.median) / set.step);
            }
            EXPECT_EQ(recordedvalues(v), expected) << offset << " " << set.k[0];
        }
}

// Values as a spreadsheet or text file writes them, to 15 significant
// digits: thirds beside 1e9 read 1000000000.33333 and .66667, beside 1e13
// .3 and .7, whose sums split as decimals (.33333 + .33333 is not .66667).
// Written so, near 0 and at every offset, the thirds k of 3 are recorded as
// the doubles nearest (k - 4) / 3 (4 their lower median, by hand), the same
// doubles everywhere; steps of the root of 2 (k up to 20) as whole multiples
// of one step near it. 64ths beside 1e13 need 17 digits and are held
// exactly, not moved onto hundredths.
TEST(Rounding, ValuesWrittenTo15DigitsAreOnTheirGrid)
{
    using tiedtenths::writtento15digits;
    const double thirds[] = {2, 5, 0, 3, 7, 4, 2, 11, 9, 1, 6, 8};
    for (const double offset : {0.0, 1e9, 3.3e9, 1e13, -7.3e8}) {
        TarrayD v{0}, expected{0};
        for (const double k : thirds) {
            v.push_back(writtento15digits(offset + k / 3));
            expected.push_back((k - 4) / 3);
        }
        EXPECT_EQ(recordedvalues(v), expected) << offset;
    }
    const double roots[] = {3, 14, 0, 7, 20, 9, 1, 17, 5, 12};
    for (const double offset : {0.0, 1e9, 1e13}) {
        TarrayD v{0};
        for (const double k : roots)
            v.push_back(writtento15digits(offset + k * std::sqrt(2.0)));
        const TarrayD r = recordedvalues(v);
        const double unit = r[2] / (14 - 7);
        EXPECT_NEAR(unit, std::sqrt(2.0), 1e-2) << offset;
        for (size_t i = 1; i < r.size(); ++i)
            EXPECT_DOUBLE_EQ(r[i], (roots[i - 1] - 7) * unit) << offset << " " << i;
    }
    const double sixtyfourths[] = {9, -31, 0, -7, 45, 1, -1, 17};
    TarrayD v{0}, expected{0};
    for (const double k : sixtyfourths) {
        v.push_back(1e13 + k / 64);
        expected.push_back(k / 64);
    }
    EXPECT_EQ(recordedvalues(v), expected);
}

// The mean and median of whole numbers of thirds written to 15 digits are
// those of the thirds (by hand: 87/36 and 8.5/3) at every offset, to the
// doubles' resolution there (a few units in the last place); beside 1e13
// the readings keep one decimal, and their own median is 2.8. Values too far
// apart to be recorded about a centre keep their own.
TEST(Rounding, LocationsOfWrittenThirdsAreThoseOfTheThirds)
{
    const double first[] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7}, second[] = {4, 7, 2, 14, 5, 11, 6, 12, 10, 3, 10, 10};
    for (const double offset : {0.0, 1e9, -7.3e8, 1e13}) {
        TarrayD a{0}, b{0};
        for (int k = 0; k < 12; ++k) {
            a.push_back(tiedtenths::writtento15digits(offset + first[k] / 3));
            b.push_back(tiedtenths::writtento15digits(offset + second[k] / 3));
        }
        const double resolution = std::max(4 * std::fabs(offset) * DBL_EPSILON, 1e-15);
        EXPECT_NEAR(recordedlocation(a, meanvec), offset + 87.0 / 36, resolution) << offset;
        EXPECT_NEAR(recordedlocation(b, medianvec), offset + 8.5 / 3, resolution) << offset;
    }
    EXPECT_EQ(recordedlocation({0, -1e308, 1e308, 1.7e308}, medianvec), 1e308);
}

// Values written to 15 digits whose grid is that of their decimals stay on
// it: five random decimals beside 1e9 (a unit of 1e-5, as wide as their
// written rounding) lie within it of many a coarser grid, a few tenths
// beside 1e13 (.3, .7, 1.0, 1.3, 2.0) on thirds, by chance, and so do
// sixteen tenths differences from their centre, within the rounding of two
// written values (0.1), when each may take its own, and fifteen whose
// thirds' misses of +-0.067 no one rounding of the centre explains; recorded,
// they are the doubles nearest the decimal differences (by hand).
TEST(Rounding, WrittenDecimalsOnNoCoarserGridStayDecimals)
{
    const double fifths[] = {12345, 67891, 3, 50217, 99990, 24681, 70003, 41112};
    TarrayD v{0}, expected{0};
    for (const double k : fifths) {
        v.push_back(1e9 + k / 1e5);
        expected.push_back((k - 41112) / 1e5);
    }
    EXPECT_EQ(recordedvalues(v), expected);
    const double tenths[] = {3, 10, 7, 20, 13};
    v = expected = {0};
    for (const double k : tenths) {
        v.push_back(1e13 + k / 10);
        expected.push_back((k - 10) / 10);
    }
    EXPECT_EQ(recordedvalues(v), expected);
    const double nearthirds[] = {-10, -9, -7, -6, -4, -3, -1, 0, 1, 3, 4, 6, 7, 9, 10, 11};
    const double splitthirds[] = {-24, -20, -16, -13, -10, -6, -3, 0, 4, 6, 10, 14, 16, 20, 24};
    for (const auto &set : {std::vector<double>(std::begin(nearthirds), std::end(nearthirds)),
                            std::vector<double>(std::begin(splitthirds), std::end(splitthirds))}) {
        v = expected = {0};
        for (const double k : set) {
            v.push_back(1e13 + (k + 50) / 10);
            expected.push_back(k / 10);
        }
        EXPECT_EQ(recordedvalues(v), expected);
    }
}

// The differences of pairs of tenths beside 3.7e7 and from a typed value:
// 0.4 and -0.7 each, as the decimals give them (by hand); a missing value on
// either side leaves the difference missing.
TEST(Rounding, RecordedDifferencesOfPairs)
{
    const TarrayD a{0, 3.7e7 + 1.2, 3.7e7 + 3.5, 3.7e7 - 0.3, missingcode};
    const TarrayD b{0, 3.7e7 + 0.8, 3.7e7 + 3.1, 3.7e7 + 0.4, 3.7e7};
    EXPECT_EQ(recordeddifferences(a, b), (TarrayD{0, 0.4, 0.4, -0.7, missingcode}));
    EXPECT_EQ(recordeddifferences(a, 3.7e7 + 0.8), (TarrayD{0, 0.4, 2.7, -1.1, missingcode}));
    // Twelve pairs of thirds written to 15 digits beside 1e13
    // (10000000000001.3 less 10000000000001.0 is 0.3, less 10000000000000.7
    // 0.6): the differences are the doubles nearest the thirds (by hand).
    const double first[] = {3, 8, 1, 12, 6, 10, 4, 14, 9, 2, 11, 7}, d[] = {1, -1, 1, 2, -1, 1, 2, -2, 1, 1, -1, 3};
    TarrayD x{0}, y{0}, expected{0};
    for (int i = 0; i < 12; ++i) {
        x.push_back(tiedtenths::writtento15digits(1e13 + first[i] / 3));
        y.push_back(tiedtenths::writtento15digits(1e13 + (first[i] + d[i]) / 3));
        expected.push_back(-d[i] / 3);
    }
    EXPECT_EQ(recordeddifferences(x, y), expected);
}

} // namespace rounding_test
