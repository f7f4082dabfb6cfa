#pragma once
// Ties within the rounding that values' own last digits leave in them.
// Values far from zero carry it in every figure formed from them: tenths at
// an offset of 1e9 are each off by up to 6e-8, so two splits of such values
// whose sums are equal as measured, or two differences of 0.4, come out some
// 1e-7 apart, far more than any share of their own size. Figures formed from
// the same values are judged equal within that rounding.

#include "numlib/arrays.h"

#include <functional>

// A value of x moved by 8 units in its last place, up or down by a sign
// taken from all the bits of x and pattern: equal values move alike (ties
// stay ties), other values move apart as their rounding may.
double movedbyrounding(double x, unsigned pattern = 0);

// The rounding of a figure formed from values of size up to |largest|, as a
// difference of two of them is: 8 units in the last place of largest.
double valuerounding(double largest);

// The largest |v[i]| over the present values v[1..].
double largestmagnitude(const TarrayD &v);

// How far statistic(values) moves when every present value of values[1..]
// moves by movedbyrounding: the largest over roundingpatterns patterns of
// signs, so that no one pattern's cancellation (or few distinct values all
// moved alike) hides it. 0 when the statistic is not finite.
inline constexpr unsigned roundingpatterns = 4;
double statisticrounding(const TarrayD &values, const std::function<double(const TarrayD &)> &statistic);
// The same for a statistic of several vectors or of tables: moved(pattern)
// gives the statistic with every value moved by movedbyrounding with that
// pattern, at the statistic of the values as they are.
double movedrounding(double at, const std::function<double(unsigned pattern)> &moved);
// data with every present value moved by movedbyrounding(value, pattern).
TarrayD movedvalues(const TarrayD &data, unsigned pattern);
TarrayDD movedvalues(const TarrayDD &data, unsigned pattern);

// Whether a and b are the same figure: within rounding of each other, or
// within tieshare (1e-9) of the larger of them, whichever is wider. An
// infinite figure equals only itself.
inline constexpr double tieshare = 1e-9;
bool equalwithinrounding(double a, double b, double rounding);
