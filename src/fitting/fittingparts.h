#pragma once
// Pieces the smoothing dialogs share: the intake of one series and the axis
// titles of an x-y plot.

#include "graph/graphUnit.h"
#include "numlib/records.h"

// The selection as one column of at least three rows; null after "One
// column must be selected" or "At least 3 values must be given" (or the main
// window's own refusal).
TcolumnsP takeoneseries();

// The x axis titled xname and the y axis yname, exchanged when flipped.
void setxytitles(grcontextP grc, bool flip, const QString &xname, const QString &yname);
