#pragma once
// A result grid whose texts are made as they are read: cols x rows cells on
// white whose texts come from text(c, r) whenever the view, cell, cells
// (Copy, the driver's dump) read them, so a large table costs no storage per
// cell. A later write or setsize stores them first.

#include "platform/cellstore.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

class ResultGrid;

// The text of a link cell, <a href="target">caption</a>, as setlink writes
// it; a source that gives such a text makes the cell a link.
QString linktext(const QString &target, const QString &caption);

void setcellsource(ResultGrid &grid, int cols, int rows, std::function<QString(int c, int r)> text);

// The text of every cell of the grid in UTF-8 (TAB between cells, CR LF
// after every row), read one by one, so the texts of a source are not
// stored: no copy of it in UTF-16, the whole text made in pieces of rows,
// side by side on spread's threads where it is given (a source is read
// from them while the caller waits).
QByteArray gridtoutf8(const ResultGrid &grid, const CellStore::Spread &spread = {});
// gridtoutf8 as a string.
QString gridtotext(const ResultGrid &grid);
// The length of gridtotext(grid): counted for stored cells, and for a
// source estimated from a lattice of its cells, so that nothing the size of
// the text is made to learn it.
double gridtextlength(const ResultGrid &grid);
// copyallowed for gridtotext(grid): false after its message.
bool gridcopyallowed(const ResultGrid &grid);

} // namespace platform
