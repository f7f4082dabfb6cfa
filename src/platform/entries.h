#pragma once
// Whole numbers typed into an entry of a dialog. A count is refused unless
// it is decimal digits with an optional sign ("5.0" and "5e3" are refused).

#include <QString>

class QLineEdit;

namespace platform {

// A whole number as typed: optional blanks and sign, then decimal digits.
bool toInteger(const QString &text, int &n);
// toInteger, showing "'5.0' is not a valid integer value" when refused.
bool readinteger(const QString &text, int &n);
bool readinteger(const QLineEdit *edit, int &n);

} // namespace platform
