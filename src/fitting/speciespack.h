#pragma once
// Species packing: one Gaussian response curve a e^(-(x - b)^2 / (2 c^2))
// per taxon along a gradient, fitted by least squares from the
// abundance-weighted mean and spread of the gradient.

#include "numlib/arrays.h"

struct TaxonResponse {
    bool fitted = false; // false: no usable values (shown as NA, no curve)
    double a = 0, b = 0, c = 0; // maximum, optimum, tolerance (the width, never negative)
};

struct SpeciesPacking {
    TarrayD tvec;            // the gradient by row, missing values kept
    double minx = 0, maxx = 0;
    double spread = 0;       // the standard deviation of the gradient, the resolution of the optima
    std::vector<TaxonResponse> taxa; // from 1
};

// Column 1 of arr[1..M][..] is the gradient, columns 2..N+1 the taxa.
// A taxon absent everywhere gets a = 0, b = 1, c = 1; one present at a
// single gradient value is not fitted (b that value, c a hundredth of the
// gradient's range, 0 on a gradient of one value); one without values, with
// no positive value, with fewer than three different gradient values, whose
// curve does not bend down (the fit runs out of evaluations) or stands out
// at fewer than three of them, or whose fit meets a value that is no number
// is not usable.
SpeciesPacking speciespack(const TarrayDD &arr, int M, int N);

// The curve of a taxon at x.
double taxonresponse(const TaxonResponse &t, double x);
