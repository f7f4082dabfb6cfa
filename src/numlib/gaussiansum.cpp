/*
 * Tabulates the x factors once at construction; each row call then only reads them, accumulating
 * weighted sums in the caller's buffer.
 */
#include "numlib/gaussiansum.h"

#include <algorithm>
#include <cmath>
#include <numbers>

GaussianKernelSum::GaussianKernelSum(const TarrayD &px, const TarrayD &py, int K, const TarrayD &gridx, int N,
                                     double h)
    : py_(py), K_(K), N_(N), spread_(1 / (2 * h * h)), norm_(1 / (2 * std::numbers::pi * h * h)), alongx_(K + 1, N + 1)
{
    // px and gridx are used up here, so only py is stored.
    for (int i = 1; i <= K; ++i)
        for (int q = 1; q <= N; ++q)
            alongx_[i][q] = std::exp(-spread_ * (gridx[q] - px[i]) * (gridx[q] - px[i]));
}

void GaussianKernelSum::row(double y, double *values) const
{
    std::fill_n(values, N_, 0.0);
    for (int i = 1; i <= K_; ++i) {
        const double f = norm_ * std::exp(-spread_ * (y - py_[i]) * (y - py_[i]));
        if (f == 0)
            continue;
        // Table columns count from 1, so fx[0] is column 1 and lines up with values[0].
        const double *fx = &alongx_[i][1];
        for (int q = 0; q < N_; ++q)
            values[q] += f * fx[q];
    }
}
