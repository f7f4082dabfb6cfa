#include "table/editcommands.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/entries.h"
#include "platform/modal.h"

#include <algorithm>
#include <string>

namespace {

// Asks for a count; false (after the conversion message) when it is not a whole number.
bool askCount(const TmainData &d, const QString &caption, const QString &prompt, int &count)
{
    QString text = QStringLiteral("1");
    if (!askText(d, caption, prompt, text))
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

namespace {

// A new column holds its type and name; it costs its pointer, its block of
// cells, the block's header and its width in the layout.
constexpr int ColumnAttributes = 2;
constexpr double ColumnBytes = 160;
// An insertion that writes more cells than this goes to another thread: it
// takes a second or more.
constexpr double QuickCells = 2e6;

// The cells of the columns that count rows inserted at `at` change, which
// are copied whole (an undo state keeps the old ones): the columns with
// values from `at` on, and the new rows' colour, symbol and name.
double changedcells(const CellStore &cells, int at, int count)
{
    double changed = 0;
    for (int c = 0; c < cells.colCount(); ++c) {
        const int filled = cells.filledLength(c);
        const bool moved = filled > at, attribute = c >= 1 && c <= 3;
        if (moved || attribute)
            changed += std::max(filled + (moved ? count : 0), attribute ? at + count : 0);
    }
    return changed;
}

void insert(TmainData &d, bool rows, int count, const SlowInsertion &slow)
{
    if (count <= 0) {
        finishTableChange(d); // nothing inserted, as a change all the same
        platform::showError(QStringLiteral("Nothing was inserted: the number of %1 must be 1 or more")
                                .arg(rows ? QStringLiteral("rows") : QStringLiteral("columns")));
        return;
    }
    std::optional<Insertion> plan = planInsertion(d, rows, count);
    if (!plan)
        return;
    if (!slow || quickInsertion(*plan))
        adoptInsertion(d, *plan, *buildInsertion(*plan, {}, {}));
    else
        slow(std::move(*plan));
}

} // namespace

std::optional<Insertion> planInsertion(const TmainData &d, bool rows, int count)
{
    const GridModel &g = d.MainGrid;
    Insertion plan;
    plan.rows = rows;
    plan.count = count;
    plan.before = g.snapshot();
    plan.read = d.stamp();
    const long long newrows = g.rowCount() + (rows ? count : 0LL), newcols = g.colCount() + (rows ? 0LL : count);
    if (newrows > MaxTableLines || newcols > MaxTableLines) {
        platform::showError(QStringLiteral("The table would become too large"));
        return std::nullopt;
    }
    double bytes = 0;
    if (rows) {
        plan.at = std::max(g.selection().top, TmainData::FirstDataRow);
        const bool atTop = plan.at == TmainData::FirstDataRow;
        plan.colour = atTop ? QStringLiteral("Black") : g.cell(1, plan.at - 1);
        plan.symbol = atTop ? QStringLiteral("Dot") : g.cell(2, plan.at - 1);
        plan.cells = changedcells(plan.before, plan.at, count);
        bytes = plan.cells * sizeof(CellText);
    } else {
        plan.at = std::max(g.selection().left, TmainData::FirstDataCol);
        plan.cells = double(count) * ColumnAttributes;
        bytes = double(count) * ColumnBytes;
    }
    const QString what = platform::counted(count, rows ? "row" : "column");
    if (!platform::storeallowed(bytes, what) || !confirmChange(d, plan.read, {}, newrows, newcols))
        return std::nullopt;
    return plan;
}

bool quickInsertion(const Insertion &plan) { return plan.cells <= QuickCells; }

std::optional<CellStore> buildInsertion(const Insertion &plan, const std::function<bool()> &stopped,
                                        const std::function<void(int percent)> &progress)
{
    constexpr int Block = 1 << 16;
    CellStore cells = plan.before;
    if (!(plan.rows ? cells.insertRows(plan.at, plan.count, stopped) : cells.insertCols(plan.at, plan.count, stopped)))
        return std::nullopt;
    // The new rows' colour, symbol and name cells: columns that reach them.
    if (plan.rows)
        for (int c = 1; c <= 3; ++c)
            if (!cells.lengthen(c, plan.at + plan.count, stopped))
                return std::nullopt;
    const QByteArray colour = plan.colour.toUtf8(), symbol = plan.symbol.toUtf8();
    for (int k = 0; k < plan.count; ++k) {
        if (k % Block == 0) {
            if (stopped && stopped())
                return std::nullopt;
            if (progress)
                progress(int(100.0 * k / plan.count));
        }
        const int at = plan.at + k;
        if (plan.rows) {
            cells.set(1, at, std::string_view(colour.constData(), size_t(colour.size())));
            cells.set(2, at, std::string_view(symbol.constData(), size_t(symbol.size())));
            cells.set(3, at, "r" + std::to_string(at - 2));
        } else {
            cells.set(at, 1, std::string_view("-"));
            cells.set(at, 2, "c" + std::to_string(at - 3));
        }
    }
    return cells;
}

bool adoptInsertion(TmainData &d, const Insertion &plan, CellStore cells)
{
    GridModel &g = d.MainGrid;
    if (!unchangedSince(d, plan.read))
        return false;
    {
        GridUpdate update(g);
        if (plan.rows)
            g.adoptInsertedRows(std::move(cells), plan.at, plan.count);
        else
            g.adoptInsertedCols(std::move(cells), plan.at, plan.count);
    }
    finishTableChange(d);
    return true;
}

void insertRowsCommand(TmainData &d, const SlowInsertion &slow)
{
    int count = 0;
    if (askCount(d, QStringLiteral("Insert more rows"), QStringLiteral("Number of rows:"), count))
        insert(d, true, count, slow);
}

// The new rows take the colour and symbol of the row above them and are
// named after their own places ("r1" for the first data row).
void insertRows(TmainData &d, int count) { insert(d, true, count, {}); }

void insertColumnsCommand(TmainData &d, const SlowInsertion &slow)
{
    int count = 0;
    if (askCount(d, QStringLiteral("Insert more columns"), QStringLiteral("Number of columns:"), count))
        insert(d, false, count, slow);
}

void insertColumns(TmainData &d, int count) { insert(d, false, count, {}); }

// Only whole data rows or data columns picked one by one are deleted; the
// rows or columns between picked ones stay. Any other selection deletes
// nothing, but the command still counts as a change.
void removeSelected(TmainData &d)
{
    const TableStamp read = d.stamp();
    GridModel &g = d.MainGrid;
    if (!confirmChange(d, read))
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
    if (askText(d, QStringLiteral("Fill selected area"), QStringLiteral("Value:"), value))
        fillSelection(d, value);
}

// The text goes in as typed, header cells of a whole selected column included.
void fillSelection(TmainData &d, const QString &value)
{
    const TableStamp read = d.stamp();
    GridModel &g = d.MainGrid;
    const QByteArray utf8 = value.toUtf8();
    const std::string_view text(utf8.constData(), static_cast<size_t>(utf8.size()));
    if (!confirmChange(d, read))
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
