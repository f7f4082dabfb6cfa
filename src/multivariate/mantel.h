#pragma once
// The Mantel test: Pearson's r of the lower triangles of two distance
// matrices of the same objects, or with a third matrix the partial r of the
// first two with the third held constant, tested by permuting the objects of
// the first matrix.
//
// A permutation keeps the matrix and moves an index vector pi instead:
// entry (i, j) of the shuffled matrix is the original (pi(i), pi(j)), and
// swapping rows and columns a and b of it is swapping pi(a) and pi(b).

#include "multivariate/distancetests.h"
#include "numlib/records.h"

#include <vector>

// The rows (1-based, in row order) of each block k = 1..blocks: the rows
// whose group number is k; a row without a group number is in none.
std::vector<std::vector<int>> mantelblockrows(const Tmyarray &arr, int blocks);
// The columns a block uses: the last column holding a value in any of its
// rows (0 when none does).
int mantelfindN(const Tmyarray &arr, const std::vector<int> &rows);
// A block's values: its rows, columns 1..ncols.
TarrayDD mantelblockdata(const Tmyarray &arr, const std::vector<int> &rows, int ncols);

// An M x M distance matrix standardized on its lower triangle (mean 0,
// sample variance 1) and mirrored, stored row-major in M*M values.
struct MantelMatrix {
    int M = 0;
    std::vector<double> c;
    double at(int i, int j) const { return c[size_t(i - 1) * M + (j - 1)]; } // 1-based
};
// False when all off-diagonal distances are equal (no variance).
bool mantelstandardize(const TarrayDD &dist, int M, MantelMatrix &out);
// Sum over the lower triangle of a(pi(i), pi(j)) b(i, j) / (K - 1), K the
// pairs; pi 0-based, nullptr for the identity.
double mantelcorr(const MantelMatrix &a, const MantelMatrix &b, const int *pi = nullptr);
// (r12 - r13 r23) / sqrt((1 - r13^2)(1 - r23^2)); 0 when r13 or r23 is
// within 1e-12 of +1 or -1.
double mantelpartial(double r12, double r13, double r23);
// One round's shuffle: M transpositions of pi, a then b drawn as
// trunc(u M) + 1.
void mantelshuffle(std::vector<int> &pi);

struct MantelInput {
    std::vector<DistanceData> blocks; // two or three, equal numbers of rows
    int permutations = 9999;
};

enum class MantelOutcome { done, buildfailed, zerovariance, cancelled };

struct MantelResult {
    MantelOutcome outcome = MantelOutcome::done;
    int matrix = 0; // the matrix (1..3) that failed or has no variance
    int permutations = 0;
    double R = 0, p = 1;
};

// Builds, standardizes and tests (reports progress and polls cancellation
// of its task).
MantelResult manteltest(const MantelInput &in);
