// Values as written, the rounding they carry, and ties within it, by hand.
#include "numlib/classictests.h"
#include "numlib/descriptive.h"
#include "numlib/rounding.h"
#include "tiedtenths.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

namespace rounding_test {

// A value as a text file holds it: the double nearest the text.
double read(const std::string &text) { return std::strtod(text.c_str(), nullptr); }

// Figures tie within what their inputs carry plus the arithmetic's rounding
// (2^-40 of their size), not within a share of 1e-9: whole numbers with a
// jitter of 1e-9 stay apart.
TEST(Rounding, FiguresTieWithinTheirCarriedRoundingOnly)
{
    const double a = (3.7e7 + 1.2) - (3.7e7 + 0.8), b = (3.7e7 + 3.5) - (3.7e7 + 3.1);
    ASSERT_NE(a, b);
    // Each stored value carries a unit in its last place: 7.5e-9 at 3.7e7.
    const double carried = 4 * storedrounding(3.7e7 + 3.5);
    EXPECT_TRUE(equalwithinrounding(a, b, carried));
    EXPECT_FALSE(equalwithinrounding(a, b, 0));
    EXPECT_FALSE(equalwithinrounding(a, 0.5, carried));
    EXPECT_FALSE(equalwithinrounding(1, 1 + 1e-10, 0));
    EXPECT_FALSE(equalwithinrounding(5.000000001, 5.000000002, 0));
    EXPECT_TRUE(equalwithinrounding(1, 1 + 4 * DBL_EPSILON, 0));
    // An infinite statistic (a count where none was expected) ties only with itself.
    EXPECT_FALSE(equalwithinrounding(12.5, INFINITY, 0));
    EXPECT_TRUE(equalwithinrounding(INFINITY, INFINITY, 0));
    // The permutation counts' comparison: below the observed by the
    // arithmetic's share of the terms' scale, or by what the inputs carry,
    // reaches it.
    EXPECT_TRUE(reachesobserved(1 - 1e-14, 1));
    EXPECT_FALSE(reachesobserved(1 - 1e-10, 1));
    EXPECT_TRUE(reachesobserved(1e-14, 2e-14, 1));
    EXPECT_FALSE(reachesobserved(1e-12, 2e-12));
    EXPECT_TRUE(reachesobserved(1 - 1e-7, 1, 1, 2e-7));
}

// Tenths, whole numbers and hundredths read as their decimals: centred on
// their lower median, each is the double nearest its decimal difference
// (by hand: 0.3, 0.1, 0.2, 0.5, 0.2, 0.4 less 0.2), the same at every offset
// where the doubles' spacing is no coarser than the decimals' last place
// (0.002 beside 1e13, 0.016 beside 1e14, 0.25 beside 1.7e15 for whole
// numbers), whatever the number of digits the text was written with.
TEST(Rounding, ReadingsAreTheSameAtEveryOffset)
{
    const char *tenths[] = {"3", "1", "2", "5", "2", "4"};
    const TarrayD expected{0, 0.1, -0.1, 0, 0.3, 0, 0.2, missingcode};
    for (const std::string offset : {"0", "3300000000", "1000000000000", "10000000000000", "100000000000000"})
        for (const std::string padding : {"", "0000", "00000000"}) {
            TarrayD v{0};
            for (const char *t : tenths)
                v.push_back(read(offset + "." + t + padding));
            v.push_back(missingcode);
            bool exact = false;
            const TarrayD r = recordedvalues(v, &exact);
            EXPECT_EQ(r, expected) << testing::PrintToString(r) << " at " << offset << padding;
            EXPECT_TRUE(exact);
        }
    const double whole[] = {7, 3, 12, 5, 5};
    for (const double offset : {0.0, 1e14, 1.7e15}) {
        TarrayD v{0};
        for (const double x : whole)
            v.push_back(offset + x);
        EXPECT_EQ(recordedvalues(v), (TarrayD{0, 2, -2, 7, 0, 0})) << offset;
    }
    // Negative values far from zero (-99999999999999.7 ...) read as written;
    // their lower median is -99999999999999.3.
    TarrayD negative{0};
    for (const char *t : tenths)
        negative.push_back(read(std::string("-99999999999999.") + t));
    EXPECT_EQ(recordedvalues(negative), (TarrayD{0, 0, 0.2, 0.1, -0.2, 0.1, -0.1}));
    // Tenths beside 1e15 are held only to 0.125: their texts need a finer
    // place than the doubles tell apart, and the values stay as stored.
    const TarrayD far{0, 1e15 + 0.1, 1e15 + 0.3, 1e15 + 0.6};
    EXPECT_EQ(recordedvalues(far), (TarrayD{0, far[1] - far[2], 0, far[3] - far[2]}));
    // Values whose differences pass the largest double stay as they are.
    const TarrayD huge{0, 1e308, -1e308, -1e308};
    EXPECT_EQ(recordedvalues(huge), huge);
}

// Values that span many orders of magnitude, or lie on both sides of zero,
// are not centred: centring 1e-18 on 0.44 would leave -0.44.
TEST(Rounding, ValuesCentringWouldRoundStayAsStored)
{
    const TarrayD spanning{0, 1e-18, 2e-18, 0.3, 0.44, 1.05};
    EXPECT_EQ(recordedvalues(spanning), spanning);
    const TarrayD onesgrid{0, 0.1234, 0.5, 0.9173};
    EXPECT_EQ(recordedvalues(onesgrid), onesgrid);
    const TarrayD signs{0, -0.5, 0.25, 3};
    EXPECT_EQ(recordedvalues(signs), signs);
    // Differences of pairs are formed from the pairs' own decimals.
    const TarrayD a{0, 1e-18, 3e-18, 0.41}, b{0, 2e-18, 5e-18, 0.44};
    EXPECT_EQ(recordeddifferences(a, b), (TarrayD{0, -1e-18, -2e-18, -0.03}));
}

// Binary steps far from zero, which the doubles hold exactly (k/1024 beside
// 2^40, eighths beside 1e15, 64ths beside 1e13), are read exactly: their
// texts need more places than the doubles tell apart, and the values less
// their centre are exact differences of doubles.
TEST(Rounding, BinaryStepsStayExact)
{
    const double k[] = {9, -31, 0, -7, 45, 1, -1, 17};
    for (const auto &[offset, step] : {std::pair{0x1p40, 1024.0}, {1e15, 8.0}, {1e13, 64.0}, {1.7e12, 1024.0}}) {
        TarrayD v{0}, expected{0};
        for (const double x : k) {
            v.push_back(offset + x / step);
            expected.push_back(x / step);
        }
        EXPECT_EQ(recordedvalues(v), expected) << offset;
    }
}

// Whole numbers with a jitter written to 9 decimals are those decimals: the
// differences of pairs, and from a typed value, are exact decimals (by
// hand), and no two that differ by 1e-9 come out equal.
TEST(Rounding, JitteredDecimalsKeepTheirDigits)
{
    const TarrayD a{0, read("7.000000002"), read("4.999999999"), read("12.000000001")};
    const TarrayD b{0, read("5.000000001"), read("3.000000000"), read("10.000000000")};
    TarrayD carried;
    const TarrayD d = recordeddifferences(a, b, &carried);
    EXPECT_EQ(d, (TarrayD{0, read("2.000000001"), read("1.999999999"), read("2.000000001")}));
    EXPECT_LT(carried[1], 1e-15);
    EXPECT_EQ(recordeddifferences(a, 5.0), (TarrayD{0, read("2.000000002"), read("-0.000000001"), read("7.000000001")}));
}

// Texts of 17 digits (thirds beside 1e9, as repr writes them) have more
// places than the doubles hold: the values stay as stored and each carries
// half a unit in its last place (6e-8), within which sums equal in thirds tie.
TEST(Rounding, FullLengthTextsCarryTheirStoredRounding)
{
    const double thirds[] = {2, 5, 0, 3, 7, 4, 2, 11};
    TarrayD v{0};
    for (const double k : thirds) {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", 1e9 + k / 3);
        v.push_back(read(text));
    }
    const Readings r = readings(v);
    EXPECT_FALSE(r.exact);
    for (size_t i = 1; i < v.size(); ++i) {
        EXPECT_EQ(r.value[i], v[i] - v[4]); // the lower median, 1e9 + 3/3
        EXPECT_GE(r.rounding[i], storedrounding(1e9) / 2);
    }
    // 2/3 + 5/3 and 0 + 7/3: equal in thirds, apart as stored, tied within
    // what the four values carry.
    const double left = r.value[1] + r.value[2], right = r.value[3] + r.value[5];
    EXPECT_TRUE(equalwithinrounding(left, right, r.rounding[1] + r.rounding[2] + r.rounding[3] + r.rounding[5]));
}

// Thirds written with one decimal beside 1e13 (10000000000001.3) are the
// tenths they were written as, as R reads them; their mean is that of the
// tenths, in the values' own origin.
TEST(Rounding, ValuesWrittenWithFewDigitsAreThoseDecimals)
{
    using tiedtenths::writtento15digits;
    const double thirds[] = {2, 5, 0, 3, 7, 4, 2, 11, 9, 1, 6, 8};
    TarrayD v{0}, expected{0};
    for (const double k : thirds) {
        v.push_back(writtento15digits(1e13 + k / 3));
        // 10 k / 3 tenths rounded, less the lower median's (4/3: 13 tenths).
        expected.push_back((std::nearbyint(10 * k / 3) - 13) / 10);
    }
    EXPECT_EQ(recordedvalues(v), expected);
    // 2/3 .. 8/3 to one decimal: 0.7 1.7 0 1 2.3 1.3 0.7 3.7 3 0.3 2 2.7, mean 19.4 / 12.
    EXPECT_NEAR(recordedlocation(v, meanvec), 1e13 + 19.4 / 12, 4e13 * DBL_EPSILON);
    EXPECT_EQ(recordedlocation({0, -1e308, 1e308, 1.7e308}, medianvec), 1e308);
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
}

} // namespace rounding_test
