#pragma once
// Log-ratio transforms of compositional data without their window: each
// selected row is a composition of D parts (the selected columns). Zeros are
// first replaced by a small value delta, with a multiplicative correction of
// the other parts of the row.

#include "numlib/records.h"

class TmainData;

enum class LogratioTransform { ALR, CLR, ILR };

// Checks the block row by row: a negative or a missing value refuses it with
// its message (the first one met decides). haszero tells whether a 0 was met.
bool checkcomposition(const Tmyarray &arr, bool &haszero);

// Replaces the zeros of each row of x (n by D) by delta and multiplies the
// other parts by 1 - z delta / s (z zeros, s the row's sum), so the row keeps
// its sum. A delta so large that a part would fall to 0 or below is refused
// with a message naming the row (rownames entry i - 1 for row i).
bool replacezeros(TarrayDD &x, int n, int D, double delta, const QStringList &rownames);

// The transform of each row of x (n by D) in place. ALR takes the last part
// as the reference, CLR the row's geometric mean; ILR gives D - 1
// coordinates, the k-th comparing part k + 1 with the geometric mean of
// parts 1 .. k. The last column of ALR and ILR is 0.
void logratiotransform(TarrayDD &x, int n, int D, LogratioTransform t);

// Zero replacement (when the block has zeros) and the transform, written
// into the selected cells with 6 significant digits and one undo state.
// Returns true when written.
bool compositionaltransform(TmainData &data, const Tmyarray &arr, bool haszero, double delta, LogratioTransform t);
