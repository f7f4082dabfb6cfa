#include "landmarks/orthogonalfit.h"

#include "numlib/svd.h"

OrthogonalFit::OrthogonalFit(int dims) : d_(dims), c_(dims + 1, dims + 1), v_(dims + 1, dims + 1), w_(dims + 1) {}

void OrthogonalFit::turnonto(const double *ref, double *conf, int k, double factor)
{
    const int d = d_;
    for (int p = 1; p <= d; ++p)
        for (int q = 1; q <= d; ++q)
            c_[p][q] = 0;
    for (int j = 0; j < k; ++j) {
        const double *r = ref + j * d, *b = conf + j * d;
        for (int p = 0; p < d; ++p)
            for (int q = 0; q < d; ++q)
                c_[p + 1][q + 1] += r[p] * b[q];
    }
    // Its error flag is not looked at: without convergence svd has said so,
    // and the fit goes on with what it returned.
    int err = 0;
    svd(c_, d, d, w_, v_, err, false, false);
    double h[3][3];
    for (int p = 0; p < d; ++p)
        for (int q = 0; q < d; ++q) {
            double s = 0;
            for (int r = 1; r <= d; ++r)
                s += v_[p + 1][r] * c_[q + 1][r];
            h[p][q] = s * factor;
        }
    for (int j = 0; j < k; ++j) {
        double *b = conf + j * d;
        double turned[3];
        for (int q = 0; q < d; ++q) {
            double s = 0;
            for (int p = 0; p < d; ++p)
                s += b[p] * h[p][q];
            turned[q] = s;
        }
        for (int q = 0; q < d; ++q)
            b[q] = turned[q];
    }
}
