#include "ordination/rda.h"

#include "numlib/classictests.h"
#include "numlib/eigen.h"
#include "numlib/linsolve.h"
#include "numlib/pcacore.h"
#include "numlib/rounding.h"
#include "numlib/svd.h"
#include "ordination/ordinationparts.h"
#include "ordination/pca.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace rdacompute_detail {

// a (rows x n) times b (n x cols).
TarrayDD rdaproduct(const TarrayDD &a, const TarrayDD &b, int rows, int n, int cols)
{
    TarrayDD c(rows + 1, cols + 1, 0.0);
    for (int i = 1; i <= rows; ++i)
        for (int l = 1; l <= n; ++l) {
            const double f = a[i][l];
            for (int j = 1; j <= cols; ++j)
                c[i][j] += f * b[l][j];
        }
    return c;
}

// Eigenvalues w^2 / (N - 1) of the N x P matrix a, descending, with the
// right singular vectors; false when the decomposition failed.
bool rdadecompose(const TarrayDD &a, int N, int P, TarrayD &d, TarrayDD &U)
{
    TarrayDD copy = a;
    d.assign(P + 1, 0.0);
    U = TarrayDD(P + 1, P + 1, 0.0);
    int err = 0;
    if (N >= P) {
        svd(copy, N, P, d, U, err, false, false);
    } else {
        // A wide matrix: pad to P rows with zeros (same singular values and vectors).
        copy.setlength(P + 1, P + 1);
        svd(copy, P, P, d, U, err, false, false);
    }
    if (err)
        return false;
    for (int k = 1; k <= P; ++k)
        d[k] = d[k] * d[k] / (N - 1);
    eigsort(d, U, P);
    return true;
}

double rdasumofsquares(const TarrayDD &a, int N, int P)
{
    double mean = 0;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= P; ++j)
            mean += a[i][j];
    mean /= double(N) * P;
    double ss = 0;
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= P; ++j)
            ss += (a[i][j] - mean) * (a[i][j] - mean);
    return ss;
}

double rdafstatistic(double R2, int N, int M, int P)
{
    return (R2 / (double(M) * P)) / ((1 - R2) / (double(N - M - 1) * P));
}

QString rdamarkup(const Rdaresult &r)
{
    auto line = [](const QString &head, double v) {
        return QStringLiteral("<b>%1</b><ind x=\"100\">%2<br>").arg(head, numfmt::gen(v, 4, 2));
    };
    return QStringLiteral("<b>Overall test</b><br><br>") + line(QStringLiteral("R<sup>2</sup> :"), r.R2) +
           line(QStringLiteral("R<sup>2</sup><sub>adj</sub> :"), r.R2adj) +
           line(QStringLiteral("<i>F</i> :"), r.Fstat) +
           line(QStringLiteral("Perm <i>p</i>, n=%1:").arg(r.permutations), r.p);
}

// The fitted sum of squares of X (H Yp) for the rows of Y in order v: with
// B = H Yp it is the trace of B'AB (A = X'X) less the mean's share, so the
// N x P fitted values are never formed.
double rdapermutedfit(const TarrayDD &H, const TarrayDD &A, const TarrayD &xsum, const TarrayDD &Y, const int *v,
                   int N, int M, int P)
{
    TarrayDD B(M + 1, P + 1, 0.0);
    for (int l = 1; l <= N; ++l) {
        const double *y = Y[v[l - 1]];
        for (int m = 1; m <= M; ++m) {
            const double h = H[m][l];
            double *b = B[m];
            for (int j = 1; j <= P; ++j)
                b[j] += h * y[j];
        }
    }
    double ss = 0, total = 0;
    for (int j = 1; j <= P; ++j)
        for (int m = 1; m <= M; ++m) {
            double ab = 0;
            for (int k = 1; k <= M; ++k)
                ab += A[m][k] * B[k][j];
            ss += B[m][j] * ab;
            total += xsum[m] * B[m][j];
        }
    return ss - total * total / (double(N) * P);
}

// The centred explanatory values X and responses Y of the first N rows of
// data (the mystery rows' responses Ymyst centred on the same means), X'X,
// H = (X'X)^-1 X', computed once for the fit and every permutation, the
// column sums of X and the total sum of squares of Y. False when X'X is
// singular (the numeric library's message shown).
struct RdaDesign {
    TarrayDD X, Y, Ymyst, XtX, H;
    TarrayD xsum;
    double SStot = 0;
};

bool rdadesign(const Tmyarray &data, int N, int M, int P, int Nmyst, RdaDesign &d)
{
    d.X = ordparts::filledblock(data, 1, N, 1, M);
    d.Y = ordparts::filledblock(data, 1, N, M + 1, P);
    d.Ymyst = ordparts::filledblock(data, N + 1, Nmyst, M + 1, P);
    // Equal values centre to exactly 0 in any unit, so that a constant
    // explanatory variable leaves X'X singular rather than a column of
    // rounding errors that the inversion takes for a variable.
    int present = 0;
    for (int j = 1; j <= M; ++j) {
        const double mean = pcacolumnmean(d.X, N, j, present);
        for (int i = 1; i <= N; ++i)
            d.X[i][j] -= mean;
    }
    for (int j = 1; j <= P; ++j) {
        const double mean = pcacolumnmean(d.Y, N, j, present);
        for (int i = 1; i <= N; ++i)
            d.Y[i][j] -= mean;
        for (int i = 1; i <= Nmyst; ++i)
            d.Ymyst[i][j] -= mean;
    }
    TarrayDD A(M + 1, M + 1, 0.0);
    for (int j = 1; j <= M; ++j)
        for (int k = 1; k <= M; ++k)
            for (int i = 1; i <= N; ++i)
                A[j][k] += d.X[i][j] * d.X[i][k];
    d.XtX = A;
    TarrayDD none(M + 1, 1, 0.0);
    int err = 0;
    gaussjordan(A, M, none, 0, err, false);
    if (err)
        return false;
    TarrayDD Xt(M + 1, N + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= M; ++j)
            Xt[j][i] = d.X[i][j];
    d.H = rdaproduct(A, Xt, M, M, N);
    d.xsum.assign(size_t(M + 1), 0.0);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= M; ++j)
            d.xsum[size_t(j)] += d.X[i][j];
    d.SStot = rdasumofsquares(d.Y, N, P);
    return true;
}

// The number of leading eigenvalues (squared singular values) that are not
// rounding noise: singular values above size * 2^-52 times the largest.
int numericalrank(const TarrayD &eigenvalues, double largest, int size)
{
    const double tolerance = size * std::numeric_limits<double>::epsilon();
    int rank = 0;
    while (rank + 1 < int(eigenvalues.size()) && eigenvalues[rank + 1] > tolerance * tolerance * largest)
        ++rank;
    return rank;
}

} // namespace rdacompute_detail

using namespace rdacompute_detail;

Rdaresult rdacompute(const Tmyarray &given, int M, int Nmyst, const Rdaprogress &progress,
                     const Rdacancelled &cancelled)
{
    // Every figure is free of the columns' origins: they are taken as
    // recorded (recordedcolumns), so that fits equal in the data are equal as
    // measured at any offset.
    Tmyarray data = given;
    data.arr = recordedcolumns(given.arr, given.numrows, given.numcolumns);
    Rdaresult r;
    r.M = M;
    r.Nmyst = Nmyst;
    const int N = r.N = data.numrows - Nmyst, P = r.P = data.numcolumns - M;
    r.numaxes = std::min({P, M, N - 1});
    // The residuals of M centred predictors have rank at most N - 1 - M.
    r.numnon = std::max(0, std::min(P, N - 1 - M));
    RdaDesign design;
    if (!rdadesign(data, N, M, P, Nmyst, design))
        return r;
    r.X = design.X;
    r.Y = design.Y;
    r.Ymyst = design.Ymyst;
    const TarrayDD &H = design.H;
    const TarrayDD Yhat = rdaproduct(r.X, rdaproduct(H, r.Y, M, N, P), N, M, P);
    if (!rdadecompose(Yhat, N, P, r.d, r.U))
        return r;
    TarrayDD Res(N + 1, P + 1, 0.0);
    for (int i = 1; i <= N; ++i)
        for (int j = 1; j <= P; ++j)
            Res[i][j] = r.Y[i][j] - Yhat[i][j];
    if (!rdadecompose(Res, N, P, r.dnon, r.Unon))
        return r;
    for (int k = 1; k <= P; ++k)
        r.sumeig += r.d[k] + r.dnon[k];
    r.numnon = std::min(r.numnon, numericalrank(r.dnon, std::max(r.d[1], r.dnon[1]), std::max(N, P)));
    r.F = rdaproduct(r.Y, r.U, N, P, P);
    r.Z = rdaproduct(Yhat, r.U, N, P, P);
    r.Fnon = rdaproduct(Res, r.Unon, N, P, P);
    r.Fmyst = rdaproduct(r.Ymyst, r.U, Nmyst, P, P);
    r.corr.assign(r.numaxes + 1, 0.0);
    r.Rxz = TarrayDD(M + 1, r.numaxes + 1, 0.0);
    for (int k = 1; k <= r.numaxes; ++k) {
        bool zerovariance = false;
        r.corr[k] = corrvec(r.F, r.Z, N, k, k, zerovariance);
        for (int i = 1; i <= M; ++i)
            r.Rxz[i][k] = corrvec(r.X, r.Z, N, i, k, zerovariance);
    }
    const double SStot = design.SStot;
    r.R2 = rdasumofsquares(Yhat, N, P) / SStot;
    r.R2adj = 1 - (1 - r.R2) * (N - 1) / (N - M - 1);
    r.Fstat = rdafstatistic(r.R2, N, M, P);

    std::vector<char> reached(size_t(r.permutations), 0);
    // F grows with R2 at fixed degrees of freedom, so the fits are compared,
    // within rounding of the total (scale 1 of R2).
    const auto evaluate = [&](int64_t round, const int *v) {
        reached[round] = reachesobserved(rdapermutedfit(H, design.XtX, design.xsum, r.Y, v, N, M, P) / SStot, r.R2, 1);
    };
    if (!ordparts::runrowpermutations(N, r.permutations, evaluate, 2.0 * N * M * P, progress, cancelled))
        return r;
    r.p = (std::count(reached.begin(), reached.end(), 1) + 1.0) / (r.permutations + 1);
    r.markup = rdamarkup(r);
    r.complete = true;
    return r;
}
