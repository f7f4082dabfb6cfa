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

#include "numlib/pcacore.h"

#include <QString>
#include <QStringList>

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
    int namedcomp = 0; // components up to the first eigenvalue that is rounding beside the largest
    TarrayDD arr;      // M x p: the analysed variables, filled in, centred, maybe standardised
    TarrayD d;         // p eigenvalues, descending
    TarrayDD V;        // p x (p, or numcomp for a wide matrix): coefficients, sign fixed
    TarrayDD envcorr;  // envn x numcomp
    TarrayD colvar;    // p: variance of each column of arr (divisor M - 1)
    TarrayDD S;        // M x numcomp: the scores without scaling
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

// The whole computation. data: the selection; nmiss: its missing cells.
// options.envn and bootn must be in range (0 <= envn <= N - 2, bootn >= 0).
Pcaresult pcacompute(const Tmyarray &data, int nmiss, const Pcaoptions &options, const Pcaprogress &progress = {},
                     const Pcacancelled &cancelled = {});

// The correlation matrix of the r x p matrix a and its Kaiser-Meyer-Olkin
// measure; 0 when the matrix cannot be inverted or r < p + 1.
double kmomeasure(const TarrayDD &a, int r, int p);

// Markup of Bartlett's sphericity test and the KMO measure.
QString sphericitytests(double determinant, double KMO, int M, int numcomp, Pcamatrix matrix);
