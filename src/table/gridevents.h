#pragma once
// What the data table does on screen and under the mouse, without the widget:
// the text a cell shows, the binary squares, the column-type pictures, the
// sort comparison, the end of a cell edit, header clicks that switch between
// picking columns, rows and cell ranges, and moving columns and rows. The
// grid view in the main window calls these; tests call them directly.

#include <QString>
#include <QStringList>
#include <string_view>

class GridModel;
class TmainData;

// The column types of row 1 in the order of the type editor.
const QStringList &columnTypeNames();

// Name of the picture that marks a column type in its header ("g_blue" for
// "Group", ...); empty for "-" and any other text.
QString columnTypePicture(const QString &type);

// The text a cell shows: data rows show their name (column 3) in column 0,
// data columns their name (row 2) in row 0, and with `decimals` 0 to 4 the
// numbers of a data cell outside "Group" and "String" columns are rounded.
// The stored text is never changed.
QString MainGridGetCellData(const TmainData &data, int c, int r, int decimals);

// The value drawn as a binary square in a data cell: the stored text read
// with the locale's separator; false when it does not read or is missing.
bool binaryCellValue(std::string_view cell, double &value);

// The sort order of the grid: numbers (after changecommas) by value, any other
// pair of texts by character code; -1, 0 or 1.
int MainGridCustomCompare(const QString &value1, const QString &value2);

// After the user has edited cell (c, r): a colour cell takes the text form of
// its colour, then a one-cell undo state is stored and the table is marked
// unsaved.
void MainGridCellEditDone(TmainData &data, int c, int r, const QString &text);

// A click on a header cell: (c, 0) for a column header, (0, r) for a row
// header. A plain click picks that one column (row); `toggle` (Ctrl+click)
// adds or removes it when columns (rows) are already being picked. In the
// drag mode (no selection) a header click picks nothing.
void MainGridFixedCellClick(GridModel &grid, int c, int r, bool toggle);
// Dragging along the headers while picking: the columns (rows) from `anchor`
// to `current` are picked.
void extendHeaderPick(GridModel &grid, int anchor, int current, bool columns);

// Column and row dragging. A data column dropped on column `to` (4 or more)
// moves in front of it; a data row dropped on row `to` (3 or more) likewise.
// Both store an undo state and mark the table unsaved; other drops do nothing
// and return false.
bool MainGridBeforeColumnDrop(TmainData &data, int from, int to);
bool moveRowByDrag(TmainData &data, int from, int to);
