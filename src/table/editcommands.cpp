#include "table/editcommands.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/entries.h"
#include "platform/modal.h"

#include <algorithm>

namespace {

// Asks for a count; false (after the conversion message) when it is not a whole number.
bool askCount(const QString &caption, const QString &prompt, int &count)
{
    QString text = QStringLiteral("1");
    if (!askText(caption, prompt, text))
        return false;
    return platform::readinteger(text, count);
}

} // namespace

void selectAllCells(TmainData &d)
{
    GridModel &g = d.MainGrid;
    GridUpdate update(g);
    g.setFocusCell(1, 1);
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectRange({1, 1, g.colCount() - 1, g.rowCount() - 1});
    scrollHome(d);
}

void insertRowsCommand(TmainData &d)
{
    int count = 0;
    if (askCount(QStringLiteral("Insert more rows"), QStringLiteral("Number of rows:"), count))
        insertRows(d, count);
}

// The new rows take the colour and symbol of the row above them and are
// named after their own places ("r1" for the first data row).
void insertRows(TmainData &d, int count)
{
    GridModel &g = d.MainGrid;
    const int at = std::max(g.selection().top, TmainData::FirstDataRow);
    if (count > 0) {
        const long long rows = static_cast<long long>(g.rowCount()) + count;
        if (!tableSizeAllowed(rows, g.colCount()) || !confirmChange(d, {}, rows, g.colCount()))
            return;
        GridUpdate update(g);
        g.insertRows(at, count);
        const bool atTop = at == TmainData::FirstDataRow;
        const QString colour = atTop ? QStringLiteral("Black") : g.cell(1, at - 1);
        const QString symbol = atTop ? QStringLiteral("Dot") : g.cell(2, at - 1);
        for (int r = at; r < at + count; ++r) {
            g.setCell(1, r, colour);
            g.setCell(2, r, symbol);
            g.setCell(3, r, QStringLiteral("r%1").arg(r - 2));
        }
    }
    finishTableChange(d);
}

void insertColumnsCommand(TmainData &d)
{
    int count = 0;
    if (askCount(QStringLiteral("Insert more columns"), QStringLiteral("Number of columns:"), count))
        insertColumns(d, count);
}

void insertColumns(TmainData &d, int count)
{
    GridModel &g = d.MainGrid;
    const int at = std::max(g.selection().left, TmainData::FirstDataCol);
    if (count > 0) {
        const long long cols = static_cast<long long>(g.colCount()) + count;
        if (!tableSizeAllowed(g.rowCount(), cols) || !confirmChange(d, {}, g.rowCount(), cols))
            return;
        GridUpdate update(g);
        g.insertCols(at, count);
        for (int c = at; c < at + count; ++c) {
            g.setCell(c, 1, QStringLiteral("-"));
            g.setCell(c, 2, QStringLiteral("c%1").arg(c - 3));
        }
    }
    finishTableChange(d);
}

// Only whole data rows or data columns picked one by one are deleted; the
// rows or columns between picked ones stay. Any other selection deletes
// nothing, but the command still counts as a change.
void removeSelected(TmainData &d)
{
    GridModel &g = d.MainGrid;
    if (!confirmChange(d))
        return;
    {
        GridUpdate update(g);
        const GridRect sel = g.selection();
        if (g.selectionMode() == SelectionMode::DisjunctRows && sel.top >= TmainData::FirstDataRow) {
            std::vector<int> rows;
            for (int r = sel.top; r <= sel.bottom; ++r)
                if (g.rowSelected(r))
                    rows.push_back(r);
            g.removeRowList(rows);
        } else if (g.selectionMode() == SelectionMode::DisjunctColumns && sel.left >= TmainData::FirstDataCol) {
            for (int c = sel.right; c >= sel.left; --c)
                if (g.columnSelected(c))
                    g.removeCols(c, 1);
        }
    }
    finishTableChange(d);
}

void fillCommand(TmainData &d)
{
    QString value;
    if (askText(QStringLiteral("Fill selected area"), QStringLiteral("Value:"), value))
        fillSelection(d, value);
}

// The text goes in as typed, header cells of a whole selected column included.
void fillSelection(TmainData &d, const QString &value)
{
    GridModel &g = d.MainGrid;
    const QByteArray utf8 = value.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!confirmChange(d))
        return;
    {
        GridUpdate update(g);
        const GridRect sel = g.selection();
        for (int c = sel.left; c <= sel.right; ++c)
            for (int r = sel.top; r <= sel.bottom; ++r)
                if (g.cellSelected(c, r))
                    g.setCell(c, r, text);
    }
    finishTableChange(d);
}
