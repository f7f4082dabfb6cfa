#pragma once
// The number of a result text or grid: the general format (numberformat.h)
// with two exponent digits, 5 significant digits unless the dialog says.

#include "platform/numberformat.h"

namespace numfmt {

inline QString result(double v, int precision = 5) { return gen(v, precision, 2); }

// A computed figure shown in full (an interpolated matrix, a fitted curve, a
// difference of data): 12 significant digits, the ones that double arithmetic
// keeps through an analysis, so that rounding noise in the last of 15 digits
// (0.399999999999991 for 100.3 - 99.9) never shows. Data echoed as read keep
// the 15 digits of floattostr.
inline QString figure(double v) { return gen(v, 12); }

} // namespace numfmt
