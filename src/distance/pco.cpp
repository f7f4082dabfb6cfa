#include "distance/pco.h"

#include "numlib/eigen.h"

#include <algorithm>
#include <cmath>

void transform(TarrayDD &A, int n)
{
    TarrayD rowmean(n + 1, 0.0), colmean(n + 1, 0.0);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j) {
            rowmean[i] += A[i][j];
            colmean[j] += A[i][j];
        }
    double g = 0;
    for (int i = 1; i <= n; ++i) {
        rowmean[i] /= n;
        colmean[i] /= n;
        g += rowmean[i];
    }
    g /= n;
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= n; ++j)
            A[i][j] += g - rowmean[i] - colmean[j];
}

void pcoeigen(TarrayDD &A, int n, TarrayD &d, TarrayDD &v, const std::function<void(TarrayDD &)> &remake, int wanted)
{
    d.assign(size_t(n) + 1, 0.0);
    wanted = std::clamp(wanted, 0, n);
    bool jacobi = n <= 500;
    if (!jacobi) {
        v = TarrayDD(n + 1, wanted + 1, 0.0);
        int iter = 0;
        if (wanted == n)
            eigensym(A, n, d, v, iter, true);
        else
            eigensymlargest(A, n, wanted, d, v, iter, true);
        if (iter == 100000) {
            remake(A);
            jacobi = true;
        } else if (wanted < n) {
            return; // eigensymlargest sorts
        }
    }
    if (jacobi) {
        v = TarrayDD(n + 1, n + 1, 0.0);
        int nrot = 0;
        jacobieigen(A, n, d, v, nrot, false);
    }
    eigsort(d, v, n);
}

namespace {

// -0.5 d(i, j)^c, doubly centred, in place when A has its size (the
// fallback of pcoeigen makes no fourth matrix).
void pcocentred(const TarrayDD &carr, int M, int c, TarrayDD &A)
{
    if (A.rows() != M + 1 || A.cols() != M + 1)
        A = TarrayDD(M + 1, M + 1, 0.0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= M; ++j)
            A[i][j] = -0.5 * std::pow(carr[i][j], c);
    transform(A, M);
}

} // namespace

double Pcoresult::score(int i, int k, bool scaled) const
{
    if (!scaled)
        return v[i][k];
    return d[k] > 0 ? v[i][k] * std::sqrt(d[k]) : 0.0;
}

Pcoresult pcocompute(Distanceinput in, int c, const std::function<bool()> &cancelled)
{
    Pcoresult r;
    r.M = in.n;
    r.N = in.m;
    if (!builddistancematrix(in, r.carr)) {
        r.outcome = Pcooutcome::distancefailed;
        return r;
    }
    if (cancelled()) {
        r.outcome = Pcooutcome::cancelled;
        return r;
    }
    const int M = r.M;
    TarrayDD A;
    pcocentred(r.carr, M, c, A);
    // Coordinates are offered up to min(M, N): only their eigenvectors are needed.
    pcoeigen(A, M, r.d, r.v, [&](TarrayDD &again) { pcocentred(r.carr, M, c, again); }, std::min(M, r.N));
    if (cancelled()) {
        r.outcome = Pcooutcome::cancelled;
        return r;
    }
    // Rows on a line leave eigenvalues of rounding size beside the largest,
    // of either sign and different from unit to unit: they are 0, so that the
    // axes offered do not depend on the data's unit.
    double largest = 0;
    for (int k = 1; k <= M; ++k)
        largest = std::max(largest, std::fabs(r.d[k]));
    zeronegligible(r.d, M, largest);
    for (int k = 1; k <= M; ++k)
        r.S += std::fabs(r.d[k]);
    if (r.S == 0) {
        r.outcome = Pcooutcome::allzero;
        return r;
    }
    r.K = std::min(M, r.N);
    while (r.ncoords < r.K && r.d[r.ncoords + 1] > 0)
        ++r.ncoords;
    return r;
}
