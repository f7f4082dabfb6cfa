/*
 * Shared steps for commands that rewrite the data table: asking first, growing the grid, writing
 * cells and closing the change. A command reads the table with its TableStamp, computes a result,
 * passes that stamp to confirmChange, writes, and ends with finishTableChange. The stamp is
 * compared after the question is answered, because the table can change while a dialog is open.
 */
#include "table/tablecommand.h"

#include "table/maindata.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <string>

void finishTableChange(TmainData &d)
{
    d.dirtyflag = true;
    // Must follow the last cell write, as the state saved is the table as it stands now.
    d.undosave();
}

bool confirmLoss(const TmainData &d, const QStringList &losses, long long rows, long long cols)
{
    const bool undoable = d.changeUndoable(rows, cols);
    // A change that loses nothing still asks when the resulting size is beyond what undo keeps.
    if (losses.isEmpty() && undoable)
        return true;
    QStringList text = losses;
    if (!undoable)
        text << QStringLiteral("Undo keeps tables of up to %1 rows and %1 columns: this change could not be undone.")
                    .arg(TmainData::MaxUndoCells);
    text << QStringLiteral("Go on?");
    return platform::confirm(text.join(QStringLiteral("\n")), platform::Button::No);
}

bool confirmChange(const TmainData &d, const TableStamp &read, const QStringList &losses, long long rows,
                   long long cols)
{
    // What the command computed holds only if nothing changed the table
    // since it was read (a task's result written while a question was open).
    return confirmLoss(d, losses, rows, cols) && unchangedSince(d, read);
}

bool unchangedSince(const TmainData &d, const TableStamp &read)
{
    if (const QString changed = d.changedSince(read); !changed.isEmpty()) {
        platform::showError(changed);
        return false;
    }
    return true;
}

bool confirmChange(const TmainData &d, const TableStamp &read, const QStringList &losses)
{
    return confirmChange(d, read, losses, d.MainGrid.rowCount(), d.MainGrid.colCount());
}

void scrollHome(TmainData &d) { d.MainGrid.setTopLeft(d.MainGrid.fixedCols(), d.MainGrid.fixedRows()); }

// Written as UTF-8 directly: a file of many rows or columns sets these for
// each of them.
void setRowDefaults(GridModel &g, int r)
{
    g.setCell(1, r, std::string_view("Black"));
    g.setCell(2, r, std::string_view("Dot"));
    // Data rows begin at grid row 3, so r = 3 is named "1".
    g.setCell(3, r, std::string_view(std::to_string(r - 2)));
}

void setColumnDefaults(GridModel &g, int c)
{
    g.setCell(c, 1, std::string_view("-"));
    g.setCell(c, 2, std::string_view(std::to_string(c)));
}

void widenTo(GridModel &g, int cols)
{
    const int old = g.colCount();
    if (cols <= old)
        return;
    g.setColCount(cols);
    // Never starts inside the heading columns: growing from 2 to 6 columns sets defaults for 4 and
    // 5 only.
    for (int c = std::max(old, TmainData::FirstDataCol); c < cols; ++c)
        setColumnDefaults(g, c);
}

void lengthenTo(GridModel &g, int rows)
{
    const int old = g.rowCount();
    if (rows <= old)
        return;
    g.setRowCount(rows);
    for (int r = std::max(old, TmainData::FirstDataRow); r < rows; ++r)
        setRowDefaults(g, r);
}

void clearDataCells(GridModel &g)
{
    for (int c = TmainData::FirstDataCol; c < g.colCount(); ++c)
        for (int r = TmainData::FirstDataRow; r < g.rowCount(); ++r)
            if (!g.isEmpty(c, r))
                g.setCell(c, r, std::string_view());
}

void writeNumber(GridModel &g, int c, int r, double v) { g.setCell(c, r, std::string_view(numfmt::general(v))); }

bool tableSizeFits(long long rows, long long cols)
{
    // Sixteen bytes a cell: beyond this the table would not fit in memory.
    constexpr long long MaxCells = 200'000'000;
    // The line limits are tested first, which keeps the product within 10^16 and so free of
    // overflow. 20,000 rows by 10,000 columns just passes.
    return rows <= MaxTableLines && cols <= MaxTableLines && rows * cols <= MaxCells;
}

bool tableSizeAllowed(long long rows, long long cols)
{
    if (tableSizeFits(rows, cols))
        return true;
    platform::showError(QStringLiteral("The table would become too large"));
    return false;
}

bool askText(const TmainData &d, const QString &caption, const QString &prompt, QString &text)
{
    const TableStamp asked = d.stamp();
    QString value = text;
    // The stamp check comes last, so cancelling shows no error; on any failure the caller's text
    // stays untouched.
    if (!platform::ui().inputQuery(caption, prompt, value) || value.isEmpty() || !unchangedSince(d, asked))
        return false;
    text = value;
    return true;
}

// Right and bottom are inclusive, and a reversed range gives an empty block. Cells are stored
// column by column, the order view() relies on without checking bounds: with left 4, top 3 and
// bottom 5, cell (5, 4) has index 1 * 3 + 1 = 4.
CellBlock::CellBlock(const GridModel &g, int left, int top, int right, int bottom)
    : left_(left), top_(top), rows_(std::max(0, bottom - top + 1))
{
    cells_.reserve(size_t(std::max(0, right - left + 1)) * rows_);
    for (int c = left; c <= right; ++c)
        for (int r = top; r <= bottom; ++r)
            cells_.emplace_back(g.cellView(c, r));
}
