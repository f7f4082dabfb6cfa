#pragma once
// The intake of a dialog that analyses one column.

#include "numlib/records.h"

// The selection as one column; null after "One column must be selected"
// (or the main window's own refusal).
TcolumnsP takeonecolumn();
