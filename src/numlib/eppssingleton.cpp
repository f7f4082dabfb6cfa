/*
 * Compares the means of cosines and sines of two samples at two frequencies, scaled by the pooled
 * sample's spread. The mean differences enter a quadratic form with the pseudo-inverse of their
 * covariance matrix, whose rank then sets the degrees of freedom for p.
 */
#include "numlib/eppssingleton.h"

#include "numlib/descriptive.h"
#include "numlib/specfunc.h"
#include "numlib/svd.h"

#include <array>
#include <cmath>

namespace {

// Rows 1..4 of the result: cos(t1 v), sin(t1 v), cos(t2 v), sin(t2 v) for
// the values v[1..n].
std::array<TarrayD, 5> characteristicValues(const TarrayD &v, int n, double t1, double t2)
{
    std::array<TarrayD, 5> g;
    for (int k = 1; k <= 4; ++k)
        g[k] = TarrayD(n + 1);
    for (int i = 1; i <= n; ++i) {
        g[1][i] = std::cos(t1 * v[i]);
        g[2][i] = std::sin(t1 * v[i]);
        g[3][i] = std::cos(t2 * v[i]);
        g[4][i] = std::sin(t2 * v[i]);
    }
    return g;
}

} // namespace

void eppssingleton(int na, int nb, const TarrayD &x, const TarrayD &y, double &W, double &p)
{
    // Set first, because each early return below leaves these as the result.
    W = missingcode;
    p = 1;
    const int N = na + nb;
    if (na < 1 || nb < 1 || N < 4)
        return;
    TarrayD pool(N + 1);
    std::copy_n(x.begin() + 1, na, pool.begin() + 1);
    std::copy_n(y.begin() + 1, nb, pool.begin() + 1 + na);
    sortvec(N, pool);
    const int i1 = N / 4, i3 = 3 * N / 4;
    const double q1 = (pool[i1] + pool[i1 + 1]) / 2, q3 = (pool[i3] + pool[i3 - 1]) / 2;
    const double s = (q3 - q1) / 2;
    // Written this way round, the test also stops on an undefined s; a zero s would make t1 and t2
    // infinite.
    if (!(s > 0))
        return;
    const double t1 = 0.4 / s, t2 = 0.8 / s;

    const auto gx = characteristicValues(x, na, t1, t2), gy = characteristicValues(y, nb, t1, t2);
    TarrayDD S(5, 5);
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 4; ++k) {
            const double sx = (na - 1.0) / na * covariancevec(gx[j], gx[k], na);
            const double sy = (nb - 1.0) / nb * covariancevec(gy[j], gy[k], nb);
            // Covariance of sqrt(N) times the mean differences, hence the factor N in W: na = 10,
            // nb = 30 weight the samples 4 and 4/3.
            S[j][k] = double(N) / na * sx + double(N) / nb * sy;
        }
    TarrayDD P;
    int rank = 0;
    if (!pseudoinverse(S, 4, P, rank) || rank == 0)
        return;

    TarrayD d(5);
    for (int k = 1; k <= 4; ++k)
        d[k] = meanvec(gx[k]) - meanvec(gy[k]);
    double q = 0;
    for (int j = 1; j <= 4; ++j)
        for (int k = 1; k <= 4; ++k)
            q += d[j] * P[j][k] * d[k];
    W = N * q;
    // For na = nb = 10 the divisor is about 1 + 0.26 + 0.40 = 1.66.
    if (na < 25 && nb < 25)
        W /= 1 + std::pow(N, -0.45) + 10.1 * (std::pow(na, -1.7) + std::pow(nb, -1.7));
    p = GAMMQ(rank / 2.0, W / 2);
}
