#pragma once
// What a dialog needs to read the selection of the data table: each reader
// hands the dialog its own copy of the selected cells (numlib/records.h),
// read from the main window's table. A reader that finds nothing it can use
// shows why and returns false.

#include "numlib/records.h"

// The selected data columns as one matrix over the rows that hold a value,
// with the row names, symbols and colours, and up to six group columns as
// groupings; text columns are left out and empty cells are missing. Refuses
// an unreadable cell, and a block without a number unless acceptempty.
bool getarray(TmyarrayP &arr, bool acceptempty);
// getarray (empty selections refused) with every missing cell replaced by
// the mean of its column; a column without any value is refused.
bool getfilledarray(TmyarrayP &arr);
// The selected columns one by one, each from its own first to last filled
// row, text columns as texts, with up to two group columns as groupings.
bool getcolumns(TcolumnsP &columns);
// One column per group of the first grouping of srcols, holding the values
// of its first column.
void getgroups_ascolumns(const TcolumnsP &srcols, TcolumnsP &destcols);
// The selected columns without "String" columns, or a single column split
// into one column per group; refuses a selection without a column of values
// ("No data selected").
bool getcolumnsorgroups(TcolumnsP &columns);
inline void freearray(TmyarrayP &arr) { arr.reset(); }
inline void freecolumns(TcolumnsP &columns) { columns.reset(); }
