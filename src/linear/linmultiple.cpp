/*
 * Fits one dependent variable on p independent ones by ordinary least squares and prepares the
 * rows for it. Data with missing values go through regressionrows first, which drops or fills
 * them; its rows then go to multipleregression, which solves the system with a constant and
 * derives R^2, F and a t test per coefficient. Both return a struct whose error text, when set,
 * means that the other fields are not a usable result.
 */
#include "linear/linmultiple.h"

#include "numlib/descriptive.h"
#include "numlib/geometry.h"

#include <cmath>

MultipleRegression multipleregression(const TarrayDD &data, int n, int p)
{
    MultipleRegression r;
    r.n = n;
    r.p = p;
    const int k = p + 1;
    // Column 1 of X is the constant and column c is the data's column c, so coefficient j belongs
    // to data column j.
    TarrayDD X(n + 1, k + 1), Y(n + 1, 2);
    for (int i = 1; i <= n; ++i) {
        X[i][1] = 1;
        for (int c = 2; c <= k; ++c)
            X[i][c] = data[i][c];
        Y[i][1] = data[i][1];
    }
    LeastSquaresFit fit;
    if (!leastsquares(X, n, k, Y, 1, fit)) {
        r.error = QStringLiteral("Matrix not invertible - multiple regression failed");
        return r;
    }
    TarrayD y(n + 1);
    for (int i = 1; i <= n; ++i)
        y[i] = Y[i][1];
    // Tested before R^2 is formed, since equal values make SST, its divisor, zero.
    if (allequal(y)) {
        r.error = QStringLiteral("All dependent values equal - multiple regression failed");
        return r;
    }
    const double sst = variancevec(y) * (n - 1);
    const double sse = fit.sse[1];
    r.yspread = fit.yspread[1];
    // The constant alone fits the mean, which explains nothing: its R^2 is 0
    // by definition, not the rounding of SSE against SST.
    r.R2 = p == 0 ? 0 : 1 - sse / sst;
    r.df1 = p;
    r.df2 = n - p - 1;
    // The caller must pass n >= p + 2, or df2 falls below 1. With n 10, p 2 and R^2 0.8 this gives
    // 1 - 0.2 * 9 / 7 = 0.743.
    r.adjustedR2 = 1 - (1 - r.R2) * (n - 1) / r.df2;
    if (r.R2 >= 0)
        r.multipleR = std::sqrt(r.R2);
    // An exact fit has no error variance, so neither F nor t exists.
    const bool exactfit = fit.exact[1];
    if (p > 0 && !exactfit) {
        r.F = (r.R2 / r.df1) / ((1 - r.R2) / r.df2);
        r.pF = fprob(r.F, r.df1, r.df2);
    }

    r.coef.assign(k + 1, 0.0);
    r.se.assign(k + 1, notavailable);
    r.t.assign(k + 1, notavailable);
    r.pt.assign(k + 1, notavailable);
    for (int j = 1; j <= k; ++j) {
        r.coef[j] = fit.coef[j][1];
        // A negative diagonal has no square root; error, t and p then stay notavailable.
        if (fit.inverse[j][j] < 0)
            continue;
        if (exactfit) {
            r.se[j] = 0;
            continue;
        }
        r.se[j] = std::sqrt(fit.inverse[j][j] * sse / r.df2);
        r.t[j] = r.coef[j] / r.se[j];
        r.pt[j] = tprob(r.t[j], r.df2);
    }

    r.r2.assign(k + 1, notavailable);
    TarrayD x(n + 1);
    for (int c = 2; c <= k; ++c) {
        for (int i = 1; i <= n; ++i)
            x[i] = data[i][c];
        const double rc = clampedcorrelation(y, x, n);
        r.r2[c] = rc * rc;
    }
    return r;
}

RegressionRows regressionrows(const TarrayDD &data, int n, int p, const QStringList &colnames)
{
    RegressionRows rows;
    const int k = p + 1;
    for (int i = 1; i <= n; ++i)
        rows.n += !ismissing(data[i][1]);
    rows.leftout = n - rows.n;
    rows.data = TarrayDD(rows.n + 1, k + 1);
    for (int i = 1, kept = 0; i <= n; ++i)
        if (!ismissing(data[i][1])) {
            ++kept;
            for (int c = 1; c <= k; ++c)
                rows.data[kept][c] = data[i][c];
        }
    for (int c = 1; c <= k; ++c) {
        int missing = 0;
        for (int i = 1; i <= rows.n; ++i)
            missing += ismissing(rows.data[i][c]);
        // When no row was kept, rows.n is 0 and column 1 matches at once, so the dependent is the
        // column named.
        if (missing == rows.n) {
            rows.error = QStringLiteral("No valid data in column %1").arg(colnames.value(c - 1));
            return rows;
        }
        rows.filled += missing;
    }
    fillcolmeans(rows.data);
    return rows;
}
