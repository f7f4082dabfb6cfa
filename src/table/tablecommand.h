#pragma once
// What the commands that change the data table in place have in common: the
// update bracket, the end of a change (unsaved flag and one undo state),
// default attributes of new rows and columns, and the counts they ask for.

#include "numlib/records.h"
#include "table/gridmodel.h"

#include <QString>
#include <QStringList>
#include <string_view>
#include <vector>

class TmainData;

// Suspends the table's change notification for its lifetime, so that the
// view redraws once when a command has finished.
class GridUpdate {
public:
    explicit GridUpdate(GridModel &g) : g_(g) { g_.beginUpdate(); }
    ~GridUpdate() { g_.endUpdate(); }
    GridUpdate(const GridUpdate &) = delete;
    GridUpdate &operator=(const GridUpdate &) = delete;

private:
    GridModel &g_;
};

// The end of every command that changes the table: the table is marked
// changed and its new state becomes one undo step.
void finishTableChange(TmainData &d);

// Before a change that leaves the table rows x cols, computed from the table
// as it was at `read`: `losses` says what it would drop, a sentence each.
// Goes ahead when nothing is lost and Undo could bring the table back;
// otherwise asks, naming the losses, and keeping the table is the default
// answer. A table changed since `read` (by a result written while this
// question, or one the command asked before, was open) is not changed
// further: says so and returns false.
bool confirmChange(const TmainData &d, const TableStamp &read, const QStringList &losses, long long rows,
                   long long cols);
// The same for a change that keeps the table's size.
bool confirmChange(const TmainData &d, const TableStamp &read, const QStringList &losses = {});
// The question alone: true when nothing is lost and Undo could bring the
// table back, or when the user goes on. It compares nothing: a change
// computed from what the table held is asked through confirmChange.
bool confirmLoss(const TmainData &d, const QStringList &losses, long long rows, long long cols);

// Scrolls the table back to its first row and column.
void scrollHome(TmainData &d);

// Default attributes: a data row "Black", "Dot" and its number as name; a
// data column type "-" and its index as name.
void setRowDefaults(GridModel &g, int r);
void setColumnDefaults(GridModel &g, int c);
// Grows the table to at least `cols` columns (`rows` rows); the new ones get
// the default attributes.
void widenTo(GridModel &g, int cols);
void lengthenTo(GridModel &g, int rows);
// Empties every data cell (rows 3 and columns 4 on).
void clearDataCells(GridModel &g);

// A number written into a cell: general format, 15 significant digits.
void writeNumber(GridModel &g, int c, int r, double v);

// The most rows, or columns, a table has.
constexpr long long MaxTableLines = 100'000'000;
// Whether a table of this size can be made; tableSizeAllowed shows
// "The table would become too large" when not.
bool tableSizeFits(long long rows, long long cols);
bool tableSizeAllowed(long long rows, long long cols);

// An input query whose text counts only when closed with OK and not empty,
// and only while the table is as it was when asked: a table changed while
// the query was open (another file opened, a result written meanwhile) is
// not changed further; says so and returns false.
bool askText(const TmainData &d, const QString &caption, const QString &prompt, QString &text);

// Whether the table is as it was at `read`: not replaced, no cell written or
// moved. Otherwise says why nothing is written and returns false.
bool unchangedSince(const TmainData &d, const TableStamp &read);

// A block of cell texts copied out of the table, addressed by the cells'
// own (column, row).
class CellBlock {
public:
    CellBlock(const GridModel &g, int left, int top, int right, int bottom);
    std::string_view view(int c, int r) const { return cells_[size_t(c - left_) * rows_ + (r - top_)].view(); }

private:
    int left_, top_, rows_;
    std::vector<CellText> cells_;
};
