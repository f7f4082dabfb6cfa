#pragma once
// The transfer-function file that the CABFAC factor analysis saves, read
// back for the reconstruction of new samples: N species, M modern samples,
// K principal components kept and F varimax factors, the N x K species
// scores, the M x N modern rows (scaled to unit length), and the
// 1 + (F^2 + 3F) / 2 coefficients of the quadratic transfer function.
// Values may use "." or "," as decimal mark, may start with spaces, and a
// value line may end with or without a TAB.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <QString>

struct Transferfunction {
    int N = 0, M = 0, K = 0, F = 0;
    TarrayDD S; // N x K species scores
    TarrayDD A; // M x N modern rows
    TarrayD b;  // coefficients, b[1] the intercept
};

struct Transferread {
    Transferfunction tf;
    // "Unequal number of species in spreadsheet and transfer function", or
    // "Invalid transfer function file" followed by the line; empty when read.
    QString error;
    int line = 0; // the line of a fault, from 1
};

// The file's text for a selection of `columns` species.
Transferread readtransferfunction(const QString &text, int columns);

// The estimate of the environmental variable for each row of the selection
// (rows 1..numrows, columns 1..N): NaN for a row of zeros.
TarrayD transferestimates(const Transferfunction &tf, const Tmyarray &a);
