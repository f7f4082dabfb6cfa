#pragma once
// Detrended correspondence analysis without a window: reciprocal averaging of
// a samples (rows) by species (columns) table of abundances, later axes
// detrended by segments or orthogonalised to the earlier ones, and the axes
// rescaled so that species turnover is even along them (Hill's DECORANA
// algorithm, Hill & Gauch 1980).
//
// Only the positive cells are stored (Dcastore), so time and memory go with
// the presences; a zero or negative cell counts as absent. The routines keep
// the algorithm's names and act on their arguments only; dcacompute runs the
// four axes. Vectors are indexed from 1.

#include "numlib/arrays.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

// The compressed table: stored sample m (1..MI) holds the entries
// IX4[m]..IEND[m], each a species number IDAT and a value QIDAT, in species
// order; INFLAG[m] is the table row of the stored sample.
struct Dcastore {
    TarrayI IDAT;
    TarrayD QIDAT;
    TarrayI IX4, IEND, INFLAG;
    int MI = 0; // stored samples (rows with a positive cell)
    int N = 0;  // species: the highest column number with a positive cell
};

// What an axis extraction reads besides the store.
struct Dcawork {
    const Dcastore *store = nullptr;
    int MK = 0;    // detrending segments + 4
    int IRA = 0;   // 0: detrending by segments, 1: orthogonalisation
    int IRESC = 0; // rescalings per axis
    int NEIG = 0;  // axes already extracted
    TarrayD AIDOT, ADOTJ;       // sample and species totals
    TarrayD XEIG1, XEIG2, XEIG3; // sample scores of axes 1 to 3
    TarrayI IX1, IX2, IX3;       // their segment numbers (detrending)
    std::function<bool()> cancelled;
};

// Stores the positive cells of the rows x cols table x. False when the store
// cannot be allocated.
bool QUIKIN(const TarrayDD &x, int rows, int cols, Dcastore &s);
// Largest and smallest of X[1..M].
void XMAXMI(const TarrayD &X, double &AXMAX, double &AXMIN, int M);
// Y[1..N] := A'X and X[1..MI] := A Y.
void XYMULT(const TarrayD &X, TarrayD &Y, const Dcastore &s);
void YXMULT(const TarrayD &Y, TarrayD &X, const Dcastore &s);
// Segment numbers 3..MK - 2 of the samples along X, MK - 4 equal widths.
void CUTUP(const TarrayD &X, TarrayI &IX, int MI, int MK);
// X minus the running mean (three by three, weighted by AIDOT) of its segments.
void DETRND(TarrayD &X, const TarrayD &AIDOT, const TarrayI &IX, int MI, int MK);
// One reciprocal averaging step: YY := A'X with X := A Y / AIDOT freed of
// the earlier axes. Y and YY may be one vector; X is work space.
void TRANS(const TarrayD &Y, TarrayD &YY, TarrayD &X, const Dcawork &w);
// Extracts one axis into X and Y with its eigenvalue EIG: 0 on success,
// 1 on failure, 2 when cancelled, 3 when the eigenvalue is the rounding of 0
// (EIG is then 0 and X and Y are left unscaled: the axis carries nothing).
int EIGY(TarrayD &X, TarrayD &Y, double &EIG, const Dcawork &w);
// Within-sample variances by MK segments of the sample scores (X and Y are
// shifted to start at 0).
void SEGMNT(TarrayD &X, TarrayD &Y, TarrayD &ZN, TarrayD &ZV, int MK, const Dcawork &w);
// Repeated running means of Z[1..MK] (at most 50 passes); returns the passes made.
int SMOOTH(TarrayD &Z, int MK);
// The dominant eigenvector v of T^2, T the symmetric tridiagonal 4 x 4
// matrix with diagonal a and off-diagonal b, by at most 100 power steps from
// (1, 0.1, 0.01, 0.001); false when an iterate vanishes.
bool tridiagonalvector(const std::array<double, 4> &a, const std::array<double, 3> &b, std::array<double, 4> &v);
// The non-linear rescaling of an axis.
void STRTCH(TarrayD &X, TarrayD &Y, const Dcawork &w);

struct Dcaresult {
    bool complete = false; // false: not analysed (messages say why)
    QStringList messages;
    int segments = 0;      // detrending segments used (10 to 46)
    TarrayD eig;           // eigenvalues of axes 1..4, NaN for a failed axis and the later ones, 0 from
                           // the first axis of no inertia on
    // Scores in hundredths of the axis unit (truncated) on axes 1..3, per table
    // row (rows x 4) and column (cols x 4); NaN where there is none: a row or
    // column without a positive cell, or an axis not extracted; 0 on an axis of
    // no inertia.
    TarrayDD rowscores, colscores;
};

// The analysis of four axes. segments: the "Segments" setting (clamped to
// 10..46); detrending false gives orthogonalised axes without rescaling.
Dcaresult dcacompute(const TarrayDD &x, int rows, int cols, int segments, bool detrending,
                     const std::function<bool()> &cancelled = {});
