#pragma once
// Ranks of the distances of a matrix, for the rank-based tests (ANOSIM).
// Both routines work on the strict lower triangle (entries [i][j], j < i),
// read row by row: [2][1], [3][1], [3][2], [4][1], ...

#include "numlib/arrays.h"

// Replaces the n(n-1)/2 lower-triangle entries of d by their ranks 1..m,
// tied entries (equal to within 1e-9 of the largest) sharing the mean of
// their ranks. The diagonal and the upper
// triangle are left as they are.
void rankdistances(TarrayDD &d, int n);

// Mean rank of the pairs within groups (0 when nwithin is 0) and between
// groups, from a ranked lower triangle and one group number per row.
// ranksum is the sum of all ranks of the triangle, nwithin and nbetween the
// numbers of pairs in one group and in different groups (nbetween > 0).
void anosimranks(const TarrayDD &r, const TarrayI &groups, int n, int nwithin, int nbetween, double &meanbetween,
                 double &meanwithin, double ranksum);
