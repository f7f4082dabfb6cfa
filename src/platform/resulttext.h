#pragma once
// Plain text for the clipboard from result grids and result markup.

#include <QString>
#include <functional>

class CellStore;

// Every cell, row 0 and column 0 included: TAB between cells, CR LF after
// every row.
QString gridtotext(const CellStore &cells);
// The same of cols x rows cells read one by one from text, so a grid whose
// texts are made as they are read is copied without storing them.
QString gridtotext(int cols, int rows, const std::function<QString(int c, int r)> &text);

// Result markup to plain text: "<br>" gives CR LF, a tag beginning "<ind"
// gives TAB, every other tag is dropped, and "&lt;" (any case) gives "<".
QString htmltotext(const QString &s);
