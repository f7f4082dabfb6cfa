#pragma once
// Two-way ANOVA without replication of an r x c table (rows the levels of
// one factor, columns those of the other, one value per cell): both
// factors tested against the row x column residual.

#include "univariate/rowscolumns.h"

#include <QString>

struct TwowayNorep {
    bool ok = false;
    QString error; // the refusal when not ok
    RowsColumnsPartition part;
    double Frows = 0, prows = 1, Fcols = 0, pcols = 1;
    QString markup; // the result text
};

// x[1..r][1..c]; a missing cell, fewer than 2 rows or columns and a zero
// error sum of squares are refused.
TwowayNorep twowaynorep(const TarrayDD &x, int r, int c);

// The refusals that the two-way ANOVA without replication and the
// intraclass correlation share: the table's size and missing cells.
// Empty when the table can be analysed.
QString norepdataerror(const TarrayDD &x, int r, int c);
