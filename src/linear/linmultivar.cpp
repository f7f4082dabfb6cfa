#include "linear/linmultivar.h"

#include "numlib/densekernels.h"
#include "numlib/descriptive.h"
#include "numlib/geometry.h"
#include "numlib/linsolve.h"

#include <cmath>

int filldependentmeans(TarrayDD &arr, int M, int N)
{
    for (int c = 2; c <= N; ++c)
        if (!fillcolumnmean(arr, M, c))
            return c;
    return 0;
}

namespace {

// The MANOVA of the lines: H from the fitted values about the means, E from
// the residuals, each over the m rows. When the test cannot run only their
// diagonals are formed, which R^2 and MSE need.
void manova(const TarrayD &x, const TarrayDD &Y, int m, bool zeroVariance, MultivarRegression &r)
{
    const int p = r.dependents;
    // Both about the means, which the lines pass through: formed from the
    // fitted values, they held the rounding of an offset of the data.
    TarrayDD fitted(m + 1, p + 1), resid(m + 1, p + 1);
    TarrayD y(m + 1);
    const double xmean = meanvec(x);
    for (int j = 1; j <= p; ++j) {
        for (int i = 1; i <= m; ++i)
            y[i] = Y[i][j];
        const double mean = meanvec(y); // equal values: that value, exactly
        for (int i = 1; i <= m; ++i) {
            fitted[i][j] = r.slopes[j] * (x[i] - xmean);
            resid[i][j] = (Y[i][j] - mean) - fitted[i][j];
        }
    }
    r.manovaFailed = true;
    if (zeroVariance)
        r.manovaMessage = QStringLiteral("Zero variance on a dependent variable, can not run MANOVA");
    else if (m < p + 2)
        r.manovaMessage = QStringLiteral("Need two more cases than variables for MANOVA");
    const bool testable = r.manovaMessage.isEmpty();
    TarrayDD H, E;
    if (testable) {
        H = dense::crossproducts(fitted, m, p);
        E = dense::crossproducts(resid, m, p);
    } else {
        H = TarrayDD(p + 1, p + 1);
        E = TarrayDD(p + 1, p + 1);
        for (int j = 1; j <= p; ++j)
            for (int i = 1; i <= m; ++i) {
                H[j][j] += fitted[i][j] * fitted[i][j];
                E[j][j] += resid[i][j] * resid[i][j];
            }
    }
    double traceH = 0, traceE = 0;
    for (int j = 1; j <= p; ++j) {
        traceH += H[j][j];
        traceE += E[j][j];
    }
    r.R2 = traceH / (traceE + traceH);
    r.MSE = traceE / ((m - 2.0) * p);

    if (!testable)
        return;
    TarrayDD centred(m + 1, p + 1);
    for (int i = 1; i <= m; ++i)
        for (int j = 1; j <= p; ++j)
            centred[i][j] = fitted[i][j] + resid[i][j];
    // Collinear dependents or Procrustes-fitted coordinates leave E singular
    // up to rounding, where a determinant would still give a lambda.
    const double lambda = wilkslambda(resid, centred, m, p, roundingsquares(Y, m, p));
    if (std::isnan(lambda))
        return;
    r.manova = raotest(lambda, p, 1, m - 2);
    r.manovaFailed = std::isnan(r.manova.F);
}

} // namespace

MultivarRegression multivarregression(const TarrayDD &arr, int M, int N)
{
    MultivarRegression r;
    const int p = N - 1;
    r.dependents = p;
    int m = 0;
    for (int i = 1; i <= M; ++i)
        m += !ismissing(arr[i][1]);
    r.m = m;

    TarrayD x(m + 1);
    TarrayDD Y(m + 1, p + 1);
    for (int i = 1, row = 0; i <= M; ++i)
        if (!ismissing(arr[i][1])) {
            ++row;
            x[row] = arr[i][1];
            for (int j = 1; j <= p; ++j)
                Y[row][j] = arr[i][j + 1];
        }
    const double sx = stdevvec(x);
    if (sx == 0) {
        r.error = QStringLiteral("Zero variance on X");
        return r;
    }

    for (TarrayD *v : {&r.slopes, &r.intercepts, &r.errslopes, &r.errintercepts, &r.rs, &r.ps})
        v->assign(p + 1, 0.0);
    bool zeroVariance = false;
    TarrayD y(m + 1);
    const double df = m - 2;
    for (int j = 1; j <= p; ++j) {
        for (int i = 1; i <= m; ++i)
            y[i] = Y[i][j];
        const bool constant = stdevvec(y) == 0; // exactly, for equal values
        zeroVariance = zeroVariance || constant;
        const double rr = clampedcorrelation(x, y, m);
        const double t = correlationt(x, y, m);
        double a = 0, b = 0, siga = 0, sigb = 0, chi2 = 0, q = 0;
        bool err = false;
        linefit(x, y, m, TarrayD(), 0, a, b, siga, sigb, chi2, q, false, err);
        r.slopes[j] = b;
        r.intercepts[j] = a;
        r.errslopes[j] = sigb;
        r.errintercepts[j] = siga;
        r.rs[j] = rr;
        // A line through the points of a varying y has no error variance: its
        // p would be rounding noise, so none is given (as in the multiple
        // regression), nor for a line that is not defined. A y of one value
        // keeps r 0 and p 1.
        const bool undefined = !std::isfinite(a) || !std::isfinite(b);
        r.ps[j] = undefined || (!constant && pointsonline(x, y, m, b, a)) ? notavailable : tprob(t, df);
    }
    manova(x, Y, m, zeroVariance, r);
    return r;
}
