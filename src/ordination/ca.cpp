#include "ordination/ca.h"

#include "numlib/arrays.h"
#include "numlib/eigen.h"
#include "numlib/geometry.h"
#include "numlib/svd.h"

#include <cmath>

namespace caengine {

// Row sums (byrows) or column sums of x, each divided by t term by term.
TarrayD masses(const TarrayDD &x, int M, int N, double t, bool byrows)
{
    TarrayD m(size_t(byrows ? M : N) + 1, 0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            m[size_t(byrows ? i : j)] += x[i][j] / t;
    return m;
}

double tablesum(const TarrayDD &x, int M, int N)
{
    double t = 0;
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j)
            t += x[i][j];
    return t;
}

bool haszero(const TarrayD &m)
{
    for (size_t k = 1; k < m.size(); ++k)
        if (m[k] == 0)
            return true;
    return false;
}

} // namespace caengine

using namespace caengine;

int Caresult::plottable() const
{
    int k = 0;
    while (k < axes() && eigenvalue(k + 1) >= 1e-30)
        ++k;
    return k;
}

TarrayDD catable(const Tmyarray &data)
{
    TarrayDD x = data.arr;
    fillcolmeans(x);
    for (int i = 1; i <= data.numrows; ++i)
        for (int j = 1; j <= data.numcolumns; ++j)
            if (std::isnan(x[i][j]))
                x[i][j] = 0;
    return x;
}

QString carefusal(const Tmyarray &data)
{
    const int M = data.numrows, N = data.numcolumns;
    if (M < 3 || N < 3)
        return QStringLiteral("At least 3 rows and 3 columns required");
    // before the missing cells take their column's mean, which a negative
    // cell would make negative
    if (const QString negative = negativecountsrefusal(data); !negative.isEmpty())
        return negative;
    const TarrayDD x = catable(data);
    const double t = tablesum(x, M, N);
    if (t == 0)
        return QStringLiteral("Matrix is all zero");
    if (haszero(masses(x, M, N, t, true)))
        return QStringLiteral("Matrix contains all-zero rows");
    if (haszero(masses(x, M, N, t, false)))
        return QStringLiteral("Matrix contains all-zero columns");
    return {};
}

Caresult cacompute(const TarrayDD &x, int M, int N)
{
    Caresult res;
    res.M = M;
    res.N = N;
    res.K = std::min(M, N);
    const double t = tablesum(x, M, N);
    const TarrayD r = masses(x, M, N, t, true), c = masses(x, M, N, t, false);
    // The decomposed matrix is S itself, or its transpose when S is wide.
    const bool tall = M >= N;
    const int m = tall ? M : N, n = res.K;
    TarrayDD a(m + 1, n + 1, 0.0);
    for (int i = 1; i <= M; ++i)
        for (int j = 1; j <= N; ++j) {
            const double s = (x[i][j] / t - r[i] * c[j]) / std::sqrt(r[i] * c[j]);
            (tall ? a[i][j] : a[j][i]) = s;
        }
    TarrayD w(n + 1, 0);
    TarrayDD v(n + 1, n + 1, 0.0);
    int err = 0;
    svd(a, m, n, w, v, err, false, true);
    if (err) {
        res.messages << QStringLiteral("SVD did not converge");
        return res;
    }
    shellsortkey(a, v, w, m, n);
    const TarrayDD &rowvectors = tall ? a : v, &colvectors = tall ? v : a;
    res.sigma = w;
    // S is the difference of two matrices whose largest singular value is 1
    // (that of the trivial axis): singular values negligible beside 1 are
    // the rounding of no association, which a table in decimals leaves
    // (6e-33 for rows proportional to 1, 2, 7, 3) where whole numbers give 0.
    res.zeroinertia = zeronegligible(res.sigma, n, 1) == 0;
    res.rowstd = TarrayDD(M + 1, n + 1, 0.0);
    res.colstd = TarrayDD(N + 1, n + 1, 0.0);
    for (int k = 1; k <= n; ++k) {
        for (int i = 1; i <= M; ++i)
            res.rowstd[i][k] = rowvectors[i][k] / std::sqrt(r[i]);
        for (int j = 1; j <= N; ++j)
            res.colstd[j][k] = colvectors[j][k] / std::sqrt(c[j]);
    }
    for (int k = 1; k < res.K; ++k)
        res.inertia += res.eigenvalue(k);
    if (res.zeroinertia)
        res.messages << QStringLiteral("Total inertia is zero");
    res.complete = !res.zeroinertia;
    return res;
}
