#pragma once
// Edit > Rearrange: commands that reshape the whole table in place. The
// "...Command" functions ask for their count through the modal interface.
// A command that would drop data, or make a change too large to undo, says
// so and asks first (confirmChange); keeping the table is the default.

class TmainData;

// Rows become columns: names swap, data cells move from (c, r) to (r + 1, c - 1).
void transposeTable(TmainData &d);

// Each group of `perGroup` consecutive data columns becomes one row; the
// columns after the last whole group would be dropped.
void groupedColumnsToMultivarCommand(TmainData &d);
void groupedColumnsToMultivar(TmainData &d, int perGroup);

// Each group of `perGroup` consecutive data rows becomes one row; the rows
// after the last whole group would be dropped.
void groupedRowsToMultivarCommand(TmainData &d);
void groupedRowsToMultivar(TmainData &d, int perGroup);

// Observations (row category, column category, value) in the first three
// data columns become a table of values by the two categories; rows that
// repeat a pair are refused.
void observationsToContingency(TmainData &d);

// Category pairs in the first two data columns become a table of counts.
void valuePairsToMatrix(TmainData &d);

// The selected rows of each group of the first group column (and the rows
// of group "?") go to a block of columns of their own, in place of the
// selected columns; the other columns stay.
void stackGroupedRows(TmainData &d);

// Sorts the data rows by the first selected data column.
void sortRows(TmainData &d, bool ascending);
