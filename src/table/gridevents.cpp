/*
 * Holds the main grid's rules for showing, comparing, editing, picking and moving cells. Display
 * and comparison work from the stored texts without changing them. Header clicks and drags change
 * only the selection, through the disjunct modes. Edits and moves of rows or columns write to the
 * grid first, then set dirtyflag and record an undo state.
 */
#include "table/gridevents.h"

#include "table/maindata.h"
#include "numlib/arrays.h"
#include "platform/colors.h"
#include "platform/numberformat.h"

#include <algorithm>
#include <string>

const QStringList &columnTypeNames()
{
    static const QStringList names = {"-", "Group", "Ordinal", "Nominal", "Binary", "String"};
    return names;
}

// The name must match exactly, case included. "-" and unknown types have no picture and give an
// empty string.
QString columnTypePicture(const QString &type)
{
    static const std::pair<const char *, const char *> pictures[] = {
        {"Group", "g_blue"}, {"Ordinal", "o_blue"}, {"Nominal", "n_blue"}, {"Binary", "b_blue"}, {"String", "s_blue"}};
    for (const auto &[name, picture] : pictures)
        if (type == QLatin1String(name))
            return QLatin1String(picture);
    return {};
}

namespace {

// Any other type is rounded, "-" included. Groups and strings appear as typed even when they look
// like numbers.
bool roundedOnScreen(std::string_view type) { return type != "Group" && type != "String"; }

} // namespace

// Headers of data rows and columns show the names kept in column 3 and row 2, not the header
// cells' own text. Decimals outside 0 to 4 turn rounding off. Empty cells, "?" and text that is no
// number fall through and are shown as stored.
QString MainGridGetCellData(const TmainData &data, int c, int r, int decimals)
{
    const GridModel &g = data.MainGrid;
    if (c == 0 && r >= TmainData::FirstDataRow)
        return g.cell(3, r);
    if (r == 0 && c >= TmainData::FirstDataCol)
        return g.cell(c, 2);
    if (decimals >= 0 && decimals <= 4 && c >= TmainData::FirstDataCol && r >= TmainData::FirstDataRow &&
        roundedOnScreen(g.cellView(c, 1))) {
        const std::string_view cell = g.cellView(c, r);
        double value = 0;
        // Either separator reads, whatever the locale's.
        if (!cell.empty() && cell != "?" && numfmt::parse(cell, value, '.', ','))
            return numfmt::fix(value, decimals, 15);
    }
    return g.cell(c, r);
}

bool binaryCellValue(std::string_view cell, double &value)
{
    // A number equal to missingcode counts as no value, yet it is left in `value`, so callers must
    // go by the result.
    return numfmt::parse(cell, value) && value != missingcode;
}

int MainGridCustomCompare(const QString &value1, const QString &value2)
{
    // Copies, because changecommas works in place and the text comparison below needs the
    // originals. As numbers "9" comes before "10"; as text it would come after.
    QString a = value1, b = value2;
    TmainData::changecommas(a);
    TmainData::changecommas(b);
    double x = 0, y = 0;
    if (numfmt::parse(a, x) && numfmt::parse(b, y))
        return x < y ? -1 : (x != y ? 1 : 0);
    const int order = QString::compare(value1, value2, Qt::CaseSensitive);
    return order < 0 ? -1 : (order > 0 ? 1 : 0);
}

void MainGridCellEditDone(TmainData &data, int c, int r, const QString &text)
{
    QString stored = text;
    // Colours are brought to their standard text before the comparison, so retyping the same
    // colour in another form is no edit. Text that does not read as a colour becomes black.
    if (c == 1 && r >= TmainData::FirstDataRow)
        stored = colors::toText(colors::fromTextOrBlack(text));
    // Closing an editor without a change is no edit.
    if (stored == data.MainGrid.cell(c, r))
        return;
    data.MainGrid.setCell(c, r, stored);
    data.undosavecell(c, r);
    data.dirtyflag = true;
}

void MainGridFixedCellClick(GridModel &grid, int c, int r, bool toggle)
{
    const SelectionMode mode = grid.selectionMode();
    if (mode == SelectionMode::None)
        return;
    const bool columnHeader = r == 0 && c > 0 && c < grid.colCount();
    const bool rowHeader = c == 0 && r > 0 && r < grid.rowCount();
    if (!columnHeader && !rowHeader)
        return;
    const SelectionMode picking = columnHeader ? SelectionMode::DisjunctColumns : SelectionMode::DisjunctRows;
    // Toggling adds to or takes from a pick of the same kind. A plain click, or a toggle while the
    // other kind or a cell range is selected, starts a new pick with this one line.
    if (toggle && mode == picking) {
        if (columnHeader)
            grid.toggleColumn(c);
        else
            grid.toggleRow(r);
        return;
    }
    grid.beginUpdate();
    grid.setSelectionMode(picking);
    if (columnHeader)
        grid.selectRange({c, 0, c, grid.rowCount() - 1});
    else
        grid.selectRange({0, r, grid.colCount() - 1, r});
    grid.endUpdate();
}

void extendHeaderPick(GridModel &grid, int anchor, int current, bool columns)
{
    const SelectionMode picking = columns ? SelectionMode::DisjunctColumns : SelectionMode::DisjunctRows;
    if (grid.selectionMode() != picking || anchor <= 0 || current <= 0)
        return;
    const int lo = std::min(anchor, current), hi = std::max(anchor, current);
    if (columns && hi < grid.colCount())
        grid.selectRange({lo, 0, hi, grid.rowCount() - 1});
    else if (!columns && hi < grid.rowCount())
        grid.selectRange({0, lo, grid.colCount() - 1, hi});
}

bool MainGridBeforeColumnDrop(TmainData &data, int from, int to)
{
    GridModel &g = data.MainGrid;
    // The column lands in front of `to`, so `to` equal to from or from + 1 would leave it where it
    // is. Attribute columns neither move nor take a column among them.
    if (to < TmainData::FirstDataCol || from < TmainData::FirstDataCol || from >= g.colCount() ||
        to >= g.colCount() || to == from || to == from + 1)
        return false;
    g.beginUpdate();
    g.insertCols(to, 1);
    // The empty column inserted at `to` pushes a dragged column on its right one further. From 6
    // to 4, the source is then at 7; from 4 to 7, it is still at 4, and removing it leaves the
    // copy at 6, in front of the old column 7.
    const int dragged = to < from ? from + 1 : from;
    // Starts at row 0 so that header, type and name travel with the data. The width is not a cell
    // and is copied separately.
    for (int r = 0; r < g.rowCount(); ++r)
        g.setCell(to, r, std::string(g.cellView(dragged, r)));
    g.setColWidth(to, g.colWidth(dragged));
    g.removeCols(dragged, 1);
    g.endUpdate();
    data.dirtyflag = true;
    data.undosave();
    return true;
}

bool moveRowByDrag(TmainData &data, int from, int to)
{
    GridModel &g = data.MainGrid;
    if (to < TmainData::FirstDataRow || from < TmainData::FirstDataRow || from >= g.rowCount() ||
        to >= g.rowCount() || to == from || to == from + 1)
        return false;
    // The row lands in front of row `to`.
    std::vector<int> order;
    // Only the rows between the two places are reordered, listed by their old numbers in the new
    // order. From 7 to 4, rows 4 to 7 become 7, 4, 5, 6; from 4 to 7, rows 4 to 6 become 5, 6, 4
    // and row 7 stays.
    if (from > to) {
        order.push_back(from);
        for (int r = to; r < from; ++r)
            order.push_back(r);
        g.permuteRows(to, order);
    } else {
        for (int r = from + 1; r < to; ++r)
            order.push_back(r);
        order.push_back(from);
        g.permuteRows(from, order);
    }
    data.dirtyflag = true;
    data.undosave();
    return true;
}
