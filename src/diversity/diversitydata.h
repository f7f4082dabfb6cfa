#pragma once
// Diversity data: each selected column is one sample and each row one taxon,
// a cell the number of individuals; a taxon is present where its count is
// above 0. What every diversity window reads of the selection.

#include "numlib/records.h"

// The selected columns of counts: "String" columns are left out, and a
// selection without any other column is refused with "No data columns
// selected" (the main window has shown why when it refuses the selection
// itself).
bool takecountcolumns(TcolumnsP &columns);
// The counts above 0 of a column in row order, from element 1: missing
// cells, zeros and negative values are dropped.
TarrayD positivecounts(const Tcolumn &column);
// True when a present value of a column is not a whole number.
bool hasnonintegercounts(const Tcolumns &columns);
