#pragma once
// The matrix of the similarity and distance viewer: the similarity form of
// the indices that are similarities by nature, except "User-supplied
// similarity", whose builder gives distances; the distance for every other
// index.

#include "distance/distanceinput.h"

struct Similarityview {
    bool failed = false; // the builder refused (its message is shown): headers only
    TarrayDD matrix;     // entry (i, j), i, j = 1..n; NaN for a geographical pair that did not settle
};

// Whether the viewer shows the index as a similarity.
bool viewedassimilarity(simindex index);

Similarityview similarityview(Distanceinput in);
