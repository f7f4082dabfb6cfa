#pragma once
// Whole numbers typed into an entry of a dialog. A count is refused unless
// it is decimal digits with an optional sign ("5.0" and "5e3" are refused).
//
// A store sized by such a count (bootstrap replicates, permutations,
// simulations, bins, grid nodes) is refused before it is allocated when the
// machine cannot hold it: the system promises such an allocation without
// having the memory, and filling it then takes the machine's memory page by
// page, minutes on end, where no cancel flag is looked at.

#include <QString>

class QLineEdit;

namespace platform {

// A whole number as typed: optional blanks and sign, then decimal digits.
bool toInteger(const QString &text, int &n);
// toInteger, showing "'5.0' is not a valid integer value" when refused.
bool readinteger(const QString &text, int &n);
bool readinteger(const QLineEdit *edit, int &n);

// The bytes of memory the machine holds, or the figure a test has set.
double machinememory();
// Sets the figure machinememory() gives (0: the machine's own) and returns
// the previous setting. For tests, which take a machine of known size.
double setmachinememory(double bytes);

// Whether a store of `bytes` fits in the machine's memory. Sizes are
// doubles, so that a typed count times the bytes of an item cannot overflow.
bool storefits(double bytes);
// storefits, or false after showing "Not enough memory for " + what.
bool storeallowed(double bytes, const QString &what);

} // namespace platform
