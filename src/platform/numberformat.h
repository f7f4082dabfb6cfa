#pragma once
// The one place where numbers become text and typed text becomes numbers.
// Every text the program writes goes through these routines, so the rules for
// precision, exponent and decimal separator are the same everywhere.

#include <QString>

#include <functional>
#include <string>
#include <string_view>

namespace numfmt {

// The decimal separator of the user's locale; "." until the program sets it.
char decimalSeparator();
void setDecimalSeparator(char sep);

// Sets the separator for the lifetime of the guard (used by tests).
class SeparatorGuard {
public:
    explicit SeparatorGuard(char sep);
    ~SeparatorGuard();
    SeparatorGuard(const SeparatorGuard &) = delete;
    SeparatorGuard &operator=(const SeparatorGuard &) = delete;

private:
    char saved_;
};

// General format: rounded to `precision` significant digits, trailing zeros
// dropped; fixed notation when the value is 0, or its magnitude is at least
// 0.0001 with at most `precision` digits before the separator; otherwise
// "d.dddE-05" with at least `expDigits` exponent digits and a sign only for
// negative exponents. NaN and infinities give "NA".
std::string general(double v, int precision = 15, int expDigits = 0, char sep = decimalSeparator());

// As general, at the fewest significant digits from `precision` up to 17
// whose text reads back within `tolerance` of v. At 17 digits every double
// reads back as itself, so a tolerance of 0 gives the shortest text that
// reads back as v (a position in Unix seconds a microsecond from its
// neighbour needs all 17).
std::string shortest(double v, int precision = 1, double tolerance = 0, int expDigits = 0,
                     char sep = decimalSeparator());

// As general, but never in scientific notation: small and large values are
// written out in full ("0.0000123", "123000000000000000000"), as in PDF.
std::string plain(double v, int precision = 15, char sep = decimalSeparator());

// Fixed format with `decimals` decimals; a value with more than `precision`
// digits before the separator is written in scientific format instead.
std::string fixed(double v, int decimals, int precision = 15, char sep = decimalSeparator());

// Scientific format "-d.dddE+05": `precision` significant digits, an exponent
// with its sign and at least `expDigits` digits.
std::string exponent(double v, int precision, int expDigits, char sep = decimalSeparator());

// The run-time's general float-to-text conversion (15 significant digits).
inline QString floattostr(double v) { return QString::fromStdString(general(v)); }
inline QString gen(double v, int precision, int expDigits = 0) { return QString::fromStdString(general(v, precision, expDigits)); }
inline QString fix(double v, int decimals, int precision = 15) { return QString::fromStdString(fixed(v, decimals, precision)); }

// Parses a number: optional blanks, optional sign, digits with at most one
// `sep` (or `altSep` when given), optional exponent "E" or "e" with optional
// sign, optional blanks. No thousands separators, no "INF" or "NAN".
bool parse(std::string_view text, double &value, char sep = decimalSeparator(), char altSep = 0);
bool parse(const QString &text, double &value, char sep = decimalSeparator());

// A number too wide for its place, rounded to the most significant digits
// whose text `fits` (fewer decimals, then the exponent form), with the
// separator it is written with; "#" when not even one digit fits; empty when
// the text is no number. Digits cut off would read as another number.
QString roundedToFit(const QString &text, const std::function<bool(const QString &)> &fits);

} // namespace numfmt
