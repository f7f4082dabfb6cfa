#pragma once
// The sum over points of the Gaussian density exp(-d^2 / (2 h^2)) / (2 pi h^2)
// at the nodes of a rectangular grid. The kernel is a product of one factor
// along x and one along y, so each point costs one exponential per grid
// column (kept in a table) and one per grid row, and a row of the grid is a
// weighted sum of the table's rows. A point whose factor along y underflows
// to 0 adds nothing and is skipped.

#include "numlib/arrays.h"

class GaussianKernelSum {
public:
    // Points px[1..K], py[1..K]; grid columns at gridx[1..N]; bandwidth h.
    GaussianKernelSum(const TarrayD &px, const TarrayD &py, int K, const TarrayD &gridx, int N, double h);

    // values[0..N-1] := the sums at the nodes of the grid row at height y,
    // over the points in order. May be called from several threads at once.
    void row(double y, double *values) const;

private:
    TarrayD py_;
    int K_, N_;
    double spread_, norm_;
    TarrayDD alongx_; // [point][column]
};
