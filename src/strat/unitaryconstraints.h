#pragma once
// The text files of the hard superposition and marker bed grids: one line
// per grid row, every cell followed by a TAB, "." for an empty cell.

#include <QString>
#include <QStringList>
#include <vector>

using ConstraintRows = std::vector<QStringList>;

// Rows of at most columns items each. Spaces, TABs, CRs and LFs separate
// items; CR, LF and CR LF end a row; items beyond the columns are ignored;
// an item that is exactly "." is empty. Empty rows at the end are dropped.
ConstraintRows readConstraintText(const QString &text, int columns);
// The rows up to the last one with a non-empty first or second cell.
QString writeConstraintText(const ConstraintRows &rows, int columns);
