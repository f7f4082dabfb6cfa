#pragma once
// Canonical correspondence analysis without a window: the selection (M
// environmental columns, then P count columns; N active rows above Nmyst
// mystery rows) in, a result record out; and the permutation tests of its
// trace and of each axis. The dialog runs both in its background task.
//
// The counts become the matrix of contributions to chi-square Qb; the
// environmental variables are centred and scaled with the row totals as
// weights; Qb is regressed on them with the rows weighted and the fitted
// values are decomposed by Jacobi rotations. Mystery rows are placed from
// their own counts. Arrays are indexed from 1.

#include "numlib/records.h"

#include <QStringList>
#include <functional>

using Ccaprogress = std::function<void(int percent)>;
using Ccacancelled = std::function<bool()>;

struct Ccaresult {
    // false: the computation stopped; messages say why.
    bool complete = false;
    QStringList messages;

    int M = 0, N = 0, Nmyst = 0, P = 0;
    int numaxes = 0; // axes reported: min(P - 1, M, N - 1, eigenvalues above 1e-10 of the first)
    TarrayDD X;      // N x M environmental values, missing cells filled
    TarrayD fi, fj;  // row totals (N), column totals (P) of the active rows
    double fpp = 0;
    TarrayDD Qb;     // N x P contributions to chi-square
    TarrayD lambda;  // P eigenvalues, descending, none negative
    TarrayDD U;      // P x P eigenvectors
    TarrayDD Vhat, Vhatmyst; // site scores (N x P, Nmyst x P)
    TarrayDD Cor;    // M x numaxes: correlation of variable and site scores

    // Species j on axis a; type 2 scaling multiplies by sqrt(lambda[a]).
    double speciesscore(int j, int a, bool type2) const;
    // Row i (1..N active, N+1..N+Nmyst mystery) on axis a; type 1 scaling
    // multiplies by sqrt(lambda[a]).
    double sitescore(int i, int a, bool type2) const;
};

// The whole computation of the selection data with M environmental columns
// and Nmyst mystery rows (checked by the caller: N >= 2, M >= 2, P >= 2).
Ccaresult ccacompute(const Tmyarray &data, int M, int Nmyst, const Ccaprogress &progress = {},
                     const Ccacancelled &cancelled = {});

// The constrained eigenvalues (descending, P of them, negatives and those
// within rounding of 0 set to 0)
// and eigenvectors of the fit of Qb on the N x M variables X with row
// weights fi / fpp: the P x P cross-product of the fitted values decomposed
// by Jacobi rotations. False with a message when a variable is constant or
// the pseudo-inverse fails.
bool ccaconstrainedfit(const TarrayDD &X, const TarrayD &fi, double fpp, const TarrayDD &Qb, int N, int M, int P,
                       TarrayD &lambda, TarrayDD &U, QString &message, const Ccaprogress &progress = {});

// The same eigenvalues by the short route of the permutation test: an
// orthonormal basis Q of the weighted variables (rank as the pseudo-inverse
// keeps it) and the eigenvalues of (Q'Qb)(Q'Qb)'. Environmental row
// order[i - 1] is paired with site i. Returns the first count eigenvalues
// (index 1..count), zeros where the rank is smaller.
class Ccaeigenroute {
public:
    Ccaeigenroute(const TarrayDD &X, const TarrayD &fi, double fpp, const TarrayDD &Qb, int N, int M, int P);
    TarrayD eigenvalues(const int *order, int count) const;
    // The orthonormal basis (N x rank, columns 1..rank) of the weighted
    // variables in the sites' own order.
    TarrayDD basis() const;

private:
    // Z of the variables' rows in order, and the eigenvalues cval (descending)
    // and vectors V of Z'WZ with the rank kept; false when a variable has no spread.
    bool decompose(const int *order, TarrayDD &Z, TarrayD &cval, TarrayDD &V, int &rank) const;
    const TarrayDD &X_;
    int N_, M_, P_;
    TarrayD w_;   // fi / fpp
    TarrayDD Qw_; // sqrt(w_i) Qb[i][j]
};

struct Ccapermutation {
    bool complete = false; // false: stopped or cancelled; earlier results stand
    QStringList messages;
    int R = 0;
    TarrayD pvec; // 1..numaxes; NaN without residual inertia to compare with
    double trace = 0, tracep = 0;
};

// R rounds of row orders, each continuing from the previous one: N swaps of
// two rows drawn from the shared generator (ordparts::swaprows). The trace
// permutes the environmental rows against the fixed sites (with their
// weights). Axis k is tested sequentially, given axes 1..k-1, which stay
// with their sites: the site scores of the constrained axes k and after
// (what the environmental variables hold beside the held axes) are permuted
// over the sites, and the first eigenvalue of the fit on them (freed of the
// held axes), over the inertia it leaves, is compared with axis k's, which
// is lambda[k] over the residual inertia.
Ccapermutation ccapermutation(const Ccaresult &r, int R, const Ccaprogress &progress = {},
                              const Ccacancelled &cancelled = {});
