/*
 * Turns the selected visible cells into TAB-separated text, empties them, and writes such text
 * back at the focused cell. Copying and clearing both get their columns and rows from
 * selectedVisible, so they cover the same cells. Clearing and pasting first ask confirmChange,
 * then write inside a grid update, repair the attributes of the rows and columns they touched, and
 * finish as one table change.
 */
#include "table/gridclipboard.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/colors.h"
#include "platform/resulttext.h"

#include <QByteArray>
#include <algorithm>
#include <string_view>

namespace {

// Completes the attributes of a data row or a data column after its cells
// were written: defaults for empty cells, "Black" for a colour that does not
// read.
void repairRow(GridModel &g, int r, bool colourWritten)
{
    // Attribute rows have no colour, symbol or name of their own to complete.
    if (r < TmainData::FirstDataRow)
        return;
    if (g.isEmpty(1, r))
        g.setCell(1, r, QStringLiteral("Black"));
    else if (colourWritten) {
        TAlphaColor colour = 0;
        if (!colors::fromText(g.cell(1, r), colour))
            g.setCell(1, r, QStringLiteral("Black"));
    }
    if (g.isEmpty(2, r))
        g.setCell(2, r, QStringLiteral("Dot"));
    // The default name is the data row's number: row 3, the first data row, becomes "1".
    if (g.isEmpty(3, r))
        g.setCell(3, r, QString::number(r - 2));
}

void repairColumn(GridModel &g, int c)
{
    if (c < TmainData::FirstDataCol)
        return;
    if (g.isEmpty(c, 1))
        g.setCell(c, 1, QStringLiteral("-"));
    if (g.isEmpty(c, 2))
        g.setCell(c, 2, QString::number(c));
}

int firstShown(int k, int count, int (GridModel::*size)(int) const, const GridModel &g)
{
    k = std::max(k, 1);
    while (k < count - 1 && (g.*size)(k) == 0)
        ++k;
    return k;
}

} // namespace

std::vector<int> selectedVisible(const GridModel &g, bool columns)
{
    const GridRect sel = g.selection();
    const SelectionMode mode = g.selectionMode();
    if (mode == SelectionMode::None)
        return {};
    // The selection rectangle also spans lines between the picked ones, so in the matching
    // disjunct mode each line is checked by itself. Columns asked for while rows are being picked
    // need no such check.
    const bool picking = mode == (columns ? SelectionMode::DisjunctColumns : SelectionMode::DisjunctRows);
    const int count = columns ? g.colCount() : g.rowCount();
    const int lo = columns ? sel.left : sel.top, hi = columns ? sel.right : sel.bottom;
    std::vector<int> out;
    for (int k = std::max(1, lo); k <= hi && k < count; ++k) {
        const bool shown = (columns ? g.colWidth(k) : g.rowHeight(k)) > 0;
        if (shown && (!picking || (columns ? g.columnSelected(k) : g.rowSelected(k))))
            out.push_back(k);
    }
    return out;
}

namespace {

// The length in bytes of selectedCellsText's UTF-8, separators included.
double selectedTextLength(const GridModel &g, const std::vector<int> &cols, const std::vector<int> &rows)
{
    double length = 0;
    for (int r : rows)
        for (int c : cols)
            length += double(g.cellView(c, r).size()) + 1;
    // Every cell was counted with one separator byte, but a row ends in two, CR and LF, hence one
    // more per row. Three rows of two one-letter cells give 3 * 4 + 3 = 15 bytes.
    return length + double(rows.size());
}

} // namespace

bool selectedCellsFit(const TmainData &data)
{
    const GridModel &g = data.MainGrid;
    const std::vector<int> cols = selectedVisible(g, true), rows = selectedVisible(g, false);
    // The UTF-8 made first adds a byte a character to the three of the
    // text and the clipboard's copy.
    return platform::copyallowed(4.0 / 3 * selectedTextLength(g, cols, rows), double(cols.size()) * rows.size());
}

QString selectedCellsText(const TmainData &data)
{
    const GridModel &g = data.MainGrid;
    const std::vector<int> cols = selectedVisible(g, true), rows = selectedVisible(g, false);
    QByteArray out;
    if (cols.empty())
        return {};
    out.reserve(qsizetype(selectedTextLength(g, cols, rows)));
    for (int r : rows) {
        for (size_t k = 0; k < cols.size(); ++k) {
            const std::string_view cell = g.cellView(cols[k], r);
            out.append(cell.data(), static_cast<qsizetype>(cell.size()));
            out.append(k + 1 < cols.size() ? "\t" : "\r\n");
        }
    }
    return QString::fromUtf8(out);
}

void clearSelectedCells(TmainData &data)
{
    const TableStamp read = data.stamp();
    GridModel &g = data.MainGrid;
    const std::vector<int> cols = selectedVisible(g, true), rows = selectedVisible(g, false);
    if (cols.empty() || rows.empty() || !confirmChange(data, read))
        return;
    {
        GridUpdate update(g);
        for (int c : cols)
            for (int r : rows)
                g.setCell(c, r, std::string_view());
        // Repairs wait until all cells are emptied, or later clearing could wipe a default just
        // written. The colour needs no reading here: a cleared one is empty and gets "Black"
        // anyway.
        for (int r : rows)
            repairRow(g, r, false);
        for (int c : cols)
            repairColumn(g, c);
        finishTableChange(data);
    }
}

void pasteCells(TmainData &data, const QString &text)
{
    const TableStamp read = data.stamp();
    GridModel &g = data.MainGrid;
    const QByteArray utf8 = text.toUtf8();
    std::vector<std::string_view> lines;
    // The lines are views into utf8, which must therefore live until the last cell is written.
    std::string_view rest(utf8.constData(), static_cast<size_t>(utf8.size()));
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        std::string_view line = rest.substr(0, end);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        lines.push_back(line);
        // A final line break adds no line: "a\r\n" is one line, while "a\n\nb" is three with an
        // empty one between.
        rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    }
    if (lines.empty())
        return;
    int width = 0;
    for (std::string_view line : lines)
        width = std::max(width, static_cast<int>(std::count(line.begin(), line.end(), '\t')) + 1);

    const int c0 = firstShown(g.focusCol(), g.colCount(), &GridModel::colWidth, g);
    const int r0 = firstShown(g.focusRow(), g.rowCount(), &GridModel::rowHeight, g);
    const int oldRows = g.rowCount(), oldCols = g.colCount();
    // Summed as long long so that a huge paste cannot overflow before tableSizeAllowed has judged
    // it; the int casts further down rely on that check. Two lines of up to three cells at column
    // 4, row 3 need at least 7 columns and 5 rows, headers included.
    const long long rows = std::max<long long>(oldRows, r0 + static_cast<long long>(lines.size()));
    const long long cols = std::max<long long>(oldCols, c0 + static_cast<long long>(width));
    if (!tableSizeAllowed(rows, cols) || !confirmChange(data, read, {}, rows, cols))
        return;
    data.pasting = true;
    g.beginUpdate();
    if (r0 + static_cast<int>(lines.size()) > oldRows)
        g.setRowCount(r0 + static_cast<int>(lines.size()));
    if (c0 + width > oldCols)
        g.setColCount(c0 + width);
    // Only rows and columns beyond the old size get header numbers; existing headers stay as they
    // are.
    for (int r = oldRows; r < g.rowCount(); ++r)
        g.setCell(0, r, QString::number(r - 2));
    for (int c = oldCols; c < g.colCount(); ++c)
        g.setCell(c, 0, QString::number(c));

    for (size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        const int r = r0 + static_cast<int>(i);
        // Without a further TAB, substr takes the rest of the line and the loop ends. A line
        // shorter than the widest leaves the cells to its right untouched, and an empty line still
        // empties the cell at c0.
        for (int c = c0;; ++c) {
            const size_t tab = line.find('\t');
            g.setCell(c, r, line.substr(0, tab));
            if (tab == std::string_view::npos)
                break;
            line.remove_prefix(tab + 1);
        }
        // Column 1 holds the colours, so pasted text can have put an unreadable one there only
        // when the paste starts at that column.
        repairRow(g, r, c0 <= 1);
    }
    // Columns come after all lines, because the paste itself may have filled or emptied their type
    // and name in rows 1 and 2.
    for (int c = c0; c < c0 + width; ++c)
        repairColumn(g, c);
    finishTableChange(data);
    g.endUpdate();
    data.pasting = false;
}
