/*
 * Changes the data table's cells and grid state and tells one listener about it. A change of size
 * goes to the cell store first; resizeLayout then reads the new counts from it and fits widths,
 * heights, picks, range and focus to them, and structureChanged reports a reset. While an update
 * bracket is open, reports are only noted in two flags, which endUpdate turns into callbacks.
 * Writes and moves are also stamped from a counter shared by all tables, so a caller can take a
 * moment, read cells and later ask whether they changed.
 */
#include "table/gridmodel.h"

#include <algorithm>
#include <atomic>
#include <utility>

// ---- GridModel ----

namespace {
// The present moment of the change stamps; mark() moves it on.
std::atomic<std::uint64_t> presentMoment{1};
} // namespace

// fetch_add returns the old value, so the sum is the new present. With the counter at 1, mark()
// returns 2: earlier changes carry at most 1, later ones at least 2, and the test "stamp >=
// moment" separates them.
std::uint64_t GridModel::mark() { return presentMoment.fetch_add(1, std::memory_order_relaxed) + 1; }

bool GridModel::changedSince(std::uint64_t moment) const
{
    return movedSince(moment) ||
           std::any_of(colChanged_.begin(), colChanged_.end(), [moment](std::uint64_t c) { return c >= moment; });
}

void GridModel::cellsMoved() { moved_ = presentMoment.load(std::memory_order_relaxed); }

void GridModel::cellWritten(int c)
{
    // The stamps grow only when a column is written; changedSince reads a column past the end as
    // never written.
    if (static_cast<size_t>(c) >= colChanged_.size())
        colChanged_.resize(c + 1, 0);
    colChanged_[c] = presentMoment.load(std::memory_order_relaxed);
}

void GridModel::setRowCount(int rows)
{
    cells_.resize(colCount(), rows);
    resizeLayout();
    structureChanged();
}

void GridModel::setColCount(int cols)
{
    cells_.resize(cols, rowCount());
    resizeLayout();
    structureChanged();
}

void GridModel::setCell(int c, int r, const QString &text)
{
    cells_.set(c, r, text);
    cellWritten(c);
    // Inside a bracket the cell's position is not kept: even a single write is reported as a full
    // reset at the close.
    if (updates_ > 0)
        pendingReset_ = true;
    else if (listener_)
        listener_->cellChanged(c, r);
}

void GridModel::setCell(int c, int r, std::string_view utf8)
{
    cells_.set(c, r, utf8);
    cellWritten(c);
    if (updates_ > 0)
        pendingReset_ = true;
    else if (listener_)
        listener_->cellChanged(c, r);
}

CellStore &GridModel::resizeForParallelFill(int cols, int rows, const std::vector<int> &filledCells,
                                            const CellStore::Spread &spread)
{
    cells_.resize(cols, rows, spread);
    // The store must have its new size before columns are detached. Each call touches only its own
    // column, so the calls can run on different threads; the minimum ignores entries of
    // filledCells past the last column.
    spread(std::min(static_cast<int>(filledCells.size()), cols), [&](int c) { cells_.detach(c, filledCells[c]); });
    resizeLayout();
    structureChanged();
    return cells_;
}

void GridModel::restoreCells(const CellStore &cells)
{
    cells_ = cells;
    resizeLayout();
    structureChanged();
}

void GridModel::insertRows(int at, int count)
{
    cells_.insertRows(at, count);
    insertRowLayout(at, count);
}

void GridModel::adoptInsertedRows(CellStore cells, int at, int count)
{
    // The given cells must already contain the new rows: only the layout is extended here.
    cells_ = std::move(cells);
    insertRowLayout(at, count);
}

void GridModel::insertRowLayout(int at, int count)
{
    // Inserting at the position keeps each old height with its row. resizeLayout alone would add
    // the defaults at the end, and the rows below the insertion would take their neighbours'
    // heights.
    rowHeights_.insert(rowHeights_.begin() + at, count, DefaultRowHeight);
    rowPicked_.insert(rowPicked_.begin() + std::min<size_t>(at, rowPicked_.size()), count, false);
    resizeLayout();
    structureChanged();
}

void GridModel::removeRows(int at, int count)
{
    cells_.removeRows(at, count);
    rowHeights_.erase(rowHeights_.begin() + at, rowHeights_.begin() + at + count);
    if (static_cast<int>(rowPicked_.size()) > at)
        rowPicked_.erase(rowPicked_.begin() + at,
                         rowPicked_.begin() + std::min<size_t>(at + count, rowPicked_.size()));
    resizeLayout();
    structureChanged();
}

void GridModel::insertCols(int at, int count)
{
    cells_.insertCols(at, count);
    insertColLayout(at, count);
}

void GridModel::adoptInsertedCols(CellStore cells, int at, int count)
{
    cells_ = std::move(cells);
    insertColLayout(at, count);
}

void GridModel::insertColLayout(int at, int count)
{
    colWidths_.insert(colWidths_.begin() + at, count, DefaultColWidth);
    colPicked_.insert(colPicked_.begin() + std::min<size_t>(at, colPicked_.size()), count, false);
    resizeLayout();
    structureChanged();
}

void GridModel::removeCols(int at, int count)
{
    cells_.removeCols(at, count);
    colWidths_.erase(colWidths_.begin() + at, colWidths_.begin() + at + count);
    if (static_cast<int>(colPicked_.size()) > at)
        colPicked_.erase(colPicked_.begin() + at,
                         colPicked_.begin() + std::min<size_t>(at + count, colPicked_.size()));
    resizeLayout();
    structureChanged();
}

void GridModel::permuteRows(int first, const std::vector<int> &order)
{
    cells_.permuteRows(first, order);
    // The size stays the same, so resizeLayout is not run and the move is stamped here. Heights
    // and picks stay with their positions and do not follow the rows.
    cellsMoved();
    structureChanged();
}

namespace {
// Moves the entries from `first` on into the given order and keeps `kept` of them.
template <class V> void reorder(V &v, int first, const std::vector<int> &order, int kept)
{
    // Copied out first, because the sources lie in the tail that is cut off next. The entries of
    // order are absolute indexes, not offsets from first.
    V moved;
    for (int k = 0; k < kept; ++k)
        moved.push_back(v[order[k]]);
    v.resize(first);
    v.insert(v.end(), moved.begin(), moved.end());
}
} // namespace

void GridModel::removeRowList(const std::vector<int> &rows)
{
    if (rows.empty())
        return;
    const int first = rows.front();
    std::vector<int> order;
    order.reserve(rowCount() - first);
    size_t next = 0;
    for (int r = first; r < rowCount(); ++r) {
        // One walk along both ascending lists. With 9 rows and rows 5 and 7 listed, order becomes
        // 6, 8 and kept is 2; the listed rows are appended below, giving 6, 8, 5, 7, and the
        // resize to 5 + 2 = 7 rows cuts them off. A repeated or unsorted entry would stall next
        // and break this.
        if (next < rows.size() && rows[next] == r)
            ++next;
        else
            order.push_back(r);
    }
    const int kept = static_cast<int>(order.size());
    // Counts the listed rows that lie within the given ones, before the store is rearranged: with
    // 8 given rows and 5 and 7 removed, 6 remain given.
    const auto givenRemoved = std::lower_bound(rows.begin(), rows.end(), cells_.givenRows()) - rows.begin();
    const int given = cells_.givenRows() - static_cast<int>(givenRemoved);
    order.insert(order.end(), rows.begin(), rows.end());
    cells_.permuteRows(first, order);
    cells_.resize(colCount(), first + kept);
    cells_.setGiven(given, cells_.givenCols());
    reorder(rowHeights_, first, order, kept);
    reorder(rowPicked_, first, order, kept);
    resizeLayout();
    structureChanged();
}

void GridModel::setFixedRows(int n)
{
    fixedRows_ = n;
    structureChanged();
}

void GridModel::setFixedCols(int n)
{
    fixedCols_ = n;
    structureChanged();
}

void GridModel::setColWidth(int c, int w)
{
    colWidths_[c] = w;
    structureChanged();
}

void GridModel::setRowHeight(int r, int h)
{
    rowHeights_[r] = h;
    structureChanged();
}

void GridModel::setTopLeft(int col, int row)
{
    // Stored as passed, without a range check and without telling the listener.
    leftCol_ = col;
    topRow_ = row;
}

void GridModel::setSelectionMode(SelectionMode mode)
{
    mode_ = mode;
    // Picks do not survive a change of mode, but the range does. In a disjunct mode cellSelected
    // is therefore false everywhere until something is picked.
    std::fill(colPicked_.begin(), colPicked_.end(), false);
    std::fill(rowPicked_.begin(), rowPicked_.end(), false);
    selectionTouched();
}

void GridModel::selectRange(const GridRect &r)
{
    // The corners may come in any order, as when a drag runs up or to the left; the other methods
    // rely on left <= right and top <= bottom.
    sel_ = {std::min(r.left, r.right), std::min(r.top, r.bottom), std::max(r.left, r.right),
            std::max(r.top, r.bottom)};
    std::fill(colPicked_.begin(), colPicked_.end(), false);
    std::fill(rowPicked_.begin(), rowPicked_.end(), false);
    if (mode_ == SelectionMode::DisjunctColumns) {
        for (int c = sel_.left; c <= sel_.right && c < colCount(); ++c)
            colPicked_[c] = true;
        updateRangeFromPicks();
    } else if (mode_ == SelectionMode::DisjunctRows) {
        for (int row = sel_.top; row <= sel_.bottom && row < rowCount(); ++row)
            rowPicked_[row] = true;
        updateRangeFromPicks();
    }
    selectionTouched();
}

void GridModel::toggleColumn(int c)
{
    if (c < 0 || c >= colCount())
        return;
    colPicked_[c] = !colPicked_[c];
    // Outside the matching disjunct mode this leaves the range alone, so the flipped pick has no
    // effect on cellSelected.
    updateRangeFromPicks();
    selectionTouched();
}

void GridModel::toggleRow(int r)
{
    if (r < 0 || r >= rowCount())
        return;
    rowPicked_[r] = !rowPicked_[r];
    updateRangeFromPicks();
    selectionTouched();
}

bool GridModel::cellSelected(int c, int r) const
{
    if (c < sel_.left || c > sel_.right || r < sel_.top || r > sel_.bottom)
        return false;
    // The range also spans unpicked columns: with 4 and 6 picked it runs from 4 to 6, and only
    // this test leaves out 5.
    if (mode_ == SelectionMode::DisjunctColumns)
        return columnSelected(c);
    if (mode_ == SelectionMode::DisjunctRows)
        return rowSelected(r);
    return true;
}

void GridModel::setFocusCell(int c, int r)
{
    focusCol_ = c;
    focusRow_ = r;
    selectionTouched();
}

// Picked columns (rows) span every row (column): the range covers the
// picked ones from first to last.
void GridModel::updateRangeFromPicks()
{
    if (mode_ == SelectionMode::DisjunctColumns) {
        const auto first = std::find(colPicked_.begin(), colPicked_.end(), true);
        // With nothing picked the old range stays, since a GridRect has no empty form; the picks
        // alone then say that no cell is selected.
        if (first == colPicked_.end())
            return;
        const auto last = std::find(colPicked_.rbegin(), colPicked_.rend(), true);
        // The reverse iterator is turned back into an index: with 8 columns and 5 the last picked,
        // rend - last is 6, less 1 gives 5.
        sel_ = {static_cast<int>(first - colPicked_.begin()), 0,
                static_cast<int>(colPicked_.rend() - last) - 1, rowCount() - 1};
    } else if (mode_ == SelectionMode::DisjunctRows) {
        const auto first = std::find(rowPicked_.begin(), rowPicked_.end(), true);
        if (first == rowPicked_.end())
            return;
        const auto last = std::find(rowPicked_.rbegin(), rowPicked_.rend(), true);
        sel_ = {0, static_cast<int>(first - rowPicked_.begin()), colCount() - 1,
                static_cast<int>(rowPicked_.rend() - last) - 1};
    }
}

void GridModel::endUpdate()
{
    // Only the outermost close reports; a close without an open bracket does nothing.
    if (updates_ == 0 || --updates_ > 0)
        return;
    // Changes made before a listener came are not told later: a first
    // selection in a fresh window would otherwise reset its view.
    const bool reset = std::exchange(pendingReset_, false);
    // Both flags are cleared before any callback, so a listener that opens a bracket of its own
    // starts with none pending.
    const bool selection = std::exchange(pendingSelection_, false);
    if (!listener_)
        return;
    if (reset)
        listener_->gridReset();
    if (selection || reset)
        listener_->selectionChanged();
}

// Every change of the cells' places or of the table's size comes here.
void GridModel::resizeLayout()
{
    cellsMoved();
    colWidths_.resize(colCount(), DefaultColWidth);
    rowHeights_.resize(rowCount(), DefaultRowHeight);
    colPicked_.resize(colCount(), false);
    rowPicked_.resize(rowCount(), false);
    // Keep the selection inside the table.
    auto clamp = [](int v, int hi) { return std::max(0, std::min(v, hi)); };
    // In an empty table the upper bound is -1 and clamp gives 0, so range and focus rest at 0
    // although no such cell exists.
    sel_ = {clamp(sel_.left, colCount() - 1), clamp(sel_.top, rowCount() - 1), clamp(sel_.right, colCount() - 1),
            clamp(sel_.bottom, rowCount() - 1)};
    // Picks of columns or rows cut off are gone by now, and the span of the others may have
    // changed with the table's size.
    if (mode_ == SelectionMode::DisjunctColumns || mode_ == SelectionMode::DisjunctRows)
        updateRangeFromPicks();
    focusCol_ = clamp(focusCol_, colCount() - 1);
    focusRow_ = clamp(focusRow_, rowCount() - 1);
}

void GridModel::structureChanged()
{
    if (updates_ > 0)
        pendingReset_ = true;
    else if (listener_) {
        // The reset comes first, so the listener knows the new structure before it handles the
        // selection, which resizeLayout may have moved.
        listener_->gridReset();
        listener_->selectionChanged();
    }
}

void GridModel::selectionTouched()
{
    if (updates_ > 0)
        pendingSelection_ = true;
    else if (listener_)
        listener_->selectionChanged();
}
