#pragma once
// The Edit menu's commands that change the table directly: select all,
// insert rows and columns, remove, fill. The "...Command" functions ask for
// their input through the modal interface and then do the work.

#include <QString>

class TmainData;

void selectAllCells(TmainData &d);

// New rows at the selection's first row (never among the attribute rows).
void insertRowsCommand(TmainData &d);
void insertRows(TmainData &d, int count);

// New columns at the selection's first column (never among the attribute columns).
void insertColumnsCommand(TmainData &d);
void insertColumns(TmainData &d, int count);

// Deletes the picked data rows or data columns of a disjunct selection.
void removeSelected(TmainData &d);

// Writes a text into every selected cell.
void fillCommand(TmainData &d);
void fillSelection(TmainData &d, const QString &value);
