/*
 * Turns a table into Q-mode factors and a calibration built on them: rows are scaled to unit
 * length, the variables' cross-product matrix is decomposed, the leading eigenvectors are rotated
 * by varimax, and a quadratic polynomial in the row loadings is fitted to an environmental
 * variable. cabfacaxes has to run before cabfacmodel, whose result then serves cabfacpredict and
 * cabfactransferfile. Cross-validation repeats both stages per fold, but enters through
 * axesfromcross with a cross-product it reaches by subtraction.
 */
#include "ordination/cabfac.h"

#include "numlib/descriptive.h"
#include "numlib/eigen.h"
#include "numlib/linsolve.h"
#include "numlib/numericmessage.h"
#include "numlib/random.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>

namespace cabfaccompute {

// Sum over rows of the outer products of the rows of the M x N matrix.
TarrayDD crossproduct(const TarrayDD &abund, int M, int N)
{
    TarrayDD C(N + 1, N + 1, 0.0);
    for (int s = 1; s <= M; ++s) {
        const double *row = abund[s];
        // The product is symmetric, so only j >= i is summed; the lower triangle is copied from it
        // afterwards and both halves agree to the last bit.
        for (int i = 1; i <= N; ++i) {
            const double v = row[i];
            double *ci = C[i];
            for (int j = i; j <= N; ++j)
                ci[j] += v * row[j];
        }
    }
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j < i; ++j)
            C[i][j] = C[j][i];
    return C;
}

// rows of a (m x N) times the first k columns of b (N x k or wider).
TarrayDD timesfirstcolumns(const TarrayDD &a, int m, int N, const TarrayDD &b, int k)
{
    TarrayDD c(m + 1, k + 1, 0.0);
    for (int s = 1; s <= m; ++s)
        for (int j = 1; j <= N; ++j) {
            const double v = a[s][j];
            for (int l = 1; l <= k; ++l)
                c[s][l] += v * b[j][l];
        }
    return c;
}

// M is the number of rows in abund, which for a fold is its training rows only. abund is kept in
// the result because the loadings are computed from it later; cross serves the eigenanalysis
// alone.
Cabfacaxes axesfromcross(TarrayDD abund, int M, int N, TarrayDD cross)
{
    Cabfacaxes x;
    x.M = M;
    x.N = N;
    x.abund = std::move(abund);
    x.Fpca = TarrayDD(N + 1, N + 1, 0.0);
    int iter = 0;
    eigensym(cross, N, x.lambda, x.Fpca, iter, false);
    eigsort(x.lambda, x.Fpca, N);
    // All N eigenvalues count, not just the retained ones, so shares of variance refer to the
    // whole. With rows of unit length the sum is M up to rounding, the trace of the cross-product.
    for (int k = 1; k <= N; ++k)
        x.eigtotal += x.lambda[k];
    // Relies on the descending order. The index test stands first so that lambda is not read past
    // N. Eigenvalues 3.2, 0.7, 0.1 and 0.00002 retain 3 axes.
    while (x.eigensretain < std::min(N, cabfacMaxAxes) && x.lambda[x.eigensretain + 1] >= cabfacTinyEigen)
        ++x.eigensretain;
    return x;
}

// The transfer function's estimate from the loadings f[1..k].
double polynomial(const TarrayD &b, const double *f, int k)
{
    const int C = cabfaccoefficients(k);
    TarrayD x(C + 1);
    x[1] = 1;
    // cabfacterms writes from terms[1] on, so the address of x[1] puts the terms in x[2..C],
    // behind the intercept's 1. For k = 2, C is 1 + 10 / 2 = 6.
    cabfacterms(f, k, &x[1]);
    // The terms first, the intercept (which carries the values' offset) last.
    double y = 0;
    for (int a = 2; a <= C; ++a)
        y += b[a] * x[a];
    return b[1] + y;
}

// The transfer function by least squares: b := (X'X)^-1 X'env with X the
// intercept and the terms of each row's loadings, solved for env less its
// mean (the loadings lie within -1 to 1), the mean then added to the
// intercept: environmental values far from zero leave residuals of their
// spread, not of their offset.
void fittransfer(Cabfacmodel &model, int M, const TarrayD &env, bool silent)
{
    const int k = model.k, C = cabfaccoefficients(k);
    const double centre = meanvec(env);
    TarrayDD XtX(C + 1, C + 1, 0.0), Xty(C + 1, 2, 0.0);
    TarrayD x(C + 1);
    x[1] = 1;
    for (int s = 1; s <= M; ++s) {
        cabfacterms(model.F[s], k, &x[1]);
        for (int a = 1; a <= C; ++a) {
            Xty[a][1] += x[a] * (env[s] - centre);
            for (int b = 1; b <= C; ++b)
                XtX[a][b] += x[a] * x[b];
        }
    }
    // Fewer rows than coefficients: singular whatever rounding leaves.
    if (M < C) {
        // With k = 4 there are 1 + 28 / 2 = 15 coefficients, so 14 rows end here, with hasfunction
        // false and b empty.
        if (!silent)
            shownumericerror(QStringLiteral("Error in Gauss - singular matrix"));
        return;
    }
    int err = 0;
    // The solution replaces the right-hand side: afterwards Xty[a][1] is coefficient a of the
    // centred problem.
    gaussjordan(XtX, C, Xty, 1, err, silent);
    if (err)
        return;
    model.hasfunction = true;
    model.b.assign(C + 1, 0);
    for (int a = 1; a <= C; ++a)
        model.b[a] = Xty[a][1];
    model.b[1] += centre;
    model.fitted.assign(M + 1, 0);
    for (int s = 1; s <= M; ++s)
        model.fitted[s] = polynomial(model.b, model.F[s], k);
}

// Reads x[1..N], so callers pass a pointer one before the first value. At least one value must be
// non-zero, because the length is the divisor. A row 3, 4 becomes 0.6, 0.8.
TarrayD scaledrow(const double *x, int N)
{
    double s = 0;
    for (int j = 1; j <= N; ++j)
        s += x[j] * x[j];
    const double length = std::sqrt(s);
    TarrayD row(N + 1, 0);
    for (int j = 1; j <= N; ++j)
        row[j] = x[j] / length;
    return row;
}

// The rows of one fold: training rows (in the order the Part's rules give)
// and test rows.
struct Foldrows {
    std::vector<int> training, test;
};

Foldrows foldrows(const Cabfacfolds &folds, int M, int f)
{
    Foldrows r;
    // With as many folds as rows, fold f tests row f and the permutation is not used; ten folds on
    // ten rows come here too.
    if (folds.K == M) {
        for (int s = 1; s <= M; ++s)
            (s == f ? r.test : r.training).push_back(s);
        return r;
    }
    for (int i = 1; i <= M; ++i) {
        // The interval is half open, so neighbouring folds share no row and equal bounds give an
        // empty fold.
        const bool inside = i >= folds.bounds[f] && i < folds.bounds[f + 1];
        (inside ? r.test : r.training).push_back(folds.perm[i]);
    }
    return r;
}

QByteArray shortline(const double *values, int count)
{
    QByteArray line;
    for (int j = 1; j <= count; ++j) {
        line += numfmt::general(values[j], 15).c_str();
        line += '\t';
    }
    return line + "\r\n";
}

// A leading space takes the place of the minus sign, so positive and negative values are equally
// wide.
QByteArray longform(double v)
{
    const std::string s = numfmt::exponent(v, 15, 4, '.');
    return (s.front() == '-' ? QByteArray() : QByteArray(" ")) + s.c_str();
}

// Sum of squared deviations from the mean of v[1..M].
double cabfacvariation(const TarrayD &v, int M)
{
    // Exactly 0 for equal values, whose rounded mean leaves a rounding error.
    if (allequal(&v[1], &v[M] + 1))
        return 0;
    double mean = 0, ss = 0;
    for (int s = 1; s <= M; ++s)
        mean += v[s];
    mean /= M;
    for (int s = 1; s <= M; ++s)
        ss += (v[s] - mean) * (v[s] - mean);
    return ss;
}

} // namespace cabfaccompute

using namespace cabfaccompute;

TarrayDD cabfacscaled(const TarrayDD &data, int M, int N, int first)
{
    TarrayDD abund(M + 1, N + 1, 0.0);
    for (int s = 1; s <= M; ++s) {
        // The shift makes index 1 fall on column first; first = 2 thus leaves the environmental
        // column out of the length.
        const TarrayD row = scaledrow(data[s] + first - 1, N);
        std::copy(row.begin() + 1, row.end(), abund[s] + 1);
    }
    return abund;
}

Cabfacaxes cabfacaxes(TarrayDD abund, int M, int N)
{
    // A statement of its own, because the next one moves abund away and the order in which
    // arguments are evaluated is not fixed.
    TarrayDD cross = crossproduct(abund, M, N);
    return axesfromcross(std::move(abund), M, N, std::move(cross));
}

// The order written here gives each coefficient its meaning, so fitting and prediction must share
// it. For k = 3 it is f1², f2², f3², f1f2, f1f3, f2f3, f1, f2, f3: nine terms, C - 1.
void cabfacterms(const double *f, int k, double *terms)
{
    int o = 0;
    for (int i = 1; i <= k; ++i)
        terms[++o] = f[i] * f[i];
    for (int i = 1; i < k; ++i)
        for (int j = i + 1; j <= k; ++j)
            terms[++o] = f[i] * f[j];
    for (int i = 1; i <= k; ++i)
        terms[++o] = f[i];
}

Cabfacmodel cabfacmodel(const Cabfacaxes &axes, int k, const TarrayD &env, bool silent)
{
    const int M = axes.M, N = axes.N;
    Cabfacmodel model;
    model.k = k;
    TarrayEE P = timesfirstcolumns(axes.abund, M, N, axes.Fpca, k), T(k + 1, k + 1, 0.0);
    TarrayE h(M + 1, 0);
    // varimax works on the unrotated loadings in P. Only the rotation T is read afterwards; it is
    // applied to the eigenvectors, and the loadings are computed anew from those.
    varimax(k, M, N, P, T, h);
    model.USS = TarrayDD(N + 1, k + 1, 0.0);
    model.A = TarrayDD(N + 1, k + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= k; ++j) {
            for (int l = 1; l <= k; ++l)
                model.USS[i][j] += axes.Fpca[i][l] * T[l][j];
            model.A[i][j] = model.USS[i][j] * std::sqrt(double(N));
        }
    // The same product as in cabfacpredict, so a row gets the same loadings whether it is fitted
    // or predicted.
    model.F = timesfirstcolumns(axes.abund, M, N, model.USS, k);
    if (!env.empty())
        fittransfer(model, M, env, silent);
    return model;
}

// Needs a model with hasfunction set, since b is empty otherwise. The row is scaled here, so x
// holds raw values.
double cabfacpredict(const Cabfacaxes &axes, const Cabfacmodel &model, const double *x)
{
    const TarrayD row = scaledrow(x, axes.N);
    TarrayD loadings(model.k + 1, 0);
    for (int j = 1; j <= axes.N; ++j)
        for (int l = 1; l <= model.k; ++l)
            loadings[l] += row[j] * model.USS[j][l];
    return polynomial(model.b, loadings.data(), model.k);
}

Cabfacfolds cabfacfolds(int choice, int M)
{
    Cabfacfolds folds;
    folds.K = choice == 1 ? M : choice == 2 ? 10 : choice == 3 ? 5 : 2;
    folds.perm.assign(M + 1, 0);
    for (int i = 1; i <= M; ++i)
        folds.perm[i] = i;
    // Position i is swapped with one of 1..i: for i = 5 a deviate of 0.5 gives int(2.5) + 1 = 3.
    for (int i = M; i > 2; --i)
        std::swap(folds.perm[int(randomuniform() * i) + 1], folds.perm[i]);
    folds.bounds.assign(folds.K + 2, 0);
    // For M = 23 and K = 5 the bounds are 1, 5, 10, 14, 19 and the closing 24: folds of 4, 5, 4, 5
    // and 5 rows.
    for (int f = 1; f <= folds.K; ++f)
        folds.bounds[f] = int((f - 1) * (double(M) / folds.K) + 1);
    folds.bounds[folds.K + 1] = M + 1;
    return folds;
}

Cabfacvalidation cabfaccrossvalidate(const TarrayDD &data, int M, int N, int k, const Cabfacfolds &folds)
{
    Cabfacvalidation v;
    v.predicted.assign(M + 1, NaN);
    const TarrayDD scaled = cabfacscaled(data, M, N, 2);
    // Each fold's cross-product is the whole data's less its test rows.
    const TarrayDD whole = crossproduct(scaled, M, N);
    for (int f = 1; f <= folds.K; ++f) {
        const Foldrows rows = foldrows(folds, M, f);
        // Happens when there are more folds than rows.
        if (rows.test.empty())
            continue;
        const int Mt = int(rows.training.size());
        TarrayDD abund(Mt + 1, N + 1, 0.0), cross = whole;
        TarrayD env(Mt + 1, 0);
        for (int t = 1; t <= Mt; ++t) {
            const int s = rows.training[t - 1];
            std::copy(scaled[s] + 1, scaled[s] + N + 1, abund[t] + 1);
            env[t] = data[s][1];
        }
        // Valid because a row's scaling depends on that row alone, so its outer product is the
        // same in every fold.
        for (int s : rows.test)
            for (int i = 1; i <= N; ++i)
                for (int j = 1; j <= N; ++j)
                    cross[i][j] -= scaled[s][i] * scaled[s][j];
        const Cabfacaxes axes = axesfromcross(std::move(abund), Mt, N, std::move(cross));
        // These test rows keep their NaN, but the fold does not count as a failure.
        if (axes.eigensretain < k)
            continue;
        // The first failing fold shows the library's message; later ones are silent.
        const Cabfacmodel model = cabfacmodel(axes, k, env, v.failures > 0);
        if (!model.hasfunction) {
            ++v.failures;
            continue;
        }
        for (int s : rows.test)
            v.predicted[s] = cabfacpredict(axes, model, data[s] + 1);
    }
    return v;
}

Cabfacfit cabfacfitmeasures(const TarrayD &observed, const TarrayD &predicted, int M)
{
    Cabfacfit fit;
    if (cabfacvariation(observed, M) == 0) {
        fit.error = QStringLiteral("Zero variance on X");
        return fit;
    }
    // One row without a prediction leaves both measures NaN, with no error text.
    for (int s = 1; s <= M; ++s)
        if (std::isnan(predicted[s]))
            return fit;
    const double sxx = cabfacvariation(observed, M), syy = cabfacvariation(predicted, M);
    if (syy == 0) {
        fit.error = QStringLiteral("Zero variance on Y");
        return fit;
    }
    double mx = 0, my = 0, sxy = 0, sse = 0;
    for (int s = 1; s <= M; ++s) {
        mx += observed[s] / M;
        my += predicted[s] / M;
    }
    for (int s = 1; s <= M; ++s) {
        sxy += (observed[s] - mx) * (predicted[s] - my);
        sse += (predicted[s] - observed[s]) * (predicted[s] - observed[s]);
    }
    // r2 measures linear association only, rmse the differences themselves: predictions all 2 too
    // high give r2 = 1 and rmse = 2.
    const double r = correlationofsums(sxy, sxx, syy);
    fit.r2 = r * r;
    fit.rmse = std::sqrt(sse / M);
    return fit;
}

QByteArray cabfactransferfile(const Cabfacaxes &axes, const Cabfacmodel &model)
{
    const int C = cabfaccoefficients(model.k);
    QByteArray out;
    for (int v : {axes.N, axes.M, axes.eigensretain, model.k})
        out += QByteArray::number(v) + "\r\n";
    // The unrotated eigenvectors of every retained axis are written, not the k rotated ones in
    // USS.
    for (int i = 1; i <= axes.N; ++i)
        out += shortline(axes.Fpca[i], axes.eigensretain);
    for (int s = 1; s <= axes.M; ++s)
        out += shortline(axes.abund[s], axes.N);
    out += QByteArray::number(C) + "\r\n";
    for (int a = 1; a <= C; ++a)
        out += longform(model.b[a]) + "\r\n";
    return out;
}
