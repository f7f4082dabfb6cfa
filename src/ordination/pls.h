#pragma once
// Two-block partial least squares without a window: the selection's first
// p1 columns against the other p2, centred (and with the correlation matrix
// scaled); the singular value decomposition of their cross-covariance gives
// the axes; a permutation test pairs the block-1 rows with shuffled block-2
// rows and tests the singular values in turn, each given the axes before
// it. The dialog runs it in its background task. Arrays are indexed from 1.

#include "numlib/records.h"

#include <QStringList>
#include <functional>

using Plsprogress = std::function<void(int percent)>;
using Plscancelled = std::function<bool()>;

struct Plsresult {
    // false: stopped (messages say why) or cancelled; earlier results stand.
    bool complete = false;
    QStringList messages;

    int M = 0, N = 0, p1 = 0, p2 = 0, pmin = 0;
    bool correlation = false;
    TarrayDD arr;      // M x N: centred, with correlation also scaled
    TarrayDD F1, F2;   // p1 x p2 and p2 x p2 loadings, one axis per column
    TarrayD D;         // p2 singular values, descending; 0 where rounding beside the data's scale
    TarrayD share;     // each D[k]^2 in percent of their sum over k = 1..pmin
    double sqcovar = 0; // "Squared covar %"; NaN when undefined
    int R = 0;         // permutations run (0: no test)
    TarrayD p;         // 1..pmin permutation p values when R > 0; NaN for a singular value of 0

    // Score of row i on axis k of block 1 or 2.
    double score(int block, int i, int k) const;
};

// The cross-covariance R12 (p1 x p2) of block 1 in the row order permvec
// (1-based row numbers, permvec[l - 1] for row l) with block 2 in its own order.
TarrayDD plscovar(const TarrayDD &arr, int M, int p1, int p2, const int *permvec);

// The whole computation (M >= 4, p1 >= 2, p2 >= 2 checked by the caller); R
// permutations, none when R <= 0. The shuffle draws randomuniform. Singular
// value k is compared with the first singular value of the permuted
// cross-covariance deflated by the observed singular vectors of axes
// 1..k-1 (both blocks without those axes).
Plsresult plscompute(const Tmyarray &data, int p1, bool correlation, int R, const Plsprogress &progress = {},
                     const Plscancelled &cancelled = {});
