#pragma once
// Edit > Rearrange: commands that reshape the whole table in place. The
// "...Command" functions ask for their count through the modal interface.

class TmainData;

// Rows become columns: names swap, data cells move from (c, r) to (r + 1, c - 1).
void transposeTable(TmainData &d);

// Each group of `perGroup` consecutive data columns becomes one row.
void groupedColumnsToMultivarCommand(TmainData &d);
void groupedColumnsToMultivar(TmainData &d, int perGroup);

// Each group of `perGroup` consecutive data rows becomes one row.
void groupedRowsToMultivarCommand(TmainData &d);
void groupedRowsToMultivar(TmainData &d, int perGroup);

// Observations (row category, column category, value) in the first three
// data columns become a table of values by the two categories.
void observationsToContingency(TmainData &d);

// Category pairs in the first two data columns become a table of counts.
void valuePairsToMatrix(TmainData &d);

// The selected rows of each group of the first group column go to a block
// of columns of their own.
void stackGroupedRows(TmainData &d);

// Sorts the data rows by the first selected data column.
void sortRows(TmainData &d, bool ascending);
