#pragma once
// Pieces of the result markup that the test routines of this folder share.

#include "numlib/arrays.h"
#include "platform/numberformat.h"

#include <QString>

namespace testmarkup {

using numfmt::num;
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
