#pragma once
// Procrustes fitting of landmark configurations, one specimen per row: in 2D
// the x and y of landmark j in columns 2j - 1 and 2j, in 3D x, y and z in
// columns 3j - 2 to 3j. Each configuration is centred and scaled to centroid
// size 1, the configurations are turned (and mirrored where that fits
// better) and scaled onto each other, and optionally the pooled landmarks are
// turned onto their principal axes and each specimen gets its own size back.

#include "numlib/records.h"

#include <QString>

class TmainData;

struct ProcrustesOptions {
    int dims = 2;            // 2 or 3
    bool majoraxis = true;   // "Rotate to major axis"
    bool keepsize = false;   // "Keep size (only translate+rotate)"
};

struct ProcrustesFit {
    QString refusal; // why the selection was not fitted; empty when it was
    TarrayDD coords; // the fitted coordinates, laid out as the selection
    TarrayD size;    // the centroid size of each row as selected
};

// The whole fit of the selected values. Refuses fewer than 2 rows or 4
// columns, a column count that is no multiple of the dimension, missing
// cells, a row whose landmarks all coincide, and (3D) a scaling step without
// variance or a fit that does not settle.
ProcrustesFit procrustesfit(const Tmyarray &arr, const ProcrustesOptions &options);

// Writes the fit of the selection arr with 7 significant digits into the
// cells they came from, after inserting a "Size" column of the centroid
// sizes before the first data column when `addsize` is set; one undo step.
// Returns false after a message (the fit's refusal) when nothing was written.
bool writeprocrustes(TmainData &data, const Tmyarray &arr, const ProcrustesFit &fit, bool addsize);

// The steps of the fit, for the tests and the benchmarks. Configurations are
// rows 1..n of x, coordinates 1..k·dims as above.

// Centres every configuration and scales it to centroid size 1; size[i]
// receives configuration i's centroid size before scaling.
void normaliseconfigurations(TarrayDD &x, int n, int k, int dims, TarrayD &size);

// Superimposes n normalised 2D configurations of k landmarks in place: all
// are turned onto the first, then passes turn each onto the consensus and
// give it a scale factor, until the residual of the consensus returns to
// within 0.0001 of its value before the first pass, or for 1000 passes.
// Returns the number of passes made.
int superimpose2d(TarrayDD &x, int n, int k);

// Superimposes n normalised 3D configurations of k landmarks in place:
// sweeps turn each configuration onto the mean of the others until the sum
// of squared distances between all pairs improves by less than 0.1, then
// every configuration is scaled by the first eigenvector of their
// correlation matrix; sweeps and scalings alternate until a scaling improves
// that sum by less than 0.1. Returns the refusal text, empty on success.
QString superimpose3d(TarrayDD &x, int n, int k);
