#pragma once
// Plain text for the clipboard from result grids and result markup.
//
// A copy of a large table is refused before its text is made when that text
// would take more than a share of the memory available (storeallowed), as
// the windows refuse a result too large to compute: the clipboard must not
// take the machine's memory and the session with it.

#include <QString>

class CellStore;

namespace platform {

// Whether a copy of `cells` cells holding `chars` characters (separators
// included) fits; false after "Not enough memory for a copy of N cells".
bool copyallowed(double chars, double cells);

} // namespace platform

// Every cell, row 0 and column 0 included: TAB between cells, CR LF after
// every row.
QString gridtotext(const CellStore &cells);

// Result markup to plain text: "<br>" gives CR LF, a tag beginning "<ind"
// gives TAB, every other tag is dropped, and "&lt;" (any case) gives "<".
QString htmltotext(const QString &s);
