#pragma once
// Exact maximum-likelihood estimation of a zero-mean ARMA(p, q) model and the
// residuals of a series under given coefficients, with the intervention
// analysis of the "ARMA models" dialog.
//
// Stored sign convention (alpha = a, beta = b):
//     y[t] + a[1] y[t-1] + ... + a[p] y[t-p] = e[t] + b[1] e[t-1] + ... + b[q] e[t-q]
// The likelihood routines lkhood and wilson take the opposite signs (phi = -a,
// psi = -b: y[t] - phi[1] y[t-1] - ... = e[t] - psi[1] e[t-1] - ...).
//
// The likelihood is the exact Gaussian one with the innovation variance
// concentrated out: sumsq is the sum of the squared standardised one-step
// prediction errors, fact the geometric mean of their relative variances.
// The prediction errors come from the innovations recursions on the
// transformed process (Ansley's transformation), run exactly until the
// relative variance settles at 1 and then by the quick recursions.
//
// Status codes: 0 success; -t success with the quick recursions from after
// observation t; 1 evaluation limit (wilson: negative order); 2 to 4 work
// sizes inconsistent with the orders; 5 AR part not stationary; 8 a relative
// prediction variance not above 1e-10; 9 no observation.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>

namespace arma {

constexpr int MaxOrder = 20; // max(p, q + 1) bound of the work vectors (21 elements)

// The work of one estimation, allocated once and reused by every evaluation.
struct Work {
    Work();
    TarrayD vw, vl, vk; // autocovariances, cross-covariances, step-down work (1..21)
    // Innovations recursions: ring rows of coefficients, variances and raw
    // prediction errors of the last MaxOrder + 1 observations.
    std::vector<double> theta, v, u;
    std::vector<double> system; // the linear system of wilson
};

// Partial coefficients in alpha[1..p] to polynomial coefficients, in place.
void partar(TarrayD &alpha, int p);

// Autocovariances (unit innovation variance) at lags 0..max(p, q) into
// acf[1..], cross-covariances of series and innovations at lags 0..q into
// cvli[1..]; internal sign convention.
void wilson(const TarrayD &alpha, int np, const TarrayD &beta, int nq, TarrayD &acf, int ma, TarrayD &cvli,
            int mxpqp1, TarrayD &alph, int mxpq, int &ier, Work &work);

// Exact likelihood pieces of y[1..n] (internal sign convention); e[1..n] the
// standardised prediction errors.
void lkhood(const TarrayD &alpha, int np, const TarrayD &beta, int nq, const TarrayD &y, TarrayD &e, int n,
            double &sumsq, double &fact, Work &work, double tol, int &ier);

// -2 log L of y[1..n] at the parameter vector theta; alpha, beta, e and rv
// (the innovation variance) of that point. NaN when ier > 0.
double armalk(const TarrayD &theta, int np, int nq, int n, const TarrayD &y, TarrayD &alpha, TarrayD &beta,
              TarrayD &e, Work &work, double &rv, int &ier);

// Residuals e[1..n] of y[1..n] under alpha and beta (stored convention).
void myarmalk(int np, int nq, int n, const TarrayD &y, TarrayD &alpha, TarrayD &beta, TarrayD &e, Work &work,
              int &ier);

struct Estimate {
    TarrayD alpha, beta, e; // 1..np, 1..nq, 1..ny
    double rv = 0, am2ll = 0, vvar = 0;
    int ier = 0;
    bool estimated = false; // false when the input check returned at once
};

// Nelder-Mead search of the parameter vector from start[1..np + nq].
Estimate dtarma(TarrayD start, double eps, int maxit, const TarrayD &dat, int ny, int np, int nq);

// The series of the one selected column, x[1..n] from its first to its
// last present cell; false with the refusal when more or fewer columns are
// selected, a cell inside is missing or fewer than 4 values remain.
bool takeseries(const Tcolumns &columns, TarrayD &x, QString &message);

// The intervention analysis of the dialog.
enum class Intervention { Step, Pulse };

struct Analysis {
    QString message;       // a refusal or failure; empty on success
    bool likelihood = false; // lhood and aic valid
    double lhood = 0, aic = 0;
    TarrayD alpha, beta;   // 1..p, 1..q
    TarrayD e, indicator;  // 1..n
    TarrayD deltavec, sevec; // rows 1..1001; sevec NaN when N <= 3
    bool grid = false;     // the intervention grid was computed
    bool magnitude = false; // omega, delta valid
    bool stderror = false;  // se valid
    double omega = 0, se = 0, delta = 0;
};

// Fits ARMA(p, q) to x[first..last] minus its mean and analyses an
// intervention at the end of the range; x is x[1..n].
Analysis analyse(const TarrayD &x, int n, int first, int last, int p, int q, Intervention model);

} // namespace arma
