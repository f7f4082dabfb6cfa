#pragma once
// The Mantel correlogram of a multivariate series (the rows of a block in
// order): the similarity matrix of the rows under one index of the
// catalogue, and three views of it.

#include "numlib/arrays.h"
#include "numlib/distances.h"

struct MantelViews {
    int M = 0;
    TarrayDD cmat;    // the M x M similarities (Tamura: distances)
    TarrayD r;        // r[k + 1]: mean similarity of rows k apart, k = 0 .. M div 2
    TarrayD specy;    // specy[k + 1]: power at frequency number k, k = 0 .. M div 2 - 1
    TarrayDD w2;      // (M + 1) x (M + 1): row separation, column position; missingcode without a value
    double minsim = 0, maxsim = 0;
};

// The similarity (for Tamura the distance) matrix of the rows of
// data[1..M][1..N] under an entry of the list without "Mixed", and the three
// views. False, with the views empty, when the index's builder fails (it
// has shown its message unless silent).
bool mantelcorrelogram(simindex index, const TarrayDD &data, int M, int N, bool silent, MantelViews &views);

// The three views of a finished matrix.
void correlogramfrom(MantelViews &views);
void spectrumfrom(MantelViews &views);
void scalogramfrom(MantelViews &views);
