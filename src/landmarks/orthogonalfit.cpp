#include "landmarks/orthogonalfit.h"

#include "numlib/svd.h"

namespace {

// c[p][q] := the sum over landmarks j of ref[j][p]·conf[j][q].
template <int D> void crossproduct(const double *ref, const double *conf, int k, double (&c)[3][3])
{
    double s[D][D] = {};
    for (int j = 0; j < k; ++j, ref += D, conf += D)
        for (int p = 0; p < D; ++p)
            for (int q = 0; q < D; ++q)
                s[p][q] += ref[p] * conf[q];
    for (int p = 0; p < D; ++p)
        for (int q = 0; q < D; ++q)
            c[p][q] = s[p][q];
}

// Every landmark (a row of D coordinates) of conf multiplied by h.
template <int D> void transform(double *conf, int k, const double (&h)[3][3])
{
    for (int j = 0; j < k; ++j, conf += D) {
        double turned[D] = {};
        for (int p = 0; p < D; ++p)
            for (int q = 0; q < D; ++q)
                turned[q] += conf[p] * h[p][q];
        for (int q = 0; q < D; ++q)
            conf[q] = turned[q];
    }
}

} // namespace

double determinant(const double (&m)[3][3], int d)
{
    if (d == 2)
        return m[0][0] * m[1][1] - m[0][1] * m[1][0];
    return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) - m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
           m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

OrthogonalFit::OrthogonalFit(int dims, bool rotationsonly)
    : d_(dims), rotationsonly_(rotationsonly), c_(dims + 1, dims + 1), v_(dims + 1, dims + 1), w_(dims + 1)
{
}

void OrthogonalFit::turnonto(const double *ref, double *conf, int k, double factor)
{
    const int d = d_;
    double m[3][3];
    if (d == 2)
        crossproduct<2>(ref, conf, k, m);
    else
        crossproduct<3>(ref, conf, k, m);
    for (int p = 0; p < d; ++p)
        for (int q = 0; q < d; ++q)
            c_[p + 1][q + 1] = m[p][q];
    // Its error flag is not looked at: without convergence svd has said so,
    // and the fit goes on with what it returned.
    int err = 0;
    svd(c_, d, d, w_, v_, err, false, false);
    // H = V Uᵀ.
    for (int p = 0; p < d; ++p)
        for (int q = 0; q < d; ++q) {
            double s = 0;
            for (int r = 1; r <= d; ++r)
                s += v_[p + 1][r] * c_[q + 1][r];
            m[p][q] = s;
        }
    // H is orthogonal, its determinant +1 or -1. The best rotation reverses
    // the pair of singular vectors that matters least, that of the smallest
    // singular value: H - 2 v uᵀ.
    if (rotationsonly_ && determinant(m, d) < 0) {
        int least = 1;
        for (int r = 2; r <= d; ++r)
            if (w_[r] < w_[least])
                least = r;
        for (int p = 0; p < d; ++p)
            for (int q = 0; q < d; ++q)
                m[p][q] -= 2 * v_[p + 1][least] * c_[q + 1][least];
    }
    for (int p = 0; p < d; ++p)
        for (int q = 0; q < d; ++q)
            m[p][q] *= factor;
    if (d == 2)
        transform<2>(conf, k, m);
    else
        transform<3>(conf, k, m);
}
