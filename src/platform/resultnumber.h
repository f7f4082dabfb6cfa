#pragma once
// The number of a result text or grid: the general format (numberformat.h)
// with two exponent digits, 5 significant digits unless the dialog says.

#include "platform/numberformat.h"

#include <QStringList>
#include <functional>
#include <limits>
#include <span>
#include <string>
#include <vector>

namespace numfmt {

inline QString result(double v, int precision = 5) { return gen(v, precision, 2); }
// A statistic in the result format at `precision` significant digits, or
// with every digit before the separator where it has more (up to 15): a
// Jarque-Bera of 12861 reads 12861, not 1.286E04.
QString statistic(double v, int precision);

// A computed figure shown in full (an interpolated matrix, a fitted curve, a
// difference of data): 12 significant digits, the ones that double arithmetic
// keeps through an analysis, so that rounding noise in the last of 15 digits
// (0.399999999999991 for 100.3 - 99.9) never shows. Data echoed as read keep
// the 15 digits of floattostr.
inline constexpr int figuredigits = 12;
inline QString figure(double v) { return gen(v, figuredigits); }

// How a figure is written at a number of significant digits.
using Digitsformat = std::function<std::string(double v, int precision)>;

// The precision, from `precision` up to 15 significant digits, at which
// values that differ print differently through format (the general format
// when none is given): a figure far from zero, such as 1000000.5 beside
// 1000001, needs more digits than the dialog's usual ones to be told from its
// neighbour. Where the usual precision already tells them apart it is kept.
// Values within 8 units in the last place of their size are the same figure
// (rounding noise may print alike); values that are not finite are left out.
int distinctprecision(std::vector<double> values, int precision, const Digitsformat &format = {});

// The figures of a result column in the general format with `precision`
// significant digits and expDigits exponent digits, or with as many more as
// distinctprecision gives them.
QStringList distincttexts(const std::vector<double> &values, int precision, int expDigits = 0,
                          char sep = decimalSeparator());

// A figure that moves with the data (a mean, a median, a fitted value, an
// intercept, an optimum) must show its value to the data's resolution, not
// to its own size: 37000005.9 for data spread over 2 units needs 12 digits.
// The significant digits at which a figure of |magnitude| shows about 4
// significant digits of `spread` (its last digit at most a thousandth of the
// spread): ceil(log10(|magnitude| / spread)) + 4, at least `precision`, at
// most 15, or 16 where the last of 16 digits is no finer than the step
// between doubles at |magnitude| (1e15 + 0.625 beside 1e15). Values that do not vary have a spread of 0: their figure is
// their value, written with the 15 digits data are shown with (six cells of
// 1700000023 have the mean 1700000023, not 1.7E09). A spread that is not
// known (NaN) or not finite keeps `precision`.
int spreadprecision(double magnitude, double spread, int precision);
// The spread of a figure that does not move with the data (a standard error,
// a residual, a count): only its own digits matter.
inline constexpr double unknownspread = std::numeric_limits<double>::quiet_NaN();
// The spread of figures of several samples read side by side (their means):
// the smallest of the samples' spreads that are above 0, so that a sample
// without spread does not give the others all 15 digits; 0 when no sample
// varies.
double jointspread(const std::vector<double> &spreads);

// The significant digits a double of |magnitude| holds: 15, more where the
// step between doubles there is still written to its last decimal (19 for
// 1e15 + 2.125, the step 0.125), and those down to the step's first digit
// where it is a whole number (16 at 1e20).
int heldprecision(double magnitude);

// Such a figure in the general format at the digits spreadprecision gives.
QString spreadresult(double v, double spread, int precision = 5, int expDigits = 2);
// A figure that is one of the data's values (a minimum, a maximum, a median
// or quartile that falls on one): written as the data hold it, with the
// digits data are shown with, never rounded to the digits of the spread
// (1682942400 seconds, not 1.682942E09, 400 s off).
QString datumresult(double v, int expDigits = 2);
// A figure that moves with the data: datumresult where it is one of the
// ascending data, else spreadresult.
QString locationresult(double v, double spread, std::span<const double> ascending, int precision = 5,
                       int expDigits = 2);

// The resolution of an estimate that moves with the data (a regression
// constant): the data's spread, or the estimate's standard error where that
// is smaller, so that an epoch known to 6e-5 days beside times spread over
// 545 days shows the digits it carries. A standard error that is 0 or not
// finite says nothing and leaves the spread.
double estimatespread(double spread, double standarderror);

// The figures of a result column, each at the digits its own size and the
// column's spread need, and never fewer than distinctprecision gives the
// column (a small figure keeps the digits that tell the column apart).
QStringList spreadtexts(const std::vector<double> &values, double spread, int precision, int expDigits = 0,
                        char sep = decimalSeparator());
// As spreadtexts, each figure with a spread of its own (the means of
// different variables in one column).
QStringList spreadtexts(const std::vector<double> &values, const std::vector<double> &spreads, int precision,
                        int expDigits = 0, char sep = decimalSeparator());

} // namespace numfmt
