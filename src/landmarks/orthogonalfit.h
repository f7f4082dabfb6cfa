#pragma once
// The orthogonal transformation that brings one landmark configuration
// closest to a reference in the least-squares sense, from the singular value
// decomposition of their cross-product matrix. Its determinant is not
// tested: where a reflection fits better than any rotation, it is used.

#include "numlib/arrays.h"

class OrthogonalFit {
public:
    explicit OrthogonalFit(int dims);

    // conf (k landmarks of `dims` coordinates, point after point) becomes
    // conf·H·factor, where H = V Uᵀ for refᵀ·conf = U diag(w) Vᵀ.
    void turnonto(const double *ref, double *conf, int k, double factor);

private:
    int d_;
    TarrayDD c_, v_;
    TarrayD w_;
};
