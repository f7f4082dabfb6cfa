#pragma once
// The correlation table without its window: for every pair of the N columns
// of an M x N matrix (values [row][column] from 1, missing cells as
// missingcode) one statistic with its p value, and for linear r, Spearman's
// D and rs and Kendall's tau a permutation p over 9999 rounds. Undefined
// values are stored as missingcode and shown as "NA".

#include "numlib/arrays.h"

#include <QString>

enum class CorrStatistic { Pearson, SpearmanD, SpearmanRs, Kendall, Polyserial, Partial, Phi };

constexpr int correlationrounds = 9999;

// The three symmetric (N + 1) x (N + 1) matrices from index 1; the diagonal
// is never written. They persist between computations: a computation that
// stops at a pair keeps what it wrote before.
struct CorrelationMatrices {
    TarrayDD rvals, pvals, ppvals;
    bool haveperm = false;
    QString note; // why some pairs have no figures, where that needs saying
};

// Fills out for the statistic, with permutation p values when permutation
// is set (never for polyserial, partial and phi). False, with the message
// to show, when the data do not allow the statistic.
bool computecorrelation(const TarrayDD &data, int M, int N, CorrStatistic statistic, bool permutation,
                        CorrelationMatrices &out, QString &message);

// A p value with the Bonferroni correction for N columns: p times the number
// of pairs, at most 1; a missing p stays missing.
double bonferronip(double p, int N);

// ---- Polyserial correlation of z[1..n] (standardised) with the ordinal
// categories c[1..n] in 1..r, thresholds tau[1..r] ----

// The negative log likelihood of the categories given z at rho; 1e100
// outside -1 < rho < 1.
double polyserialfunc(double rho, const TarrayD &z, const TarrayD &tau, const TarrayI &c, int n, int r);
// The estimate rho of maximum likelihood and the likelihood-ratio chi-square
// against rho = 0 (at least 1e-10).
void polyser(const TarrayD &z, const TarrayD &tau, const TarrayI &c, int n, int r, double &rho, double &chisq);

// ---- Partial correlation ----

// Why a partial correlation is not defined.
enum class PartialUndefined {
    None,
    ControlWithoutSpread, // a controlling column is constant (to its rounding)
    Explained,            // x or y is a linear function of the controlling columns (to its rounding)
};

// The correlation of x[1..n] and y[1..n] after regressing both on the p
// columns of z (n x p, from 1) with an intercept, and its two-sided t-test p
// on n - 2 - q degrees of freedom, q the controls that are not linear
// functions of the others (those that are add nothing to the regression and
// are left out of it, decided to the rounding the values carry). Where it is
// not defined prob is -1 (r unchanged) and the reason is returned.
PartialUndefined parscorr(const TarrayD &x, const TarrayD &y, const TarrayDD &z, int n, int p, double &r, double &prob);
