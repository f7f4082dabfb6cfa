#pragma once
// Redundancy analysis without a window: the selection (M explanatory
// columns, then P responses; N active rows above Nmyst mystery rows) in, a
// result record out. The responses are regressed on the explanatory
// variables by least squares; the fitted values and the residuals are
// decomposed by singular value decomposition; the overall fit is tested by
// 999 permutations of the response rows. The dialog runs it in its
// background task. Arrays are indexed from 1; an undefined correlation is NaN.

#include "numlib/records.h"

#include <QString>
#include <QStringList>
#include <functional>

using Rdaprogress = std::function<void(int percent)>;
using Rdacancelled = std::function<bool()>;

struct Rdaresult {
    // false: the computation failed (the numeric library's message shown)
    // or was cancelled; nothing else is valid.
    bool complete = false;
    QStringList messages;

    int M = 0, N = 0, Nmyst = 0, P = 0;
    int numaxes = 0;             // min(P, M, N - 1)
    int numnon = 0;              // residual axes above rounding noise, at most min(P, N - 1 - M)
    TarrayDD X, Y, Ymyst;        // centred explanatory and response values
    TarrayD d, dnon;             // P eigenvalues of fitted values and residuals, descending
    TarrayDD U, Unon;            // P x P species scores
    TarrayDD F, Z, Fmyst, Fnon;  // site, fitted site, mystery and residual scores
    TarrayD corr;                // numaxes: correlation of F and Z
    TarrayDD Rxz;                // M x numaxes: correlation of X and Z
    double sumeig = 0;
    double R2 = 0, R2adj = 0, Fstat = 0, p = 0;
    int permutations = 999;
    QString markup; // the result text
};

// The whole computation (N >= M + 2, M >= 2, P >= 2 checked by the caller).
Rdaresult rdacompute(const Tmyarray &data, int M, int Nmyst, const Rdaprogress &progress = {},
                     const Rdacancelled &cancelled = {});
