#pragma once
// The principal components core that the analyses of variables and of shapes
// share: the analysed matrix of a selection (filled in, centred, maybe
// standardised, or group-centred, or the group means), its decomposition,
// the iterative rank-2 imputation, the sign rule and the bootstrap of the
// percentages of variance (and, for the variables' analysis, of the
// coefficients). Nothing here touches a widget.
//
// The decomposition is a singular value decomposition of the analysed
// matrix; when it has fewer rows than variables its r x r cross-product
// matrix is decomposed instead and only the reported coefficient vectors are
// formed, so no p x p matrix is kept.
//
// Arrays are indexed from 1. Missing cells hold the missing code.

#include "numlib/records.h"

#include <QStringList>
#include <functional>

enum class Pcamatrix { VarCovar, Correlation };
enum class Pcagroups { Disregard, Within, Between };
// Pairwise: nothing is filled in; missing cells count as 0 after centring in
// the decompositions, and scores and distances skip them.
enum class Pcamissing { Mean, Iterative, Pairwise };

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
    int bootn = 0;   // 0: no limits
    int redrawn = 0; // replicates without variance, drawn again
    TarrayD eiglo, eighi;
    TarrayDD loadlo, loadhi;
};

// What a bootstrap does beyond the percentages of variance.
struct Pcabootkind {
    bool matchsigns = true;    // turn each replicate axis to its analysis axis
    bool loadinglimits = true; // limits of every coefficient
    int progressstep = 100;    // replicates between progress reports
};

using Pcaprogress = std::function<void(int percent)>;
using Pcacancelled = std::function<bool()>;

// The matrices of one analysis after imputation and centring.
struct Pcamatrices {
    TarrayDD arr;      // M x p: the analysed variables, filled in, centred on the whole sample
    TarrayD means;     // p: the column means that arr was centred on
    TarrayDD grouped;  // within groups: M x p, group-centred; between groups: ng x p group means, centred
    bool groups = false; // grouped is the analysed matrix
    TarrayDD bootfrom; // M x p filled in, uncentred, when a bootstrap is asked for
    const TarrayDD &analysed() const { return groups ? grouped : arr; }
    int rows() const { return analysed().rows() - 1; }
};

// The analysed matrix of columns envn + 1..N of the selection (nmiss missing
// cells): a column without a present value is reported ("No values for
// variable" and its name) before the imputation; then imputation, the group
// structure (only with two groups or more) and centring. False (message in
// messages) when the computation stops.
bool pcaanalysedmatrix(const Tmyarray &data, int nmiss, const Pcaoptions &o, Pcamatrices &m, QStringList &messages);

// Mean of the present values of column j over rows 1..r, and their count.
// Equal values give the value itself, so that they centre to exactly 0.
double pcacolumnmean(const TarrayDD &a, int r, int j, int &n);

// The score of row i on component k: the sum over the present cells j of
// arr[i][j] V[j][k].
double pcascore(const TarrayDD &arr, const TarrayDD &V, int p, int i, int k);

// The scores of rows 1..M on components 1..count, S[i][k] = pcascore(arr,
// V, p, i, k), the rows spread over the cores.
TarrayDD pcascorematrix(const TarrayDD &arr, const TarrayDD &V, int M, int p, int count);

// 1/sqrt(d[k]) (0 when d[k] is not positive) with the eigenvalue scale, else 1.
double pcascalefactor(const TarrayD &d, int k, bool eigenscale);
// factor times the scores of rows 1..M on component k (index 0 left 0).
TarrayD pcascores(const TarrayDD &arr, const TarrayDD &V, int M, int p, int k, double factor);

// A copy of a with every missing cell 0.
TarrayDD pcazerofilled(const TarrayDD &a);

// Number of missing cells of the selection.
int countmissing(const Tmyarray &data);

// Pearson correlation of column un of u and column vn of v over rows 1..M
// where both are present; NaN when either does not vary (zerovariance set).
double corrvec(const TarrayDD &u, const TarrayDD &v, int M, int un, int vn, bool &zerovariance);

// Fills the missing cells of the M x p matrix by repeated rank-2
// reconstruction (standardised with "Correlation"), until the filled cells
// move by less than 1e-5 of the data's spread (the root of the columns' mean
// variance); at most 101 iterations.
// Returns the iterations run; messages receives "Zero variance in column".
int iterate_missing(TarrayDD &arr, int M, int p, Pcamatrix matrix, QStringList &messages);

// Eigenvalues d[1..p] (descending, squared singular values / (r - 1)) and
// coefficient vectors V of the centred r x p matrix a, not sign-fixed. With p > r the r x r cross-product matrix is decomposed and V
// holds only min(p, r - 1) columns. False (message shown unless silent) when
// it did not converge.
// An analysed matrix of at least pcatallrows rows and eight rows per
// variable is first reduced, in parallel, to the triangle of its QR
// factorisation, which has the same singular values and right vectors.
bool pcadecompose(const TarrayDD &a, int r, int p, TarrayD &d, TarrayDD &V, bool silent);
constexpr int pcatallrows = 2048;

// Changes the sign of each column of V whose coefficients sum below zero.
void pcasignrule(TarrayDD &V);

// Eigenvalues d[1..count] (descending) below 1e-12 of the largest are the
// rounding of true zeros - Procrustes-fitted shapes, for one, lose whole
// dimensions - and become 0. Returns how many are left above 0 (at least 1).
int pcanonzerocount(TarrayD &d, int count);

// Positions (1-based, ascending) of the 2.5 % and 97.5 % limits among n
// sorted values: trunc(0.025 n) + 1 and trunc(0.975 n), both within 1..n.
void pcabootpositions(int n, int &lo, int &hi);

// The bootstrap of the filled-in, uncentred M x p data: rows drawn with
// runtimegenerator().integer(M), replicate by replicate; each replicate's
// axes matched to the first numcomp axes of V (and their signs turned when
// kind says). A missing cell counts as 0 after centring. A replicate with a
// column (or all columns) without variance is drawn again and counted in
// boot.redrawn. False (message given) on a failure or when redraws exceed
// ten times bootn; the limits are then not valid.
bool pcabootstrapdata(const TarrayDD &from, int M, int p, const TarrayDD &V, int numcomp, const Pcaoptions &options,
                      Pcabootstrap &boot, QStringList &messages, const Pcaprogress &progress,
                      const Pcacancelled &cancelled, const Pcabootkind &kind = {});
