#include "linear/linmultimulti.h"

#include "numlib/densekernels.h"

#include <cmath>

namespace {

TarrayDD design(const TarrayDD &data, int n, int d, int q, int dropped)
{
    TarrayDD X(n + 1, q + 1 + (dropped ? 0 : 1));
    for (int i = 1; i <= n; ++i) {
        X[i][1] = 1;
        for (int k = 1, c = 2; k <= q; ++k)
            if (k != dropped)
                X[i][c++] = data[i][d + k];
    }
    return X;
}

CoefficientStats coefficientstats(const LeastSquaresFit &fit, int j, int k, double nu, const TarrayD &y, const TarrayD &x,
                                  int n)
{
    CoefficientStats c;
    c.coef = fit.coef[k][j];
    if (fit.inverse[k][k] >= 0) {
        c.se = std::sqrt(fit.sse[j] * fit.inverse[k][k] / nu);
        c.t = c.coef / c.se;
        c.p = tprob(c.t, nu);
    }
    if (k >= 2) {
        const double r = clampedcorrelation(y, x, n);
        c.r2 = r * r;
    }
    return c;
}

} // namespace

MultiMultiRegression multimultiregression(const TarrayDD &data, int n, int d, int q)
{
    MultiMultiRegression r;
    r.d = d;
    r.q = q;
    r.n = n;
    r.nu = n - q - 1;
    TarrayDD Y(n + 1, d + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= d; ++j)
            Y[i][j] = data[i][j];
    LeastSquaresFit fit;
    if (!leastsquares(design(data, n, d, q, 0), n, q + 1, Y, d, fit)) {
        r.error = QStringLiteral("Matrix not invertible - multiple regression failed");
        return r;
    }

    // Fitted values about each dependent's mean.
    TarrayDD centred(n + 1, d + 1);
    for (int j = 1; j <= d; ++j) {
        double mean = 0;
        for (int i = 1; i <= n; ++i)
            mean += Y[i][j];
        mean /= n;
        for (int i = 1; i <= n; ++i)
            centred[i][j] = fit.fitted[i][j] - mean;
    }
    const TarrayDD E = dense::crossproducts(fit.resid, n, d), H = dense::crossproducts(centred, n, d);
    TarrayDD T(d + 1, d + 1);
    for (int j = 1; j <= d; ++j)
        for (int k = 1; k <= d; ++k)
            T[j][k] = E[j][k] + H[j][k];

    double detE = 0, detT = 0;
    bool possible = n >= d + 2;
    if (!possible)
        r.manovaMessage = QStringLiteral("Need two more cases than variables for MANOVA");
    possible = possible && ludeterminant(E, d, detE);
    if (possible && ludeterminant(T, d, detT) && detT != 0)
        r.overall = {true, raotest(detE / detT, d, q, r.nu)};
    else
        r.overall.test = raotest(1, d, q, r.nu); // the degrees of freedom alone
    if (!r.overall.lambdaValid)
        r.overall.test.lambda = notavailable;

    for (int j = 1; j <= q; ++j) {
        IndependentTest t;
        LeastSquaresFit reduced;
        t.partial.test = raotest(1, d, 1, r.nu);
        t.partial.test.lambda = notavailable;
        if (!leastsquares(design(data, n, d, q, j), n, q, Y, d, reduced)) {
            t.reducedSingular = true;
        } else if (double detR = 0; possible && ludeterminant(dense::crossproducts(reduced.resid, n, d), d, detR) && detR != 0) {
            t.partial = {true, raotest(detE / detR, d, 1, r.nu)};
        }
        r.independents.push_back(t);
    }

    for (int l = 1; l <= d; ++l) {
        DependentTest t;
        double ssr = 0;
        for (int i = 1; i <= n; ++i)
            ssr += centred[i][l] * centred[i][l];
        t.R2 = ssr / (fit.sse[l] + ssr);
        const double F = (ssr / q) / (fit.sse[l] / r.nu);
        if (F > 0) {
            t.F = F;
            t.p = fprob(F, q, r.nu);
        }
        r.dependents.push_back(t);
    }

    TarrayD y(n + 1), x(n + 1);
    for (int j = 1; j <= d; ++j) {
        for (int i = 1; i <= n; ++i)
            y[i] = Y[i][j];
        std::vector<CoefficientStats> row;
        for (int k = 1; k <= q + 1; ++k) {
            if (k >= 2)
                for (int i = 1; i <= n; ++i)
                    x[i] = data[i][d + k - 1];
            row.push_back(coefficientstats(fit, j, k, r.nu, y, x, n));
        }
        r.coefficients.push_back(row);
    }
    return r;
}
