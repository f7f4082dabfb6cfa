#pragma once
// The data table: the master copy of the user's cells as strings, with the
// grid's own state (sizes, fixed rows and columns, column widths, row
// heights, the visible corner and the selection). It has no widget; the grid
// view shows it and the table commands change it.
//
// Cells are addressed (column, row) from 0. Columns are stored one by one and
// shared between copies until written (copy-on-write), so a snapshot of the
// table for undo costs little more than a pointer per column.

#include "platform/cellstore.h"

#include <QString>
#include <cstdint>
#include <string_view>
#include <vector>

enum class SelectionMode { CellRange, ColumnRange, RowRange, DisjunctColumns, DisjunctRows, None };

struct GridRect {
    int left = 0, top = 0, right = 0, bottom = 0; // inclusive
};

class GridModel {
public:
    static constexpr int DefaultRowHeight = 20;
    static constexpr int DefaultColWidth = 80;

    // Cells.
    int rowCount() const { return cells_.rowCount(); }
    int colCount() const { return cells_.colCount(); }
    void setRowCount(int rows);
    void setColCount(int cols);
    QString cell(int c, int r) const { return cells_.text(c, r); }
    std::string_view cellView(int c, int r) const { return cells_.view(c, r); }
    bool isEmpty(int c, int r) const { return cells_.isEmpty(c, r); }
    void setCell(int c, int r, const QString &text);
    void setCell(int c, int r, std::string_view utf8);
    const CellStore &cells() const { return cells_; }
    // The rows and columns a file read into the table gave it (CellStore::givenRows).
    void setGiven(int rows, int cols) { cells_.setGiven(rows, cols); }
    // Sizes the table to cols x rows and hands its cells to a writer inside
    // an update bracket that fills them on several threads, each thread its
    // own rows (the text import). Column c is filled in its first
    // filledCells[c] rows: the columns filledCells covers are grown that far
    // on the threads of spread and made the table's own (a ragged text costs
    // what it holds), and the change is reported as a reset when the bracket
    // closes.
    CellStore &resizeForParallelFill(int cols, int rows, const std::vector<int> &filledCells,
                                     const CellStore::Spread &spread);

    void insertRows(int at, int count);
    void removeRows(int at, int count);
    void insertCols(int at, int count);
    // An insertion whose cells were made apart (on another thread, from a
    // snapshot of this table): `cells` become the table's, and the rows
    // (columns) at..at+count-1 are new in its layout.
    void adoptInsertedRows(CellStore cells, int at, int count);
    void adoptInsertedCols(CellStore cells, int at, int count);
    void removeCols(int at, int count);
    void permuteRows(int first, const std::vector<int> &order);
    // Removes the listed rows (ascending, no repeats) in one pass.
    void removeRowList(const std::vector<int> &rows);

    // Layout.
    int fixedRows() const { return fixedRows_; }
    int fixedCols() const { return fixedCols_; }
    void setFixedRows(int n);
    void setFixedCols(int n);
    int colWidth(int c) const { return colWidths_[c]; }
    int rowHeight(int r) const { return rowHeights_[r]; }
    void setColWidth(int c, int w);
    void setRowHeight(int r, int h);
    // First visible scrollable row and column.
    int topRow() const { return topRow_; }
    int leftCol() const { return leftCol_; }
    void setTopLeft(int col, int row);

    // Selection.
    SelectionMode selectionMode() const { return mode_; }
    void setSelectionMode(SelectionMode mode);
    GridRect selection() const { return sel_; }
    // Selects a range in the current mode; in the disjunct modes the range's
    // columns (rows) are picked and the others unpicked.
    void selectRange(const GridRect &r);
    void selectCell(int c, int r) { selectRange({c, r, c, r}); }
    bool columnSelected(int c) const { return c < static_cast<int>(colPicked_.size()) && colPicked_[c]; }
    bool rowSelected(int r) const { return r < static_cast<int>(rowPicked_.size()) && rowPicked_[r]; }
    // Ctrl+click in a disjunct mode: picks or unpicks one whole column (row).
    void toggleColumn(int c);
    void toggleRow(int r);
    // Whether a cell belongs to the selection: within the range, and in a
    // disjunct mode also in a picked column (row).
    bool cellSelected(int c, int r) const;
    int focusCol() const { return focusCol_; }
    int focusRow() const { return focusRow_; }
    void setFocusCell(int c, int r);

    // Change notification: one callback per completed change; changes inside
    // an update bracket are reported once, when the bracket closes.
    struct Listener {
        virtual ~Listener() = default;
        virtual void gridReset() = 0;                // anything may have changed
        virtual void cellChanged(int c, int r) = 0;  // one cell's text
        virtual void selectionChanged() = 0;
    };
    void setListener(Listener *l) { listener_ = l; }
    void beginUpdate() { ++updates_; }
    void endUpdate();
    // How many update brackets are open (a command that failed inside one
    // closes what it left open).
    int updateDepth() const { return updates_; }

    // Undo support: the cells alone.
    CellStore snapshot() const { return cells_; }
    void restoreCells(const CellStore &cells);

    // Change stamps. mark() returns a new moment, shared by every table: a
    // change made after it is later than it, one made before it earlier.
    static std::uint64_t mark();
    // Whether cells moved since `moment`: rows or columns inserted, removed
    // or reordered, the size changed or the cells replaced as a whole
    // (undo, redo, a new table).
    bool movedSince(std::uint64_t moment) const { return moved_ >= moment; }
    // Whether a cell of column c may have been written or moved since `moment`.
    bool changedSince(std::uint64_t moment, int c) const
    {
        return movedSince(moment) || (static_cast<size_t>(c) < colChanged_.size() && colChanged_[c] >= moment);
    }
    // The same for any cell of the table.
    bool changedSince(std::uint64_t moment) const;

private:
    void insertRowLayout(int at, int count);
    void insertColLayout(int at, int count);
    void resizeLayout();
    void cellsMoved();
    void cellWritten(int c);
    void structureChanged();
    void selectionTouched();
    void updateRangeFromPicks();

    CellStore cells_;
    int fixedRows_ = 3, fixedCols_ = 4;
    std::vector<int> colWidths_, rowHeights_;
    int topRow_ = 3, leftCol_ = 4;

    SelectionMode mode_ = SelectionMode::CellRange;
    GridRect sel_{4, 3, 4, 3};
    std::vector<bool> colPicked_, rowPicked_;
    int focusCol_ = 4, focusRow_ = 3;

    // The moment of the last write in each column, of the last move of cells.
    std::vector<std::uint64_t> colChanged_;
    std::uint64_t moved_ = 0;

    Listener *listener_ = nullptr;
    int updates_ = 0;
    bool pendingReset_ = false, pendingSelection_ = false;
};
