#pragma once
// The intake of x-y pairs from two selected columns, shared by the dialogs
// that take paired angles or point coordinates: the checks in one order with
// one set of messages, and the complete pairs (rows where neither cell is
// missing) in row order with their rows.

#include "numlib/records.h"

#include <QString>

struct ColumnPairs {
    int n = 0;
    TarrayD x, y;  // 1..n
    TarrayI rows;  // the row within the columns of each pair
};

// false with the message when the selection does not hold two columns of
// equal length with more than one complete pair.
bool takecolumnpairs(const Tcolumns &columns, ColumnPairs &pairs, QString &message);
