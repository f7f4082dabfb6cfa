#pragma once
// Pieces of the result markup that the test routines of this folder share.

#include "numlib/arrays.h"
#include "platform/resultnumber.h"

#include <QString>

namespace testmarkup {

// A value as result texts show it: P significant digits (five unless
// given), two exponent digits.
inline QString num(double v, int P = 5) { return numfmt::result(v, P); }
// Figures read side by side (two means, the bounds of an interval): as num,
// or with as many more digits as it takes for those that differ to read
// differently (means near 1,000,000); those that move with the data (means,
// medians and their bounds, given the data's spread) also show a thousandth
// of that spread far from 0, and without spread (0) as the data hold them.
// A spread not known (numfmt::unknownspread) asks only the first.
inline QStringList locations(const std::vector<double> &values, double spread, int P = 5)
{
    return numfmt::spreadtexts(values, spread, P, 2);
}
// A sample or column name as markup text ("<" escaped).
QString name(const QString &text);

// Where the heading block of a two-sample result places the second sample:
// its name and "N:" at `secondColumn`, its size at `secondValue` (the first
// size always stands at 100).
struct HeadingTabs {
    int secondColumn, secondValue;
};

// The title line, the two sample names and the line of their sizes.
QString headingblock(const QString &title, const QString &name1, const QString &name2, int n1, int n2,
                     HeadingTabs tabs);

// "<ind x="N">"
QString ind(int x);

} // namespace testmarkup
