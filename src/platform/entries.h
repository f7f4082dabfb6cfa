#pragma once
// Whole numbers typed into an entry of a dialog. A count is refused unless
// it is decimal digits with an optional sign ("5.0" and "5e3" are refused).
//
// A store sized by such a count (bootstrap replicates, permutations,
// simulations, bins, grid nodes) is refused before it is allocated when it
// would take more than a share of the memory the machine has free now: the
// system promises such an allocation without having the memory, and
// filling it then takes the machine's memory page by page, swapping, where
// a close cannot stop it. A store that is accepted is written as its
// loop goes (reserved, never cleared first), so that a close stops it.

#include "platform/plainarray.h"

#include <QString>

#include <functional>
#include <vector>

class QLineEdit;

namespace platform {

// A whole number as typed: optional blanks and sign, then decimal digits.
bool toInteger(const QString &text, int &n);
// toInteger, showing "'5.0' is not a valid integer value" when refused.
bool readinteger(const QString &text, int &n);
bool readinteger(const QLineEdit *edit, int &n);

// The bytes of memory the machine has available now (MemAvailable of
// /proc/meminfo; the physical memory where that is not told), or the
// figure a test has set.
double availablememory();
// Sets the figure availablememory() gives (0: the machine's own) and
// returns the previous setting. For tests, which pretend a known figure.
double setavailablememory(double bytes);

// Whether a store of `bytes` fits in half the memory available. Sizes are
// doubles, so that a typed count times the bytes of an item cannot overflow.
bool storefits(double bytes);
// storefits, or false after showing "Not enough memory for " + what.
bool storeallowed(double bytes, const QString &what);

// A store of values sized by a typed count: from megabytes on its memory is
// mapped for it, and nothing walks it to make or free it, so that a
// gigabyte takes no time a close would wait for.
using Store = PlainArray<double>;

// v made n values long, the new ones 0, a piece of a few megabytes at a
// time with stopped() asked before each piece: false, v shorter, once it
// answers true. For a store that must be whole before its loop starts.
bool fillstore(Store &v, size_t n, const std::function<bool()> &stopped);
// The n values from p made 0, a piece of a few megabytes at a time with
// stopped() asked before each piece: false once it answers true, the rest
// left as they were. For a store allocated uninitialised (a matrix) that
// must be cleared before its loop starts.
bool clearstore(double *p, size_t n, const std::function<bool()> &stopped);

} // namespace platform
