/*
 * Fits a linear model with a constant to one or more responses at once, and supplies the tests and
 * correlations that go with such fits. leastsquares works on centred columns, solves for the
 * slopes, and then rebuilds the constant and its row of the inverse from the means. The remaining
 * functions keep no state: tprob and fprob turn statistics into tail probabilities through the
 * incomplete beta function, and raotest ends in fprob. Data are read from index 1, and column 1 of
 * X stands for the constant and is never read.
 */
#include "linear/leastsquares.h"

#include "numlib/descriptive.h"
#include "numlib/linsolve.h"
#include "numlib/specfunc.h"

#include <algorithm>
#include <cmath>

namespace {

// The columns first..last of M[1..n] centred on their means (meanvec: equal
// values centre to exactly 0), into C at the same places; the means into mean.
void centrecolumns(const TarrayDD &M, int n, int first, int last, TarrayDD &C, TarrayD &mean)
{
    C = TarrayDD(n + 1, last + 1);
    mean.assign(last + 1, 0.0);
    TarrayD column(n + 1);
    for (int a = first; a <= last; ++a) {
        for (int i = 1; i <= n; ++i)
            column[i] = M[i][a];
        // meanvec is given no count, which is why column is sized to exactly the n values from
        // index 1.
        mean[a] = meanvec(column);
        for (int i = 1; i <= n; ++i)
            C[i][a] = M[i][a] - mean[a];
    }
}

} // namespace

// Returns false when the solver reports an error, as for collinear columns, and fit is then
// untouched because it is first written after the solve. With k = 1 there are no slopes: the solve
// is skipped and each constant is the mean of its response.
bool leastsquares(const TarrayDD &X, int n, int k, const TarrayDD &Y, int d, LeastSquaresFit &fit)
{
    // Sums of squares and products about the means: uncentred, an offset of
    // 1e6 took the digits of the spread and one of 1e9 left X'X singular.
    TarrayDD Xc, Yc;
    TarrayD xmean, ymean;
    centrecolumns(X, n, 2, k, Xc, xmean);
    centrecolumns(Y, n, 1, d, Yc, ymean);
    // The slopes solve S b = Xc'Yc, S = Xc'Xc, with the columns 2..k of X at 1..k-1.
    const int q = k - 1;
    TarrayDD S(q + 1, q + 1), b(q + 1, d + 1);
    for (int a = 1; a <= q; ++a) {
        for (int c = 1; c <= q; ++c) {
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += Xc[i][a + 1] * Xc[i][c + 1];
            S[a][c] = s;
        }
        for (int j = 1; j <= d; ++j) {
            double s = 0;
            for (int i = 1; i <= n; ++i)
                s += Xc[i][a + 1] * Yc[i][j];
            b[a][j] = s;
        }
    }
    if (q > 0) {
        int err = 0;
        // From here on S holds its own inverse and b the slopes, one column for each response.
        gaussjordan(S, q, b, d, err, true);
        if (err != 0)
            return false;
    }

    // (X'X)^-1 from S^-1: the constant's row carries the means.
    fit.inverse = TarrayDD(k + 1, k + 1);
    // With m the means of the regressors, the corner is 1/n + m'S^-1 m and the rest of its row
    // -S^-1 m. For x = 1, 2, 3: m = 2, S = 2, so w = 0.5 * 2 = 1, the off-diagonal is -1 and the
    // corner 1/3 + 2 * 1 = 7/3.
    double constant = 1.0 / n;
    for (int a = 1; a <= q; ++a) {
        double w = 0;
        for (int c = 1; c <= q; ++c) {
            w += S[a][c] * xmean[c + 1];
            fit.inverse[a + 1][c + 1] = S[a][c];
        }
        fit.inverse[1][a + 1] = fit.inverse[a + 1][1] = -w;
        constant += xmean[a + 1] * w;
    }
    fit.inverse[1][1] = constant;

    fit.coef = TarrayDD(k + 1, d + 1);
    fit.explained = TarrayDD(n + 1, d + 1);
    fit.resid = TarrayDD(n + 1, d + 1);
    fit.sse.assign(d + 1, 0.0);
    fit.yspread.assign(d + 1, 0.0);
    fit.exact.assign(d + 1, false);
    for (int j = 1; j <= d; ++j) {
        // The slopes are the same on centred and raw columns; only the constant has to be moved
        // back, by the slopes times the means.
        double intercept = ymean[j];
        for (int a = 1; a <= q; ++a) {
            fit.coef[a + 1][j] = b[a][j];
            intercept -= b[a][j] * xmean[a + 1];
        }
        fit.coef[1][j] = intercept;
        double spread = 0, largest = 0;
        for (int i = 1; i <= n; ++i) {
            // f is the fitted value less the mean of the response, so explained is centred too,
            // while the residual is the same on either scale. size adds up the raw terms and not
            // the centred ones, because the stored values carry rounding in proportion to their
            // full size.
            double f = 0, size = std::fabs(Y[i][j]);
            for (int a = 1; a <= q; ++a) {
                f += b[a][j] * Xc[i][a + 1];
                size += std::fabs(b[a][j] * X[i][a + 1]);
            }
            fit.explained[i][j] = f;
            fit.resid[i][j] = Yc[i][j] - f;
            fit.sse[j] += fit.resid[i][j] * fit.resid[i][j];
            spread += Yc[i][j] * Yc[i][j];
            largest = std::max(largest, size);
        }
        fit.exact[j] = fittedexactly(fit.sse[j], spread, n, largest);
        // A single observation has no spread, and n - 1 would divide by 0.
        fit.yspread[j] = n > 1 ? std::sqrt(spread / (n - 1)) : 0;
    }
    return true;
}

bool pointsonline(const TarrayD &x, const TarrayD &y, int n, double slope, double intercept)
{
    if (!std::isfinite(slope) || !std::isfinite(intercept))
        return false; // an undefined line holds no point
    // Everything is divided by the largest |y| + |slope x|, so that the squares of very large or
    // very small values neither overflow nor vanish: a y of 1e200 would square to infinity.
    double scale = 0;
    for (int i = 1; i <= n; ++i)
        scale = std::max(scale, std::fabs(y[i]) + std::fabs(slope * x[i]));
    if (!(scale > 0))
        return scale == 0; // every term 0; NaN is on no line
    double mean = 0;
    for (int i = 1; i <= n; ++i)
        mean += y[i] / scale;
    mean /= n;
    double rss = 0, spread = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = y[i] / scale - intercept / scale - slope * (x[i] / scale), v = y[i] / scale - mean;
        rss += e * e;
        spread += v * v;
    }
    // After the scaling the largest point's terms add up to 1, hence the last argument.
    return fittedexactly(rss, spread, n, 1);
}

// The t of a correlation, r sqrt((n - 2) / (1 - r^2)), taken from the residual sum of squares, so
// that no digits are lost in 1 - r^2 when r is near 1. For x = 1, 2, 3 and y = 1, 2, 4: slope 1.5,
// sse 1/6, t = 1.5 sqrt(2 * 1 * 6) = 5.196.
double correlationt(const TarrayD &x, const TarrayD &y, int n)
{
    double mx = 0, my = 0;
    for (int i = 1; i <= n; ++i) {
        mx += x[i] / n;
        my += y[i] / n;
    }
    double sxx = 0, syy = 0, sxy = 0;
    for (int i = 1; i <= n; ++i) {
        sxx += (x[i] - mx) * (x[i] - mx);
        syy += (y[i] - my) * (y[i] - my);
        sxy += (x[i] - mx) * (y[i] - my);
    }
    // A constant x or y has no correlation to test; written as negations, the conditions catch NaN
    // too.
    if (!(sxx > 0) || !(syy > 0))
        return 0;
    const double slope = sxy / sxx;
    double sse = 0;
    for (int i = 1; i <= n; ++i) {
        const double e = (y[i] - my) - slope * (x[i] - mx);
        sse += e * e;
    }
    // No residual at all gives an infinite t with the sign of the slope, for which tprob returns
    // notavailable.
    if (sse == 0)
        return std::copysign(std::numeric_limits<double>::infinity(), sxy);
    return slope * std::sqrt(sxx * (n - 2) / sse);
}

// Two-sided: t enters squared, and t = 0 gives the beta function the argument 1, a probability of
// 1.
double tprob(double t, double df)
{
    if (!std::isfinite(t) || df <= 0)
        return notavailable;
    return betai(df / 2, 0.5, df / (df + t * t));
}

// The upper tail. With df1 = 1 and F = t^2 the arguments are those of tprob(t, df2). The negated
// comparison also turns NaN away.
double fprob(double F, double df1, double df2)
{
    if (!(F >= 0) || df1 <= 0 || df2 <= 0)
        return notavailable;
    return betai(df2 / 2, df1 / 2, df2 / (df2 + df1 * F));
}

// Rao's F approximation to the distribution of Wilks' lambda. For d = 2, h = 3, nu = 20: df1 = 6,
// q = 8, s = sqrt(32 / 8) = 2 and df2 = 20 * 2 - 2 = 38; a lambda of 0.25 has the root 0.5 and F =
// 38 / 6 = 6.33.
WilksTest raotest(double lambda, int d, int h, double nu)
{
    WilksTest w;
    w.lambda = lambda;
    w.df1 = double(d) * h;
    const double q = double(d) * d + double(h) * h - 5;
    // q is not positive for d = h = 1 (-3) or for 1 and 2 (0), where the quotient cannot be used
    // and s is 1.
    const double s = q > 0 ? std::sqrt((w.df1 * w.df1 - 4) / q) : 1.0;
    w.df2 = (nu - (d - h + 1) / 2.0) * s - 2 * (w.df1 - 2) / 4;
    const double root = std::pow(lambda, 1 / s);
    const double F = (1 - root) / root * w.df2 / w.df1;
    // An F of 0 (lambda 1), a negative one or NaN leaves F and p as WilksTest initialises them.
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
    // Rounding can carry the quotient of perfectly correlated values just past 1 or -1.
    return std::clamp(covariancevec(x, y, n) / (sx * sy), -1.0, 1.0);
}
