#pragma once
// The table's clipboard commands without the clipboard: the selected cells as
// text (TAB between cells, CR LF after every row), emptying them for Cut, and
// pasting such text at the focused cell, growing the table as needed and
// completing the attributes of every row and column the paste touches.

#include <QString>
#include <vector>

class GridModel;
class TmainData;

// The selected columns (or rows) that are on screen: headers and hidden
// attribute rows and columns are left out; picked columns (rows) count one
// by one. Nothing is selected in the drag mode.
std::vector<int> selectedVisible(const GridModel &grid, bool columns);

// The text Copy puts on the clipboard.
QString selectedCellsText(const TmainData &data);
// Whether that text fits in memory (platform::copyallowed), asked before it
// is made: false after its message.
bool selectedCellsFit(const TmainData &data);

// Cut after copying: empties the selected cells; stores an undo state.
void clearSelectedCells(TmainData &data);

// Pastes TAB/line-separated text with its top-left cell at the focused cell
// (moved right and down past hidden attribute cells). Stores one undo state.
void pasteCells(TmainData &data, const QString &text);
