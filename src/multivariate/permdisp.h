#pragma once
// The test for equal multivariate dispersions: the rows placed by principal
// coordinates of the distance matrix, each row's distance z to its group's
// centroid, and a one-way ANOVA of z whose F is judged by permuting the
// group labels of z (the distances are not recomputed), overall and for
// every pair of groups.
//
// Of the K = min(rows, columns) leading axes only those whose eigenvalue
// lies beyond the rounding of the centred matrix enter the coordinates: the
// others are zero up to rounding or, under a non-Euclidean measure,
// negative.
//
// A sum of squares of the distances to centroid is 0 only within the
// rounding they carry, never by a share of another sum: the values of each
// group (within) or the group means (between) are then alike within it.
// Distances to centroid of 1 and 1.0000001 differ; those that rows alike
// under Cosine leave (1E-16, the rounding of 1 - r) do not.

#include "multivariate/permanova.h"

#include <vector>

// Double-centres the n x n matrix a (from 1) in place: a[i][j] + grand mean
// - row mean i - column mean j.
void doublecentre(TarrayDD &a, int n);

// The rounding of the centred matrix of distances up to largest, each
// within zero of its value (distancezerotolerance): the arithmetic's on
// figures of the largest squared distance's size, and the distances'
// rounding carried into n entries of a row. An eigenvalue within it is 0.
double centredrounding(double largest, double zero, int n);

// The principal coordinates of the n x n distance matrix dist (from 1), of
// at most K axes: rows 1..n, columns 1..axes (the axes kept, whose
// eigenvalues exceed rounding).
TarrayDD principalcoordinates(const TarrayDD &dist, int n, int K, double rounding, int &axes);

// Each row's Euclidean distance to the mean of its group's coordinates.
std::vector<double> centroiddistances(const TarrayDD &x, int n, int axes, const std::vector<int> &groups, int ng);

struct ZAnova {
    double ssb = 0, ssw = 0;
    int dfb = 0, dfw = 0;
    double msb() const { return ssb / dfb; }
    double msw() const { return ssw / dfw; }
};
// The one-way ANOVA of z[0..n-1] by the labels 1..ng (the labels present
// count as groups).
ZAnova zanova(const std::vector<double> &z, const std::vector<int> &labels, int ng);

using PermdispInput = GroupTestInput;

enum class PermdispOutcome { done, distancefailed, zerovariance, cancelled };

struct Permdisp {
    PermdispOutcome outcome = PermdispOutcome::done;
    int permutations = 0;
    std::vector<double> z; // per row
    ZAnova anova;
    double F = NaN, p = NaN;
    FPairs pairs;
};

// The whole analysis (progress and cancellation through its task).
Permdisp permdisp(const PermdispInput &in);
