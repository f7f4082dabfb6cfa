#pragma once
// Quadrat richness: the total number of taxa of an area estimated from the
// incidence of taxa (rows) in several samples (columns; a cell above 0 is a
// presence, a missing cell an absence) by Chao 2, the first- and
// second-order jackknife and the bootstrap, with the analytic standard
// deviations of Chao 2 and jackknife 1, and the same estimators over
// bootstrap resamples of the samples drawn from the shared generator.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <vector>

struct QuadratEstimates {
    double chao2 = 0, jack1 = 0, jack2 = 0, boot = 0;
};

// The estimators from Y_i, the number of samples holding taxon i, of m samples.
QuadratEstimates quadratestimates(const std::vector<int> &Y, int m);

struct QuadratRichness {
    int S = 0;
    QuadratEstimates estimates;
    double chao2sd = 0; // NaN where the variance is undefined (no taxon present)
    double jack1sd = 0;
    QuadratEstimates means, sds; // over the replicates
};

// The table's estimators and replicates resamples of its columns.
QuadratRichness quadratrichness(const Tmyarray &arr, int replicates = 1000);

// The result text, or "At least two columns (samples) required".
TableText quadrattext(const Tmyarray &arr);
