#pragma once
// "Evaluate expression" without its window: a formula computed for every
// selected cell of the main table, and the list of formulas of this run.

#include <QString>
#include <QStringList>

class TmainData;

// Computes `formula` for every non-missing cell of the selected numeric
// columns, column by column, and writes each result into its own cell
// ("?" for a missing result). In the formula a "," is read as ".".
// Every cell is computed before any is written: a syntax error or a math
// error shows its message and leaves the table unchanged. A column named
// with "%" reads the results of the cells computed before, as if each had
// been written at once. On success the
// cells are written in one update of the grid and one undo state is stored.
// Returns true when the cells were written.
bool evaluateexpression(TmainData &data, const QString &formula);

// The formulas computed during this run, browsed with the arrow keys of the
// formula edit.
class ExpressionHistory {
public:
    // After a successful computation: the formula as typed becomes the
    // current entry.
    void add(const QString &formula);
    // Up arrow: an older entry. Returns false when there is none.
    bool up(QString &text);
    // Down arrow: a newer entry, or an empty text past the newest. Returns
    // false when already past the newest.
    bool down(QString &text);

private:
    QStringList history;
    int historypos = 0;
};
