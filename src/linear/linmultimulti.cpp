/*
 * Fits the dependents together on the independents by least squares and derives the test results
 * from that fit. The residuals of the full model are the shared thread: they are set against the
 * total deviations for the overall Wilks' lambda, and against the residuals of a model refitted
 * without one independent for each partial test. The dependents' own F tests and the coefficient
 * statistics then read the same fit. A singular full design ends the work early with only the
 * error text and the sizes filled in.
 */
#include "linear/linmultimulti.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/linsolve.h"

#include <cmath>

namespace {

// Column 1 is the constant and the kept independents follow without a gap. With q = 3 and dropped
// = 2 the columns are 1, x1, x3; dropped = 0 keeps all q, so the width is then q + 1.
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

// Coefficient k = 1 is the constant, for which x is not read and r2 stays unavailable. Dividing
// the residual sum of squares by nu gives the error variance that scales the inverse's diagonal.
CoefficientStats coefficientstats(const LeastSquaresFit &fit, int j, int k, double nu, const TarrayD &y, const TarrayD &x,
                                  int n)
{
    CoefficientStats c;
    c.coef = fit.coef[k][j];
    if (fit.inverse[k][k] >= 0) {
        // An exact fit (a dependent of one value, or one the independents
        // give exactly) has no error variance, so no t.
        c.se = fit.exact[j] ? 0 : std::sqrt(fit.sse[j] * fit.inverse[k][k] / nu);
        if (!fit.exact[j]) {
            c.t = c.coef / c.se;
            c.p = tprob(c.t, nu);
        }
    }
    // This is the squared simple correlation of the dependent with this one independent, so it
    // takes no account of the others in the model.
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

    // Explained part plus residual restores each dependent's total deviations, the T that the
    // residual matrix E is compared with.
    TarrayDD centred(n + 1, d + 1);
    for (int i = 1; i <= n; ++i)
        for (int j = 1; j <= d; ++j)
            centred[i][j] = fit.explained[i][j] + fit.resid[i][j];
    const TarrayD rounding = roundingsquares(Y, n, d);

    // E singular beside T (a dependent of one value, or one fitted exactly)
    // leaves no test, overall or of an independent, as R refuses it.
    bool possible = n >= d + 2;
    if (!possible)
        r.manovaMessage = QStringLiteral("Need two more cases than variables for MANOVA");
    const double lambda = possible ? wilkslambda(fit.resid, centred, n, d, rounding) : NaN;
    possible = possible && !std::isnan(lambda);
    // The Rao test is formed even without a lambda, because the window prints its df1 and df2 in
    // that case too.
    r.overall = {possible, raotest(possible ? lambda : notavailable, d, q, r.nu)};

    for (int j = 1; j <= q; ++j) {
        IndependentTest t;
        LeastSquaresFit reduced;
        t.partial.test = raotest(notavailable, d, 1, r.nu);
        if (!leastsquares(design(data, n, d, q, j), n, q, Y, d, reduced)) {
            t.reducedSingular = true;
        } else if (possible) {
            // The reduced model's residuals hold E's and more: lambda in [0, 1].
            const double partial = wilkslambda(fit.resid, reduced.resid, n, d, rounding);
            t.partial = {!std::isnan(partial), raotest(partial, d, 1, r.nu)};
        }
        r.independents.push_back(t);
    }

    for (int l = 1; l <= d; ++l) {
        DependentTest t;
        t.yspread = fit.yspread[l];
        double ssr = 0;
        for (int i = 1; i <= n; ++i)
            ssr += fit.explained[i][l] * fit.explained[i][l];
        t.R2 = ssr / (fit.sse[l] + ssr);
        // For example, ssr = 80, sse = 20, q = 2 and nu = 7 give R2 = 0.8 and F = 40 / (20 / 7) =
        // 14.
        const double F = (ssr / q) / (fit.sse[l] / r.nu);
        if (F > 0 && !fit.exact[l]) {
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
            // Independents start after the d dependents, so coefficient k = 2 reads data column d
            // + 1.
            if (k >= 2)
                for (int i = 1; i <= n; ++i)
                    x[i] = data[i][d + k - 1];
            row.push_back(coefficientstats(fit, j, k, r.nu, y, x, n));
        }
        r.coefficients.push_back(row);
    }
    return r;
}
