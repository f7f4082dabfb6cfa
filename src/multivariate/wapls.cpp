/*
 * Fits WA-PLS by adding components one at a time, predicts new samples from the fit and
 * cross-validates it by leaving out each modern row in turn. waplsfit alternates weighted
 * averaging over rows and over taxa with a regression on all scores so far, then folds the
 * components into one coefficient per taxon, which is all that waplspredict needs besides the
 * mean. Rows, taxa and components count from 1, and element 0 of the arrays is unused. A fit is
 * usable only when its ok is set, as an early return leaves it partly filled.
 */
#include "multivariate/wapls.h"

#include "numlib/linsolve.h"
#include "numlib/parallel.h"
#include "numlib/powerscale.h"
#include "platform/backgroundtask.h"

#include <algorithm>
#include <cmath>

namespace waplscompute_ {

// Start of row i in the contiguous row-by-row storage; element 0 is included, so the pointer is
// indexed by taxon from 1.
const double *waplsrow(const TarrayDD &a, int i) { return a.data() + size_t(i) * size_t(a.cols()); }

// The weighted regression of xc on (1, scores of components 1..j) of the
// training rows; false when its normal equations are singular.
bool waplsregression(const TarrayDD &scores, int j, const TarrayD &R, double N, const TarrayD &xc, int n,
                     int leaveout, TarrayD &beta)
{
    // Each component's scores divided (exactly) by a power of two at their
    // largest: beside the column of ones, scores in a unit of 1e-150 would
    // leave pivots the elimination takes for 0, and in one of 1e150 squares
    // that overflow with the weights.
    TarrayD unit(j + 2, 1.0);
    for (int m = 1; m <= j; ++m) {
        double largest = 0;
        for (int t = 1; t <= n; ++t)
            if (t != leaveout)
                largest = std::max(largest, std::fabs(scores[m][t]));
        unit[m + 1] = powerabove(largest);
    }
    TarrayDD A(j + 2, j + 2, 0.0), b(j + 2, 2, 0.0);
    TarrayD z(j + 2, 1.0);
    for (int t = 1; t <= n; ++t) {
        if (t == leaveout)
            continue;
        // Row totals over the grand total, so the training rows' weights sum to 1: totals of 20
        // and 60 give 0.25 and 0.75.
        const double w = R[t] / N;
        for (int m = 1; m <= j; ++m)
            z[m + 1] = scores[m][t] / unit[m + 1];
        for (int a = 1; a <= j + 1; ++a) {
            for (int c = 1; c <= j + 1; ++c)
                A[a][c] += w * z[a] * z[c];
            b[a][1] += w * z[a] * xc[t];
        }
    }
    int err = 0;
    gaussjordan(A, j + 1, b, 1, err, true);
    if (err != 0)
        return false;
    beta.assign(j + 2, 0);
    // The solution belongs to the scaled scores; dividing by the same unit makes it apply to the
    // unscaled ones. The intercept's unit is 1.
    for (int a = 1; a <= j + 1; ++a)
        beta[a] = b[a][1] / unit[a];
    return true;
}

} // namespace waplscompute_

using namespace waplscompute_;

// Row leaveout takes no part in any sum; 0 matches no row and so fits them all.
Waplsfit waplsfit(const TarrayDD &Y, const TarrayD &x, int n, int ntax, int c, int leaveout)
{
    Waplsfit fit;
    TarrayD R(n + 1, 0), C(ntax + 1, 0), xc(n + 1, 0), r(n + 1, 0);
    double N = 0, sumx = 0;
    for (int t = 1; t <= n; ++t) {
        if (t == leaveout)
            continue;
        const double *y = waplsrow(Y, t);
        for (int k = 1; k <= ntax; ++k) {
            R[t] += y[k];
            C[k] += y[k];
        }
        if (R[t] == 0)
            return fit;
        N += R[t];
        sumx += R[t] * x[t];
    }
    fit.xbar = sumx / N;
    fit.used.assign(ntax + 1, false);
    // A taxon whose only occurrences are in the left-out row has no total here. It is marked
    // unused, which avoids a division by zero and makes waplspredict ignore it.
    for (int k = 1; k <= ntax; ++k)
        fit.used[k] = C[k] != 0;
    // Centred on the mean weighted by row totals: x of 10 and 20 with totals 1 and 3 give xbar
    // 17.5 and residuals -7.5 and 2.5.
    for (int t = 1; t <= n; ++t)
        xc[t] = r[t] = t == leaveout ? 0 : x[t] - fit.xbar;

    TarrayDD scores(c + 1, n + 1, 0.0), species(c + 1, ntax + 1, 0.0);
    TarrayD fitted(n + 1, 0);
    // r changes its role within a round: it enters as the residual of x, becomes the new
    // component's sample scores, and leaves as the residual after the regression on components 1
    // to j.
    for (int j = 1; j <= c; ++j) {
        double *u = species.data() + size_t(j) * size_t(species.cols());
        for (int t = 1; t <= n; ++t) {
            if (t == leaveout)
                continue;
            const double *y = waplsrow(Y, t);
            for (int k = 1; k <= ntax; ++k)
                u[k] += y[k] * r[t];
        }
        // Each taxon's score is the average of the residuals weighted by its abundance; the rows'
        // scores below are in turn averages of these, weighted by the row's abundances.
        for (int k = 1; k <= ntax; ++k)
            u[k] = fit.used[k] ? u[k] / C[k] : 0;
        for (int t = 1; t <= n; ++t) {
            if (t == leaveout)
                continue;
            const double *y = waplsrow(Y, t);
            double s = 0;
            for (int k = 1; k <= ntax; ++k)
                s += y[k] * u[k];
            r[t] = s / R[t];
        }
        // Orthogonal to the earlier components; the species scores follow, so
        // that they keep giving the sample scores.
        for (int m = 1; m < j; ++m) {
            // The weighted projection on the earlier scores, free of their
            // unit (the fitted values depend only on the scores' span).
            double along = 0, squares = 0;
            for (int t = 1; t <= n; ++t)
                if (t != leaveout) {
                    along += R[t] / N * r[t] * scores[m][t];
                    squares += R[t] / N * scores[m][t] * scores[m][t];
                }
            // An earlier component whose scores are all 0 has no direction to remove, so nothing
            // is subtracted.
            const double f = squares > 0 ? along / squares : 0;
            for (int t = 1; t <= n; ++t)
                r[t] -= f * scores[m][t];
            for (int k = 1; k <= ntax; ++k)
                u[k] -= f * species[m][k];
        }
        for (int t = 1; t <= n; ++t)
            scores[j][t] = t == leaveout ? 0 : r[t];
        if (!waplsregression(scores, j, R, N, xc, n, leaveout, fit.beta))
            return fit;
        for (int t = 1; t <= n; ++t) {
            fitted[t] = fit.beta[1];
            for (int m = 1; m <= j; ++m)
                fitted[t] += fit.beta[m + 1] * scores[m][t];
            // All coefficients are refitted in each round, so this is the residual from the whole
            // model so far. The left-out row gets a value too, but no later sum reads it.
            r[t] = xc[t] - fitted[t];
        }
    }
    fit.fitted.assign(n + 1, NaN);
    for (int t = 1; t <= n; ++t)
        if (t != leaveout)
            fit.fitted[t] = fitted[t] + fit.xbar;
    fit.uhat.assign(ntax + 1, 0);
    for (int k = 1; k <= ntax; ++k) {
        // Sample scores are abundance-weighted averages of species scores, so the same combination
        // of species scores, averaged over a row's taxa, gives that row's fitted value. These
        // coefficients are still centred; xbar is added by the users of the fit.
        fit.uhat[k] = fit.beta[1];
        for (int m = 1; m <= c; ++m)
            fit.uhat[k] += fit.beta[m + 1] * species[m][k];
    }
    fit.ok = true;
    return fit;
}

double waplspredict(const Waplsfit &fit, const double *y, int ntax)
{
    double s = 0, total = 0;
    for (int k = 1; k <= ntax; ++k)
        if (fit.used[k]) {
            s += y[k] * fit.uhat[k];
            total += y[k];
        }
    // Abundances 1 and 3 with coefficients -2 and 2 give 4 / 4 = 1, to which xbar is added. A
    // sample with nothing in the used taxa has no prediction.
    return total != 0 ? s / total + fit.xbar : NaN;
}

Waplsresult waplscompute(const TarrayDD &Y, const TarrayD &x, int nmod, const TarrayDD &pal, int npal, int ntax, int c)
{
    Waplsresult res;
    res.c = c;
    const Waplsfit full = waplsfit(Y, x, nmod, ntax, c, 0);
    if (!full.ok) {
        res.error = QStringLiteral("Singular matrix: WA-PLS cannot fit %1 components").arg(c);
        return res;
    }
    res.xhat = full.fitted;
    res.uhat.assign(ntax + 1, 0);
    for (int k = 1; k <= ntax; ++k)
        res.uhat[k] = full.uhat[k] + full.xbar;
    res.xpal.assign(npal + 1, 0);
    for (int p = 1; p <= npal; ++p)
        res.xpal[p] = waplspredict(full, waplsrow(pal, p), ntax);
    res.crossval.assign(nmod + 1, NaN);
    // Each piece fits its own model and writes only its own element of crossval, so the pieces
    // need no lock. A row whose piece is cancelled or whose fit fails keeps its NaN.
    parallelpieces(nmod, double(nmod) * nmod * ntax * c * 3, [&](int piece) {
        if (platform::BackgroundTask::cancelled())
            return;
        const int i = piece + 1;
        const Waplsfit loo = waplsfit(Y, x, nmod, ntax, c, i);
        if (loo.ok)
            res.crossval[i] = waplspredict(loo, waplsrow(Y, i), ntax);
    });
    res.rmse = waplsrms(x, res.xhat, nmod);
    res.rmsep = waplsrms(x, res.crossval, nmod);
    return res;
}

double waplsrms(const TarrayD &x, const TarrayD &y, int n)
{
    double ss = 0;
    int count = 0;
    // Pairs with a NaN are left out of the count as well as the sum: x of 1, 2, 3 against 2, NaN,
    // 5 gives the root of (1 + 4) / 2. RMSEP may therefore rest on fewer rows than RMSE.
    for (int i = 1; i <= n; ++i)
        if (!std::isnan(x[i]) && !std::isnan(y[i])) {
            ss += (x[i] - y[i]) * (x[i] - y[i]);
            ++count;
        }
    return count > 0 ? std::sqrt(ss / count) : NaN;
}
