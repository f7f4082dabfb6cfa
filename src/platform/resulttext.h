#pragma once
// Plain text for the clipboard from result grids and result markup.

#include <QString>

class CellStore;

// Every cell, row 0 and column 0 included: TAB between cells, CR LF after
// every row.
QString gridtotext(const CellStore &cells);

// Result markup to plain text: "<br>" gives CR LF, a tag beginning "<ind"
// gives TAB, every other tag is dropped, and "&lt;" (any case) gives "<".
QString htmltotext(const QString &s);
