#pragma once
// Principal components analysis without a window: the selection and the
// options in, a result record out (eigenvalues, coefficients, the analysed
// data, correlations of supplementary variables, the sphericity tests and
// the bootstrap limits). The dialog runs pcacompute in its background task
// and only draws from the record.
//
// The analysis is a singular value decomposition of the centred (and, for
// the correlation matrix, standardised) data, or of the group-centred data
// (within groups) or the group means (between groups). When the analysed
// matrix has fewer rows than variables, its r x r cross-product matrix is
// decomposed instead and only the reported coefficient vectors are formed.
//
// Arrays are indexed from 1. An undefined correlation is NaN (shown "NA").

#include "numlib/records.h"

#include <QString>
#include <QStringList>
#include <functional>

enum class Pcamatrix { VarCovar, Correlation };
enum class Pcagroups { Disregard, Within, Between };
enum class Pcamissing { Mean, Iterative };

struct Pcaoptions {
    Pcamatrix matrix = Pcamatrix::VarCovar;
    Pcagroups groups = Pcagroups::Disregard;
    Pcamissing missing = Pcamissing::Mean;
    int envn = 0;  // the first envn selected columns are supplementary
    int bootn = 0; // bootstrap replicates, 0 for none
};

// The bootstrap's 95 % limits: of the percentage of variance of component k
// (eiglo/eighi[k]) and of coefficient V[j][k] (loadlo/loadhi[j][k]).
struct Pcabootstrap {
    int bootn = 0; // 0: no limits
    TarrayD eiglo, eighi;
    TarrayDD loadlo, loadhi;
};

struct Pcaresult {
    // false: the computation stopped (messages say why); nothing else is valid.
    bool complete = false;
    // The decomposition failed or the total variance is zero.
    int err = 0;
    QStringList messages; // shown in order when the computation returns

    Pcaoptions options; // as used (bootn reset to 0 with groups)
    bool bootreset = false; // bootstrap asked for with groups in effect
    int M = 0, p = 0, envn = 0;
    int numcomp = 0;   // components reported
    int namedcomp = 0; // components up to the first eigenvalue below 1e-30
    TarrayDD arr;      // M x p: the analysed variables, filled in, centred, maybe standardised
    TarrayD d;         // p eigenvalues, descending
    TarrayDD V;        // p x (p, or numcomp for a wide matrix): coefficients, sign fixed
    TarrayDD envcorr;  // envn x numcomp
    TarrayD colvar;    // p: variance of each column of arr (divisor M - 1)
    double total = 0;  // sum of |d[1..numcomp]|
    double determinant = 0, KMO = 0;
    Pcabootstrap boot;
    QString sphericity; // markup of the sphericity tests

    int vcols() const { return V.cols() - 1; }
    // Scores of every row on component k, times 1/sqrt(d[k]) when scaled.
    TarrayD scores(int k, bool eigenscale) const;
    double scalefactor(int k, bool eigenscale) const;
    // Coefficient V[j][k], or the variable's correlation with component k
    // (NaN when the variable does not vary).
    double loading(int j, int k, bool correlation) const;
};

using Pcaprogress = std::function<void(int percent)>;
using Pcacancelled = std::function<bool()>;

// The whole computation. data: the selection; nmiss: its missing cells.
// options.envn and bootn must be in range (0 <= envn <= N - 2, bootn >= 0).
Pcaresult pcacompute(const Tmyarray &data, int nmiss, const Pcaoptions &options, const Pcaprogress &progress = {},
                     const Pcacancelled &cancelled = {});

// Number of missing cells of the selection.
int countmissing(const Tmyarray &data);

// Pearson correlation of column un of u and column vn of v over rows 1..M
// where both are present; NaN when either does not vary (zerovariance set).
double corrvec(const TarrayDD &u, const TarrayDD &v, int M, int un, int vn, bool &zerovariance);

// Fills the missing cells of the M x p matrix by repeated rank-2
// reconstruction (standardised with "Correlation"); at most 101 iterations.
// Returns the iterations run; messages receives "Zero variance in column".
int iterate_missing(TarrayDD &arr, int M, int p, Pcamatrix matrix, QStringList &messages);

// The correlation matrix of the r x p matrix a and its Kaiser-Meyer-Olkin
// measure; 0 when the matrix cannot be inverted or r < p + 1.
double kmomeasure(const TarrayDD &a, int r, int p);

// Eigenvalues d[1..p] (descending, squared singular values / (r - 1)) and
// coefficient vectors V of the centred r x p matrix a, not sign-fixed. With
// p > r the r x r cross-product matrix is decomposed and V holds only
// min(p, r - 1) columns. False (message shown) when it did not converge.
bool pcadecompose(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent);

// Changes the sign of each column of V whose coefficients sum below zero.
void pcasignrule(TarrayDD &V);

// Positions (1-based, ascending) of the 2.5 % and 97.5 % limits among n
// sorted values: trunc(0.025 n) + 1 and trunc(0.975 n), the latter at least 1.
void pcabootpositions(int n, int &lo, int &hi);

// The bootstrap of the filled-in, uncentred M x p data: rows drawn with
// runtimegenerator().integer(M), replicate by replicate; each replicate's
// axes and signs matched to V. False (message given) on a failure; the
// limits are then not valid.
bool pcabootstrapdata(const TarrayDD &from, int M, int p, const TarrayDD &V, int numcomp, const Pcaoptions &options,
                      Pcabootstrap &boot, QStringList &messages, const Pcaprogress &progress,
                      const Pcacancelled &cancelled);

// Markup of Bartlett's sphericity test and the KMO measure.
QString sphericitytests(double determinant, double KMO, int M, int numcomp, Pcamatrix matrix);
