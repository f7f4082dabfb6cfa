#pragma once
// The conversions between script arrays (platform/scriptvalue.h: doubles,
// indexes from 1, one or two dimensions) and the numeric library's arrays
// indexed from 1 (numlib/arrays.h), shared by every routine of the script
// vocabulary that hands arrays to the library. A shape that does not fit is
// a run-time error of the script naming the routine.

#include "numlib/arrays.h"
#include "platform/scripter.h"

namespace scriptarrays {

// Raises "NAME: text" on the routine's line.
[[noreturn]] void fail(const TatVirtualMachine &vm, const QString &text);

// The argument as an array; anything else is refused.
const script::Array &arrayarg(const TatVirtualMachine &vm, int index);
// The argument as a matrix (two dimensions); anything else is refused.
const script::Array &matrixarg(const TatVirtualMachine &vm, int index);
// Upper bounds of dimension 1 and 2 (0 when empty).
int rowsof(const script::Array &a);
int colsof(const script::Array &a);

// Elements 1 to the upper bound of a one-dimensional array as v[1..n].
TarrayD vectorof(const TatVirtualMachine &vm, const script::Array &a);
// Elements 1 to n of a one-dimensional array, which must have them.
TarrayD vectorof(const TatVirtualMachine &vm, const script::Array &a, int n);
// The block [1..m, 1..n] of a matrix, which must have it, as a[1..m][1..n].
TarrayDD matrixof(const TatVirtualMachine &vm, const script::Array &a, int m, int n);
// Refuses a matrix block holding the missing code: "NAME: missing value".
void refusemissing(const TatVirtualMachine &vm, const TarrayDD &a, int m, int n);

// New script arrays of doubles from v[1..n] and a[1..m][1..n].
script::Value vectorvalue(const TarrayD &v, int n);
script::Value matrixvalue(const TarrayDD &a, int m, int n);

} // namespace scriptarrays
