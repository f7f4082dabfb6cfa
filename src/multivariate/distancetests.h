#pragma once
// What the distance-based permutation tests share: the data of a run (the
// selection's values with the chosen index and its "Mixed" choices), the
// matrix of a subset of rows, and the ranked lower triangle that the
// rank-based tests (ANOSIM) permute.

#include "numlib/arrays.h"
#include "numlib/distances.h"

#include <cstdint>
#include <functional>
#include <vector>

// The data and measure of one run. mixed.reuse is set once its choices were
// asked on the GUI thread, so every build of the run uses them.
struct DistanceData {
    TarrayDD data; // rows 1..n, columns 1..ncols
    int n = 0, ncols = 0;
    simindex index = simindex::euclidean;
    Tmixeddistrequest mixed;
};

// A run of a test of the groups of the first Group column.
struct GroupTestInput {
    DistanceData d;
    std::vector<int> groups; // per row, 1..ng
    int ng = 0;
    int permutations = 9999;
};

// A run of a test of two crossed factors.
struct TwoFactorInput {
    DistanceData d;
    std::vector<int> a, b; // per row, levels of the first and second Group column
    int nA = 0, nB = 0;
    int permutations = 9999;
};

// The data of the given rows (1-based, in order) for a build: k x ncols, or
// for a user-supplied matrix the k x k block of those rows and their columns.
DistanceData subsetdata(const DistanceData &all, const std::vector<int> &rows);

// The rows (from 1, in order) whose label in groups (one per row) is i or
// j, and those labels.
void pairrows(const std::vector<int> &groups, int i, int j, std::vector<int> &rows, std::vector<int> &labels);

// The rounds of shuffle, started from labels and each continuing from the
// labels the previous one left, whose labels pass test (called from several
// threads at once) are counted into count; progress(done) after each block
// of rounds. false when the run was cancelled. cost: operations of one test.
bool countrounds(std::vector<int> labels, int permutations, const std::function<void(std::vector<int> &)> &shuffle,
                 const std::function<bool(const int *)> &test, double cost,
                 const std::function<void(int64_t done)> &progress, int64_t &count);
// (count + 1) / (permutations + 1).
double permutationp(int64_t count, int permutations);

// Builds the distance matrix, under a measure that no shift of a column
// changes (Euclidean, Gower, Manhattan, Mahalanobis) from the columns as
// recorded (recordedcolumns); false (the builder has shown its message) when
// it failed.
bool builddistances(DistanceData &d, TarrayDD &dist);

// The ranks of a lower triangle as doubled ranks (integers even with ties),
// row by row: [2][1], [3][1], [3][2], ... Sums of them are exact.
struct RankedTriangle {
    int n = 0;
    std::vector<int32_t> doubled;
    int32_t at(int i, int j) const { return doubled[size_t(i - 1) * (i - 2) / 2 + (j - 1)]; } // j < i
};
// Builds and ranks, ties decided within the rounding the data's values
// leave in their distances; false (the builder has shown its message) when
// the build failed.
bool rankeddistances(DistanceData d, RankedTriangle &t);
