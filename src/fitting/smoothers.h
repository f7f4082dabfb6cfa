#pragma once
// The simple smoothers of an evenly spaced series: moving average, Gaussian
// kernel, moving median, first-order exponential (AR1), Savitzky-Golay of
// order 2 or 4 and non-local means. Missing values stay missing; the
// others are smoothed over the present values of their window.

#include "numlib/arrays.h"

enum class SmootherKind { MovingAverage, Gaussian, MovingMedian, AR1, SavitzkyGolay2, SavitzkyGolay4, NonLocalMeans };

struct SmootherOptions {
    SmootherKind kind = SmootherKind::MovingAverage;
    int points = 3;      // window length w; every smoother uses the odd window 2·(w div 2) + 1
    double alpha = 0.5;  // AR1: weight of the previous smoothed value
    double lambda = 1;   // non-local means: the scale of patch distances (0: no smoothing)
};

// The smoothed vec[1..n].
TarrayD smoothseries(const TarrayD &vec, int n, const SmootherOptions &options);

// Savitzky-Golay coefficients of the ld-th derivative for a polynomial of
// order m over nl points left and nr right of the centre, into c[1..np] in
// wrap-around order: c[1] the centre, c[1 + k] the k-th point to the left,
// c[np + 1 - k] the k-th to the right.
void savgol(TarrayD &c, int np, int nl, int nr, int ld, int m);
