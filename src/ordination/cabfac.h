#pragma once
// CABFAC Q-mode factor analysis without a window: rows scaled to unit length,
// principal axes of the variables' cross-product matrix, varimax factors of
// the first axes, and the quadratic transfer function of an environmental
// variable on the samples' factor loadings, with its cross-validation and
// its file.
//
// The same two steps fit the whole data and every cross-validation fold:
// cabfacaxes (scaling and eigenanalysis) and cabfacmodel (rotation and
// transfer function). Arrays are indexed from 1.

#include "numlib/arrays.h"

#include <QByteArray>
#include <QString>
#include <functional>

// Axes with an eigenvalue below this are neither retained nor offered.
constexpr double cabfacTinyEigen = 0.0001;
// At most this many axes are retained.
constexpr int cabfacMaxAxes = 10;

struct Cabfacaxes {
    int M = 0, N = 0;
    TarrayDD abund;  // M x N: the rows scaled to unit length
    TarrayD lambda;  // N eigenvalues, descending
    TarrayDD Fpca;   // N x N: their eigenvectors, one per column
    double eigtotal = 0;
    int eigensretain = 0; // leading eigenvalues of at least cabfacTinyEigen, at most cabfacMaxAxes
};

struct Cabfacmodel {
    int k = 0;      // varimax factors
    TarrayDD USS;   // N x k: rotated eigenvectors
    TarrayDD A;     // N x k: the variables' factor scores, USS sqrt(N)
    TarrayDD F;     // M x k: the samples' loadings, abund USS
    bool hasfunction = false; // the transfer function was fitted
    TarrayD b;      // 1 + (k^2 + 3k) / 2 coefficients, b[1] the intercept
    TarrayD fitted; // M fitted environmental values
};

// rows[1..M] of data[..][first..first + N - 1] each divided by its length.
TarrayDD cabfacscaled(const TarrayDD &data, int M, int N, int first);
// The principal axes of the scaled rows (eigensym with its message, eigsort).
Cabfacaxes cabfacaxes(TarrayDD abund, int M, int N);

// The number of transfer-function coefficients of k factors.
inline int cabfaccoefficients(int k) { return 1 + (k * k + 3 * k) / 2; }
// The polynomial terms of the loadings f[1..k]: squares, cross products
// (i < j, i outer), the loadings; terms[1..C - 1].
void cabfacterms(const double *f, int k, double *terms);

// Varimax factors of the first k retained axes (k <= axes.eigensretain) and,
// with env (M values, else empty), the transfer function fitted by
// gaussjordan, whose message shows unless silent; a failed inversion, or
// fewer rows than coefficients, leaves hasfunction false.
Cabfacmodel cabfacmodel(const Cabfacaxes &axes, int k, const TarrayD &env, bool silent);
// The transfer function's estimate for the unscaled row x[1..N].
double cabfacpredict(const Cabfacaxes &axes, const Cabfacmodel &model, const double *x);

// The cross-validation's folds: K from the choice (1 leave-one-out, 2 ten,
// 3 five, 4 two folds), the permutation drawn with M - 2 draws of
// randomuniform (whatever K), the fold bounds[1..K + 1].
struct Cabfacfolds {
    int K = 0;
    TarrayI perm, bounds;
};
Cabfacfolds cabfacfolds(int choice, int M);

// Predictions of every row by models built without its fold. data: M rows,
// column 1 the environmental variable, columns 2..N + 1 the variables. A row
// whose fold fails (its model has fewer retained axes than k, or its
// transfer function cannot be fitted) gets NaN; failures counts the folds
// whose transfer function failed, of which only the first shows the
// library's message.
struct Cabfacvalidation {
    TarrayD predicted;
    int failures = 0;
};
Cabfacvalidation cabfaccrossvalidate(const TarrayDD &data, int M, int N, int k, const Cabfacfolds &folds);

// The measures of the reconstruction plot: r squared and the root mean
// square error of predicted against observed over rows 1..M; NaN when a row
// has no prediction. Constant observed values ("Zero variance on X") or
// predictions ("Zero variance on Y") give the error instead.
struct Cabfacfit {
    double r2 = NaN, rmse = NaN;
    QString error;
};
Cabfacfit cabfacfitmeasures(const TarrayD &observed, const TarrayD &predicted, int M);

// The transfer-function file: ASCII lines ended by CR LF; N, M, the retained
// axes and k; the retained eigenvectors of each variable and the scaled
// rows in the short number form (the user's decimal separator), each value
// followed by a TAB; the number of coefficients and the coefficients in the
// 23-character long form.
QByteArray cabfactransferfile(const Cabfacaxes &axes, const Cabfacmodel &model);
