#pragma once
// Confidence intervals on the ends of a taxon's stratigraphic range.
//
// Parametric: from the number of fossiliferous horizons H, assuming they
// lie at random within the true range, the one-ended factor alpha and the
// two-ended factor beta in range lengths beyond the observed ends.
//
// Distribution-free: from the sorted gaps between the levels of a column,
// the gaps that bound the C-quantile of gap size with 95 % confidence by
// the binomial distribution.

#include "numlib/arrays.h"

#include <QString>
#include <array>

namespace rangeconf {

// The confidence levels of both dialogs' results, in their order.
inline constexpr std::array<double, 3> parametriclevels = {0.80, 0.95, 0.99};
inline constexpr std::array<double, 3> freelevels = {0.5, 0.8, 0.95};

// alpha such that the oldest (or youngest) end lies within alpha range
// lengths beyond the observed end with probability C.
double alphafactor(int H, double C);
// Probability that both ends lie within alpha range lengths, minus C.
double fx(double alpha, double H, double C);
// Bisection on fx between the bracket ends x1 and x2; 0 without a sign change.
double rtbis(double x1, double x2, double xacc, double H, double C);
// The two-ended factor with the bracket for C = 0.80, 0.95 or 0.99.
double betafactor(int H, double C);

// The result markup of the three typed entries, or the message of the first
// entry that cannot be read.
QString parametrictext(const QString &horizons, const QString &oldest, const QString &youngest);

// ln of the binomial coefficient n over r.
double LnPermute(int n, int r);
// xlow: the largest count of N binomial trials of probability C whose
// cumulative probability is below gamma (-1 when none is); xup: the smallest
// count whose cumulative probability exceeds 1 - gamma.
void computeranks(double C, double gamma, int N, int &xlow, int &xup);

// The bounds of one confidence level of a column: ranks from 0 (-1 and N
// when undefined) and the gap sizes they select (lower 0 and upper -1 when
// undefined).
struct FreeBound {
    int xlow = -1, xup = 0;
    double lower = 0, upper = -1;
};
struct FreeColumn {
    TarrayD levels;                     // the column's values, ascending, [1..n]
    int gaps = 0;                       // n - 1
    std::array<FreeBound, 3> bounds;    // per freelevels entry
};
// The column's non-missing values in row order; false when fewer than 6.
bool freecolumn(const TarrayD &values, FreeColumn &column);
// The lower and upper bound of each level as the grid shows them: "0" and
// "*" when undefined, else the gap at 5 significant digits (more where two
// bounds need them to read apart), free of the rounding of the levels'
// difference (0.09 of depths near 10000 is 0.0900000000001455).
std::array<QString, 6> freeboundtexts(const FreeColumn &column);
inline const QString tooFewLevels = QStringLiteral("At least 6 levels must be given in each column");

} // namespace rangeconf
