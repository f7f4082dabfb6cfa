#include "linear/leastsquares.h"

#include "numlib/descriptive.h"
#include "numlib/linsolve.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>

bool leastsquares(const TarrayDD &X, int n, int k, const TarrayDD &Y, int d, LeastSquaresFit &fit)
{
    TarrayDD &A = fit.inverse;
    A = TarrayDD(k + 1, k + 1);
    for (int a = 1; a <= k; ++a)
        for (int b = 1; b <= k; ++b) {
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += X[i][a] * X[i][b];
            A[a][b] = s;
        }
    TarrayDD unused;
    int err = 0;
    gaussjordan(A, k, unused, 0, err, true);
    if (err != 0)
        return false;

    // M = A^-1 X', then the coefficients M Y.
    TarrayDD M(k + 1, n + 1);
    for (int a = 1; a <= k; ++a)
        for (int i = 1; i <= n; ++i) {
            double s = 0;
            for (int b = 1; b <= k; ++b)
                s += A[a][b] * X[i][b];
            M[a][i] = s;
        }
    fit.coef = TarrayDD(k + 1, d + 1);
    for (int j = 1; j <= d; ++j) {
        // A response of one value is its constant, with no residual: the
        // products below would leave rounding (0.7 fitted as 0.7 + 1e-16,
        // slopes of 1e-17) that its t and the MANOVA read as a fit.
        bool equal = true;
        for (int i = 2; i <= n && equal; ++i)
            equal = Y[i][j] == Y[1][j];
        for (int a = 1; a <= k; ++a) {
            double s = 0;
            if (equal)
                s = a == 1 ? Y[1][j] : 0;
            else
                for (int i = 1; i <= n; ++i)
                    s += M[a][i] * Y[i][j];
            fit.coef[a][j] = s;
        }
    }
    fit.fitted = TarrayDD(n + 1, d + 1);
    fit.resid = TarrayDD(n + 1, d + 1);
    fit.sse.assign(d + 1, 0.0);
    fit.exact.assign(d + 1, false);
    for (int j = 1; j <= d; ++j) {
        double squares = 0;
        for (int i = 1; i <= n; ++i) {
            double f = 0;
            for (int a = 1; a <= k; ++a)
                f += fit.coef[a][j] * X[i][a];
            fit.fitted[i][j] = f;
            fit.resid[i][j] = Y[i][j] - f;
            fit.sse[j] += fit.resid[i][j] * fit.resid[i][j];
            squares += Y[i][j] * Y[i][j];
        }
        fit.exact[j] = fittedexactly(fit.sse[j], squares);
    }
    return true;
}

double tprob(double t, double df)
{
    if (!std::isfinite(t) || df <= 0)
        return notavailable;
    return betai(df / 2, 0.5, df / (df + t * t));
}

double fprob(double F, double df1, double df2)
{
    if (!(F >= 0) || df1 <= 0 || df2 <= 0)
        return notavailable;
    return betai(df2 / 2, df1 / 2, df2 / (df2 + df1 * F));
}

WilksTest raotest(double lambda, int d, int h, double nu)
{
    WilksTest w;
    w.lambda = lambda;
    w.df1 = double(d) * h;
    const double q = double(d) * d + double(h) * h - 5;
    const double s = q > 0 ? std::sqrt((w.df1 * w.df1 - 4) / q) : 1.0;
    w.df2 = (nu - (d - h + 1) / 2.0) * s - 2 * (w.df1 - 2) / 4;
    const double root = std::pow(lambda, 1 / s);
    const double F = (1 - root) / root * w.df2 / w.df1;
    if (F > 0) {
        w.F = F;
        w.p = fprob(F, w.df1, w.df2);
    }
    return w;
}

double clampedcorrelation(const TarrayD &x, const TarrayD &y, int n)
{
    const double sx = stdevvec(x), sy = stdevvec(y);
    if (sx == 0 || sy == 0)
        return 0;
    return std::clamp(covariancevec(x, y, n) / (sx * sy), -1.0, 1.0);
}
