#pragma once
// The number of a result text or grid: the general format (numberformat.h)
// with two exponent digits, 5 significant digits unless the dialog says.

#include "platform/numberformat.h"

namespace numfmt {

inline QString result(double v, int precision = 5) { return gen(v, precision, 2); }

} // namespace numfmt
