#pragma once
// Transform menu commands that replace the selected values in place. Each
// reads the selection, checks every value before it writes any, writes the
// results back into the cells they came from, and ends with one undo step.
// Missing values keep their cells. On a table too large to undo each asks
// first; rows a command leaves as they were are named afterwards.

class TmainData;

// Base-10 logarithm of every value of the selected columns; refuses zero
// and negative values.
void logTransform(TmainData &d);
// Each selected column minus its mean.
void subtractMean(TmainData &d);
// One column against its position, or the second of two columns against
// the first (paired by grid row): the residuals from the least-squares line
// replace the (second) column's values.
void removeTrend(TmainData &d);
// Ranks within each selected column, ties given their mean rank.
void convertToRanks(TmainData &d);
// Each row's values as percentages of the row's sum; rows summing to 0 stay.
void rowPercentage(TmainData &d);
// Each row's values divided by the row's Euclidean length; rows of zeros stay.
void rowNormalizeLength(TmainData &d);
// Two-point registration of 2D landmarks (x, y column pairs): landmark 1 to
// (0, 0), landmark 2 to (1, 0). Rows whose landmarks 1 and 2 coincide stay.
void booksteinFit2D(TmainData &d);
