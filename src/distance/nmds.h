#pragma once
// Non-metric multidimensional scaling by direct rank matching. At every
// iteration the distances of all pairs of points are ranked, each pair's rank
// is compared with the range of ranks its dissimilarity takes among all
// dissimilarities (a tie block shares one range), and every point moves along
// its pair directions in proportion to the rank differences. Eleven runs are
// made, the first from principal coordinates and ten from random
// configurations; the run with the smallest rank stress is kept (the earlier
// run on equal stress) and turned onto its principal axes.
//
// Pairs (a, b), a < b, of the points 0..M-1 are numbered 1..P in row order.

#include "numlib/arrays.h"

#include <functional>
#include <vector>

// The SLATEC routine SPSORT (Singleton's quicksort): the permutation IPERM[1..N]
// that puts the N values X[startindex..startindex+N-1] in ascending order
// (KFLAG 1; 2 also sorts X; -1 and -2 descending). Equal values come out in
// the order this routine leaves them. IER: 0, 1 for N < 1, 2 for a bad KFLAG.
void SPSORT(TarrayD &X, int N, TarrayI &IPERM, int KFLAG, int &IER, int startindex);

// A configuration of M points in D dimensions: coordinate k (0..D-1) of point
// i (0..M-1) at [k * M + i].
using Nmdsconfig = std::vector<double>;

// The ten random starts, drawn in run order, dimension by dimension and
// points in order, each coordinate one call of fraction.
std::vector<Nmdsconfig> nmdsrandomstarts(int M, int D, int count, const std::function<double()> &fraction);

// The dissimilarity rank range [lo, hi] of each pair (1..P) of the M x M
// matrix carr (1-based), dissimilarities within distancetietolerance of
// the first of a run (rounding: distancecarried) in one tie block.
struct Nmdsranks {
    std::vector<int> a, b;   // the points of pair p
    std::vector<int> lo, hi; // its first and last position among the sorted dissimilarities
};
Nmdsranks nmdsranks(const TarrayDD &carr, int M, double rounding = 0);

// The pairs 1..P ordered by their configuration distances, iteration after
// iteration. Without exact ties every correct sort gives SPSORT's
// permutation, so a bucket sort over the range of the distances orders them,
// reading the pairs in the last iteration's order; on ties (or values that
// are not finite) SPSORT sorts the fresh pair list.
class Nmdsdistanceorder {
public:
    explicit Nmdsdistanceorder(int P);
    // iperm[1..P]: the pairs by ascending dist[1..P] (dist is not changed).
    void sort(TarrayD &dist, TarrayI &iperm);

private:
    struct Keyed {
        double d;
        int p;
    };
    bool bucketsort(double lo, double hi);
    void sortbucket(int first, int end);
    // Writes keyed_'s order into iperm; false when two distances are equal.
    bool distinct(TarrayI &iperm) const;

    int P_;
    bool warm_ = false;
    std::vector<Keyed> keyed_, spread_;
    std::vector<int> counts_;
};

// One run from start (overwritten with the final configuration).
struct Nmdsrun {
    Nmdsconfig x;
    double stress = 0;
    std::vector<int> iperm; // the pairs (1..P) in the order of the last iteration's distances
    int iterations = 0;
    bool coincided = false; // a normalisation met coinciding points
};
Nmdsrun nmdsrun(const Nmdsranks &ranks, int M, int D, Nmdsconfig start, const std::function<bool()> &stopped);

// The principal coordinates start: exponent 2, the first D coordinates
// scaled by the square roots of their eigenvalues (negative ones as 0); an
// axis without eigenvector (D = 3, M = 2) is 0.
Nmdsconfig nmdspcostart(const TarrayDD &carr, int M, int D);

// What a computation reports to its window: progress (0..100) and whether to
// stop; both are called on the computing thread only.
struct Nmdsprogress {
    std::function<void(int)> progress = [](int) {};
    std::function<bool()> cancelled = [] { return false; };
};

struct Nmdsresult {
    int M = 0, D = 2;
    TarrayD vec1, vec2, vec3;   // the best configuration, points 1..M, on its principal axes
    double beststress = 0;      // NaN when a run's points coincided
    int bestrun = 0;            // 1..11
    TarrayD shepvec1, shepvec2; // the Shepard data 1..P: target rank, obtained rank
    bool coincided = false;
    bool cancelled = false;
};

// The eleven runs (principal coordinates start, then randomstarts in order),
// on parallel threads when parallel is set, the best chosen in run order and
// oriented: principal axes, then each axis turned so that its first point is
// not above its last.
Nmdsresult nmdsruns(const TarrayDD &carr, int M, int D, const std::vector<Nmdsconfig> &randomstarts,
                    const Nmdsprogress &report, bool parallel = true, double rounding = 0);
