#pragma once
// Reading outlines from the selection: one closed outline per row, its
// points as consecutive x, y column pairs.

#include "numlib/records.h"

#include <vector>

// The present values of row `row` in column order, missing cells left out,
// so that a missing cell shifts the later values of the row to the left.
std::vector<double> presentrowvalues(const Tmyarray &a, int row);
