#pragma once
// Linear least squares of y[1..n] on the k columns of a design X[1..n][1..k]
// (a polynomial's powers, sinusoids, a model's shape beside a constant),
// the one solver of the curve fits that are linear in their coefficients.
//
// It works on the design about its centre and scale: when a column holds one
// nonzero value throughout (the constant term), the other columns and y are
// centred on their means and that column's coefficient is found from the
// means afterwards, so that an offset in y or in a column costs no digits;
// every column is then scaled to unit length, so that columns in different
// units (x and x^5 with x near 4) are judged alike. The scaled design is
// decomposed (svd) and its least-squares solution taken. A direction is
// dropped only where the design cannot tell it from none: a singular value
// within the rounding of zero, no more than max(n, k) machine epsilons of
// the largest, or than the rounding of the columns' values reaches along it
// (8 units in the last place of each column's largest value at every point,
// times the column's share of the direction: centring makes that large
// beside a column that hardly varies: 1 and its neighbouring doubles, or
// x^2 of x near 10^9). Every other direction is fitted, however poorly
// conditioned: a design of full rank is fitted by least squares. A column
// of zeros, and one of one value beside the constant, gets the coefficient
// 0.

#include "numlib/arrays.h"

struct DesignFit {
    bool converged = true; // false: the decomposition did not converge ("SVD did not converge" unless silent)
    TarrayD coef;          // coef[1..k]
    TarrayD residual;      // residual[1..n], from the centred values
    double rss = 0;        // the sum of the squared residuals
    // The directions fitted: k less the dropped ones. Below the columns'
    // number the design is singular but for rounding and coef is the
    // solution of smallest length in the scaled columns, one of the many
    // that fit alike.
    int rank = 0;
    // The largest over the smallest singular value of the scaled design
    // (infinite where one is 0): how much of the 16 digits the coefficients
    // lose.
    double condition = 0;
};

DesignFit designfit(const TarrayDD &X, int n, int k, const TarrayD &y, bool silent = true);
