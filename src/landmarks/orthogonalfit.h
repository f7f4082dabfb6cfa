#pragma once
// The orthogonal transformation that brings one landmark configuration
// closest to a reference in the least-squares sense, from the singular value
// decomposition of their cross-product matrix: the best rotation, or where
// reflections are allowed, a reflection when it fits better than any
// rotation.

#include "numlib/arrays.h"

class OrthogonalFit {
public:
    // rotationsonly: a fit that would reflect takes the best rotation
    // instead, so that no configuration comes out mirrored.
    OrthogonalFit(int dims, bool rotationsonly);

    // conf (k landmarks of `dims` coordinates, point after point) becomes
    // conf·H·factor, where H = V Uᵀ for refᵀ·conf = U diag(w) Vᵀ; with
    // rotations only and det H < 0, the singular vectors of the smallest w
    // enter H with their sign reversed.
    void turnonto(const double *ref, double *conf, int k, double factor);

private:
    int d_;
    bool rotationsonly_;
    TarrayDD c_, v_;
    TarrayD w_;
};

// The determinant of the leading d x d block (d 2 or 3) of m.
double determinant(const double (&m)[3][3], int d);
