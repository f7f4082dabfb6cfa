#pragma once
// Values as they were written, and the rounding they carry.
//
// A value is the double it is stored as, which reads back as the shortest
// decimal text that gives that double: the decimal it was written as. Far
// from zero the doubles' spacing is a large share of the values' spread
// (tenths beside 1e13 are each off by up to 1e-3), so figures formed from
// the stored doubles move with the offset: two splits of tenths whose sums
// are equal come out apart as measured. Figures whose ties must not move
// with the data's origin are therefore formed from the readings:
//
// - A set of values is centred on its lower median only when every value
//   has the median's sign and at least half its size, so that centring
//   loses nothing (values from 1e-18 to 1 stay as they are).
// - When the doubles hold every value's shortest decimal with room to
//   spare (its last place at least four of their spacings at that value:
//   tenths beside 1e14, hundredths beside 1e13, 9 decimals beside 5), the
//   values are taken as those decimals: each
//   reading is the double nearest its decimal difference from the centre's,
//   computed exactly, and the same table at any such offset gives the same
//   doubles. No value moves by more than half its own last unit.
// - Otherwise each reading is the stored value less the centre in doubles
//   (exact near the centre: binary steps beside 2^40 stay exact), carrying
//   half a unit in the last place of the stored value (the most by which
//   it misses what it records), unless every value is a binary step held
//   exactly (its lowest binary digit two places above the doubles' spacing:
//   64ths beside 1e13), and the subtraction's own rounding where it is not
//   exact.
//
// No grid is fitted to values. Values themselves compare as stored; a
// figure derived from them ties with another when they differ by no more
// than the rounding their inputs carry, propagated, plus the arithmetic's.

#include "numlib/arrays.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

// The readings of the present values of v[1..] and the rounding each
// carries (0 for a missing value, which stays missing); exact tells whether
// every value was read exactly (as its decimal, or as a binary step held).
struct Readings {
    TarrayD value, rounding;
    bool exact = true;
};
Readings readings(const TarrayD &v);

// The readings' values; exact, when given, tells whether they are exact
// decimals (Readings::exact).
TarrayD recordedvalues(const TarrayD &v, bool *exact = nullptr);
// A location of the present values of v[1..] (meanvec, medianvec) from
// their readings, in the values' own origin.
double recordedlocation(const TarrayD &v, double (*location)(const TarrayD &));
// a[i] - b[i] (or a[i] - b), missing where either is: the differences of
// pairs, or of values from a typed value, from the decimals of both when
// every one is read as its decimal, else in doubles. rounding, when given,
// receives what each difference carries.
TarrayD recordeddifferences(const TarrayD &a, const TarrayD &b, TarrayD *rounding = nullptr);
TarrayD recordeddifferences(const TarrayD &a, double b, TarrayD *rounding = nullptr);
// The readings of each column 1..cols of rows 1..rows, on its own; exact
// tells whether every column was read as its decimals, rounding (when
// given) receives what each cell carries. On a cancelled background task it
// stops between columns.
TarrayDD recordedcolumns(const TarrayDD &data, int rows, int cols, bool *exact = nullptr,
                         TarrayDD *rounding = nullptr);
// The cells of rows 1..rows and columns 1..cols read together (one centre
// for the whole table), for tests that compare values across columns.
TarrayDD recordedtable(const TarrayDD &data, int rows, int cols, TarrayDD *rounding = nullptr);
// Samples (values from 1) pooled, read together and split again: one
// centre for all, so that differences between the samples stay. rounding,
// when given, receives what each value carries, split alike.
std::vector<TarrayD> recordedsamples(const std::vector<TarrayD> &samples, std::vector<TarrayD> *rounding = nullptr);

// The most by which the rounding readings carry moves a figure formed from
// them: figure(values) formed again with each value moved by its rounding,
// up or down by roundingpatterns patterns of signs (equal values alike).
// The worst pattern (each sign that of the figure's slope in its value)
// moves the figure by the sum of the slopes' sizes times the roundings,
// at most the root of the number of values moved times their root sum of
// squares, which the change under random signs estimates within a factor
// of 2: the largest change is scaled by both. Two such figures (an observed and a
// permuted statistic) tie within twice this plus the arithmetic's rounding;
// for exact decimals it is the rounding of their doubles only.
template <class Values, class Figure>
double carriedrounding(const Values &values, const Values &rounding, Figure figure);

// The rounding of arithmetic on terms of size scale: the same figure formed
// in another order (a sum of a few thousand terms) misses itself by up to
// this share of its terms' size.
inline constexpr double arithmeticshare = 4096 * DBL_EPSILON;
// Whether a and b are the same figure: within rounding (what their inputs
// carry) of each other, plus the arithmetic's rounding of figures of their
// size. An infinite figure equals only itself.
bool equalwithinrounding(double a, double b, double rounding);

// One unit in the last place of x (0 for 0 and for a non-finite x).
double storedrounding(double x);

// Values moved by their rounding, up or down by a sign taken from all the
// bits of the value and of pattern: equal values move alike (ties stay
// ties), other values move apart as their rounding may; measures of what
// rounding moves a figure by take the largest change over roundingpatterns
// patterns.
inline constexpr unsigned roundingpatterns = 4;
// x moved by rounding, up or down by its sign for pattern.
double movedby(double x, double rounding, unsigned pattern);

// values moved by their rounding (TarrayD from 1, TarrayDD from [1][1]),
// missing values as they are.
TarrayD movedby(const TarrayD &values, const TarrayD &rounding, unsigned pattern);
TarrayDD movedby(const TarrayDD &values, const TarrayDD &rounding, unsigned pattern);
// The number of values that carry rounding.
size_t roundedcount(const TarrayD &rounding);
size_t roundedcount(const TarrayDD &rounding);

// Whether the task running this has been cancelled: the measures below then
// stop between patterns (their figure is not used).
bool roundingcancelled();

template <class Values, class Figure>
double carriedrounding(const Values &values, const Values &rounding, Figure figure)
{
    const double base = figure(values);
    double largest = 0;
    for (unsigned pattern = 0; pattern < roundingpatterns && !roundingcancelled(); ++pattern) {
        const double change = std::fabs(figure(movedby(values, rounding, pattern)) - base);
        if (std::isfinite(change))
            largest = std::max(largest, change);
    }
    return 2 * largest * std::sqrt(double(roundedcount(rounding)));
}

// The rounding of a figure formed from values of size up to |largest|, as a
// difference of two of them is: 8 units in the last place of largest.
double valuerounding(double largest);

// Whether residuals (of an error term, of a fit, deviations about a mean)
// are none but rounding: their sum of squares no more than that of bounds,
// the most by which the rounding the values carry and the arithmetic's move
// each residual (in a unit of its own, so that residuals near 1e-160 or
// 1e160 neither vanish nor overflow when squared).
bool residualswithinrounding(const std::vector<double> &residuals, const std::vector<double> &bounds);
// The arithmetic's part of such a bound: a residual formed from values of
// size up to largest, less means they share (one rounding at that size),
// then from sums of a few thousand deviations of size up to deviation.
double residualarithmetic(double largest, double deviation);

// The largest |v[i]| over the present values v[1..].
double largestmagnitude(const TarrayD &v);
