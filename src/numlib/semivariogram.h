#pragma once
// The experimental semivariogram of values over pairs of places and the four
// models fitted to it. Every pair (i, k), k < i, in the order i = 1..n,
// k = 1..i-1, has a distance and a semivariance, half the squared difference
// of its two values. Pairs are grouped into equal distance classes from 0 to
// the largest distance (lower bound included, upper excluded: the farthest
// pair falls in no class) and averaged (the classical estimator).
//
// The pair list is not stored: its n(n-1)/2 entries are worked out from the
// places whenever they are needed, so thousands of points stay small.

#include "numlib/arrays.h"

#include <cstdint>

class SemivarPairs {
public:
    SemivarPairs() = default;
    // Points (x, y) 1..n with values z: Euclidean distances.
    static SemivarPairs frompoints(const TarrayD &x, const TarrayD &y, const TarrayD &z, int n);
    // A symmetric distance matrix 1..n by 1..n between places with values z.
    static SemivarPairs fromdistances(const TarrayDD &distances, const TarrayD &z, int n);

    int places() const { return n_; }
    std::int64_t count() const { return std::int64_t(n_) * (n_ - 1) / 2; }
    double maxdistance() const { return maxdistance_; }
    double distance(int i, int k) const;
    double semivariance(int i, int k) const { return 0.5 * (z_[i] - z_[k]) * (z_[i] - z_[k]); }
    // The distances of all pairs in their order, from 1 (for a histogram).
    TarrayD distances() const;

private:
    int n_ = 0;
    TarrayD x_, y_, z_;
    TarrayDD distances_; // empty for points
    double maxdistance_ = 0;
};

// Mean distance and mean semivariance of classes 1..numbins; an empty class
// has 0 for both and a count of 0.
struct SemivarBins {
    int numbins = 0;
    double maxxsemi = 0; // the largest pair distance
    TarrayD bindvec, binsvec;
    std::vector<std::int64_t> counts;
};
SemivarBins calcbins(const SemivarPairs &pairs, int numbins);

enum SemivarModelKind { spherical = 0, exponential = 1, gaussianmodel = 2, cubic = 3 };

// The shape of a model at a = h / range with nugget 0 and scale 1; 0 for a
// model number outside 0..3.
double semivarshape(int model, double a);

struct SemivarModel {
    int model = -1; // -1: not specified yet
    double nugget = 0, scale = 0, range = 0;
    // The model's semivariance at distance h: the nugget at h = 0.
    double operator()(double h) const;
};

// The start values: nugget 0, range 0.8 times the largest distance, scale the
// largest class semivariance.
SemivarModel semivarstart(const SemivarBins &bins, int model);

// Sum over the classes, empty ones included, of the squared deviation of the
// class semivariance from the model at the class distance.
double semivarsserror(const SemivarBins &bins, const SemivarModel &model);

// Least squares of the class semivariances on 1 and the model's shape at a
// given range: the nugget and scale at least 0 that fit best, and the sum of
// squares.
struct SemivarFit {
    double nugget = 0, scale = 0, chisq = 0;
    bool converged = true; // false when the decomposition did not converge
};
SemivarFit fitsemivariogram(const SemivarBins &bins, int model, double range);

// The grid search of every model over 1500 ranges from 0.001 to 1.5 times the
// largest distance, nugget and scale (both at least 0) fitted for each; the
// first smallest sum of squares wins (models 0 to 3, ranges ascending), and
// only when it is below that of the start model, which is kept otherwise (a
// start with no model, no range or a negative nugget or scale has none to
// beat). converged is false when some decomposition did not converge.
struct SemivarOptimum {
    SemivarModel model;
    bool converged = true;
};
SemivarOptimum optimizesemivariogram(const SemivarBins &bins, const SemivarModel &start = {});
