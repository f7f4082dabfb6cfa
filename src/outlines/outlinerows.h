#pragma once
// Reading outlines from the selection: one closed outline per row, its
// points as consecutive x, y column pairs.

#include "numlib/records.h"

#include <vector>

// The present values of row `row` in column order, missing cells left out:
// a point whose x and y are both missing drops out of the outline, as do
// the empty cells after a shorter row's last point.
std::vector<double> presentrowvalues(const Tmyarray &a, int row);

// The points (1 for columns 1 and 2, and so on) of row `row` that have one
// of x and y but not the other. Packing such a row would pair the y of one
// point with the x of the next.
std::vector<int> incompletepoints(const Tmyarray &a, int row);
