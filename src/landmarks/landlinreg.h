#pragma once
// Regression of landmark coordinates on one variable (size, age): every
// coordinate on the first column by a least-squares line with a MANOVA of
// the whole shape (linear/linmultivar.h), and the shape predicted at the
// middle of the variable's range, the reference of the deformation plots,
// with the range and step of the value the plots move to.

#include "linear/linmultivar.h"

// The value control of the predicted shape: the middle of the variable's
// range plus or minus twice that range, in steps that suit its width.
struct Landscorerange {
    double minimum = -10, maximum = 10, value = 0.1;
    float increment = 0.1f; // kept at single precision, as the control had it
};

struct Landregresult {
    MultivarRegression reg;   // reg.error: "Zero variance on X", nothing else computed
    TarrayDD values;          // the selection with each missing cell at its column mean
    double minsco = 0, maxsco = 0;
    double score = 0;         // the middle of the range, where meanshape is predicted
    TarrayD meanshape;        // [1..N-1]: intercepts + score * slopes
    Landscorerange spin;
};

// The step for a spin width w (four times the variable's range).
float landscoreincrement(double w);
Landscorerange landscorerange(double minsco, double maxsco);

// values[1..M][1..N] as selected (missing cells hold the missing code): the
// variable in column 1, coordinates in columns 2..N. Every missing cell, the
// variable's included, takes its column's mean; no column may be empty.
Landregresult landlinregcompute(TarrayDD values, int M, int N);

// The first column of values[1..M][1..N] without any present cell, or 0.
int landemptycolumn(const TarrayDD &values, int M, int N);
