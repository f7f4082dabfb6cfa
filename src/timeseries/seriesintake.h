#pragma once
// The series of the time-series dialogs: one column (the row positions in
// the selection as times, so a missing cell leaves a gap of one step) or two
// columns (times, values; a row counts only when both cells are present).

#include "numlib/records.h"

#include <QString>

struct TimeSeries {
    int n = 0;
    TarrayD times, values; // indexed 1..n, in row order
};

// The pairs of the selected columns; false with the refusal in message when
// the selection gives no series of at least two pairs.
bool takeseries(const Tcolumns &columns, TimeSeries &series, QString &message);

// The present values of the one selected column in row order (values[1 ..]);
// false with "One column must be selected", or with tooFew when fewer than
// minimum values are present.
bool onecolumnvalues(const Tcolumns &columns, TarrayD &values, int minimum, const QString &tooFew, QString &message);
