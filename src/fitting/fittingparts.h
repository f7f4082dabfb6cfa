#pragma once
// Pieces the curve-fit and smoothing dialogs share: the intake of one
// column or series and the axis titles of an x-y plot.

#include "analysis/columnintake.h"
#include "graph/graphUnit.h"
#include "numlib/records.h"

#include <utility>
#include <vector>

// The present values of the selection's first column with the selection
// row (from 1) of each, in row order.
std::vector<std::pair<double, int>> valueswithrows(const Tcolumns &columns);

// The selection as one column of at least three rows; null after "One
// column must be selected" or "At least 3 values must be given" (or the main
// window's own refusal).
TcolumnsP takeoneseries();

// The x axis titled xname and the y axis yname, exchanged when flipped.
void setxytitles(grcontextP grc, bool flip, const QString &xname, const QString &yname);
