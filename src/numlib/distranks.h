#pragma once
// Ranks of the distances of a matrix, for the rank-based tests (ANOSIM).
// Both routines work on the strict lower triangle (entries [i][j], j < i),
// read row by row: [2][1], [3][1], [3][2], [4][1], ...

#include "numlib/arrays.h"
#include "numlib/distances.h"

#include <functional>

// Whether the distances of the index follow the values' last digits: not
// for the indices of presence, sequences, mixed types (codes), random draws
// or a matrix given as it is.
bool distancesfollowdigits(simindex index);

// Whether the index's distances stay the same when a column is shifted
// (Euclidean, Gower, Manhattan, Mahalanobis).
bool distancesfreeoforigin(simindex index);

// The values the index's distances are formed from: for distances free of
// the origin the columns as recorded (recordedcolumns), so that distances
// equal in the data are equal as measured at any offset; the data as they
// are otherwise.
TarrayDD distancesource(simindex index, const TarrayDD &data, int nrows, int ncols);

// How far the distances dist (rows 1..nrows, built by distancematrix from
// distancesource of data with the index) move when every value moves by the
// rounding it carries (distanceinputs), up or down
// by patterns of signs (movedby, the largest over roundingpatterns), alike
// for equal values. 0 for the indices of presence, sequences, mixed types
// (codes), random draws or a matrix given as it is, whose distances do not
// follow the values' last digits. Decimals read exactly (tenths beside 1e13)
// carry only the rounding of their readings, as beside 0.
double distancerounding(simindex index, const TarrayDD &data, const TarrayDD &dist, int nrows, int ncols);

// The values the distances of the index are built from (distancesource)
// and what each carries (rounding): its reading's rounding where the
// distances are formed from readings, half a unit in its last place
// otherwise.
TarrayDD distanceinputs(simindex index, const TarrayDD &raw, int nrows, int ncols, TarrayDD &rounding);

// What the rounding the values carry moves figure(distances) by
// (carriedrounding over the values): a permuted statistic of the distances
// within twice this of the observed one ties with it. 0 for the indices
// whose distances do not follow the values' digits.
double carriedbydistances(simindex index, const TarrayDD &raw, int nrows, int ncols,
                          const std::function<double(const TarrayDD &)> &figure);

// Within what a distance of the index is 0, as a row's distance to itself
// is: twice what the values' rounding moves it by (rounding, from
// distancerounding), and the rounding of the builder's own arithmetic. The
// measures formed as the complement of a ratio of at most 1 (1 - r for
// Cosine and the correlations, a chord between unit vectors, the
// presence-absence and sequence indices) work on figures of size 1: two rows
// of one positive value each lie 1.1E-16 apart under Cosine, not 0. The
// others (sums of differences) work on figures of the distance's own size,
// whose rounding never reaches 0.
double distancezerotolerance(simindex index, double rounding);

// What each distance of the index carries when two are compared: what the
// values' rounding moves it by (distancerounding) and, for the measures
// formed as the complement of a ratio, half the rounding of the builder's
// arithmetic on figures of size 1 that distancezerotolerance allows (each of
// the two carries its half): the distances of rows of whole numbers to two
// rows alike under Cosine, equal as exact figures (1.65E-10), come out 2E-16
// apart, which the largest distance does not bound when every one is small.
double distancecarried(simindex index, const TarrayDD &raw, const TarrayDD &dist, int nrows, int ncols);

// Within what two of the n(n-1)/2 lower-triangle entries of d are tied: twice
// rounding (distancecarried: both may move) plus the arithmetic's rounding
// of figures the size of the largest (arithmeticshare).
double distancetietolerance(const TarrayDD &d, int n, double rounding);

// Replaces the n(n-1)/2 lower-triangle entries of d by their ranks 1..m,
// tied entries (within distancetietolerance of the first of a run) sharing
// the mean of their ranks. The diagonal and the upper triangle are left as
// they are.
void rankdistances(TarrayDD &d, int n, double rounding = 0);

// Mean rank of the pairs within groups (0 when nwithin is 0) and between
// groups, from a ranked lower triangle and one group number per row.
// ranksum is the sum of all ranks of the triangle, nwithin and nbetween the
// numbers of pairs in one group and in different groups (nbetween > 0).
void anosimranks(const TarrayDD &r, const TarrayI &groups, int n, int nwithin, int nbetween, double &meanbetween,
                 double &meanwithin, double ranksum);
