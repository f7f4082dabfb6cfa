#include "table/rearrangeCommands.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/entries.h"
#include "platform/modal.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>

namespace {

constexpr int FirstCol = TmainData::FirstDataCol;
constexpr int FirstRow = TmainData::FirstDataRow;

// The used data area; false when the table holds no data.
bool usedArea(const TmainData &d, int &maxrow, int &maxcol)
{
    d.boundgrid(maxrow, maxcol);
    return maxrow >= FirstRow && maxcol >= FirstCol;
}

// Shrinks before it grows, so that a long table turned wide never passes
// through a table both long and wide.
void resizeTable(GridModel &g, int rows, int cols)
{
    if (cols < g.colCount()) {
        g.setColCount(cols);
        g.setRowCount(rows);
    } else {
        g.setRowCount(rows);
        g.setColCount(cols);
    }
}

// Asks for the group size of the grouping commands: a whole number of at
// least 1, or false (silently) for anything else.
bool askGroupSize(const TmainData &d, const QString &caption, const QString &prompt, int &size)
{
    QString text;
    return askText(d, caption, prompt, text) && platform::toInteger(text, size) && size >= 1;
}

// ---- Categories of the two category-pair commands ----

// The distinct texts of one column in order of first appearance, compared
// exactly (the empty text is a category too).
class Categories {
public:
    int number(std::string_view text)
    {
        const auto [it, added] = index_.try_emplace(std::string(text), static_cast<int>(names_.size()) + 1);
        if (added)
            names_.push_back(it->first);
        return it->second;
    }
    int count() const { return static_cast<int>(names_.size()); }
    const std::string &name(int k) const { return names_[k - 1]; }

private:
    std::unordered_map<std::string, int> index_;
    std::vector<std::string> names_;
};

struct Observations {
    Categories rows, cols;
    std::vector<int> rowOf, colOf; // per data row 3..maxrow, from 0
};

// Row categories from the first data column, column categories from the second.
Observations readObservations(const GridModel &g, int maxrow)
{
    Observations o;
    for (int r = FirstRow; r <= maxrow; ++r) {
        o.rowOf.push_back(o.rows.number(g.cellView(FirstCol, r)));
        o.colOf.push_back(o.cols.number(g.cellView(FirstCol + 1, r)));
    }
    return o;
}

bool categoryTableAllowed(const Observations &o)
{
    return tableSizeAllowed(o.rows.count() + FirstRow, o.cols.count() + FirstCol);
}

// A table of row categories by column categories, its data cells left for the caller.
void layOutCategoryTable(GridModel &g, const Observations &o)
{
    resizeTable(g, o.rows.count() + FirstRow, o.cols.count() + FirstCol);
    for (int j = 1; j <= o.cols.count(); ++j) {
        g.setCell(j + 3, 1, QStringLiteral("-"));
        g.setCell(j + 3, 2, std::string_view(o.cols.name(j)));
    }
    for (int i = 1; i <= o.rows.count(); ++i) {
        g.setCell(1, i + 2, QStringLiteral("Black"));
        g.setCell(2, i + 2, QStringLiteral("Dot"));
        g.setCell(3, i + 2, std::string_view(o.rows.name(i)));
    }
}

// ---- Sorting ----

// A sort key: the cell's text and, when it reads as a number, its value.
struct SortKey {
    std::string_view text;
    bool number = false;
    double value = 0;
};

SortKey sortKey(std::string_view text)
{
    SortKey k{text};
    k.number = TmainData::readNumber(text, k.value) == CellValue::Number;
    return k;
}

// Numbers compare by value; any other pair compares as text, by character
// code. Empty cells are not compared here: they always go last.
int compareKeys(const SortKey &a, const SortKey &b)
{
    if (a.number && b.number)
        return a.value < b.value ? -1 : (a.value > b.value ? 1 : 0);
    const int c = a.text.compare(b.text);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

// A stable merge sort. The comparison mixes numbers and texts, so it need
// not be a strict ordering; merging stays safe and deterministic with it.
template <class Less> void mergeSort(std::vector<int> &v, Less less)
{
    std::vector<int> buffer(v.size());
    for (size_t width = 1; width < v.size(); width *= 2) {
        for (size_t lo = 0; lo < v.size(); lo += 2 * width) {
            const size_t mid = std::min(lo + width, v.size()), hi = std::min(lo + 2 * width, v.size());
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi)
                buffer[k++] = less(v[j], v[i]) ? v[j++] : v[i++];
            while (i < mid)
                buffer[k++] = v[i++];
            while (j < hi)
                buffer[k++] = v[j++];
        }
        v.swap(buffer);
    }
}

} // namespace

// ---- Transpose ----

void transposeTable(TmainData &d)
{
    const TableStamp read = d.stamp();
    int maxrow = 0, maxcol = 0;
    if (!usedArea(d, maxrow, maxcol))
        return;
    if (!confirmChange(d, read, {}, maxcol + 1, maxrow + 3))
        return;
    GridModel &g = d.MainGrid;
    {
        GridUpdate update(g);
        // Names come along (row 2 and column 3); types, colours and symbols do not.
        const CellBlock block(g, 3, 2, maxcol, maxrow);
        resizeTable(g, maxcol + 1, maxrow + 3);
        // In tiles of source rows, so that both the block and the table's
        // columns are walked in order.
        constexpr int Tile = 64;
        for (int i0 = 2; i0 <= maxrow; i0 += Tile)
            for (int j = 3; j <= maxcol; ++j)
                for (int i = i0; i <= std::min(maxrow, i0 + Tile - 1); ++i)
                    g.setCell(i + 1, j - 1, block.view(j, i));
        const int lastRow = g.rowCount() - 1, lastCol = g.colCount() - 1;
        for (int c = FirstCol; c <= lastCol; ++c) {
            g.setCell(c, 1, QStringLiteral("-"));
            g.setCell(c, lastRow, std::string_view());
        }
        for (int r = FirstRow; r <= lastRow; ++r) {
            g.setCell(1, r, QStringLiteral("Black"));
            g.setCell(2, r, QStringLiteral("Dot"));
            g.setCell(lastCol, r, std::string_view());
        }
        g.setCell(3, lastRow, QString::number(g.rowCount() - 3));
        g.setCell(lastCol, 2, QString::number(lastCol));
        scrollHome(d);
    }
    finishTableChange(d);
}

// ---- Grouping ----

namespace {

// Folds each group of k consecutive data columns (or rows) into one row:
// row a + 2 receives group a. A group of columns runs through the data rows,
// k values each; a group of rows puts its k rows side by side. Columns (rows)
// beyond the last whole group would be dropped: the user is asked first, and
// a table without one whole group is refused.
void foldGroups(TmainData &d, int k, bool groupsOfColumns)
{
    const TableStamp read = d.stamp();
    int maxrow = 0, maxcol = 0;
    if (k < 1 || !usedArea(d, maxrow, maxcol))
        return;
    const int r = maxrow - 2, m = maxcol - 3, units = groupsOfColumns ? m : r, groups = units / k;
    const char *unit = groupsOfColumns ? "data column" : "data row";
    if (groups == 0) {
        platform::showError(QStringLiteral("There are %1, too few for one group of %2")
                                .arg(platform::counted(units, unit), QString::number(k)));
        return;
    }
    // Each new row holds `blocks` blocks of `width` values.
    const int blocks = groupsOfColumns ? r : k, width = groupsOfColumns ? k : m;
    GridModel &g = d.MainGrid;
    const long long rows = std::max(g.rowCount(), groups + 3);
    const long long cols = std::max<long long>(g.colCount(), static_cast<long long>(blocks) * width + 4);
    if (!tableSizeAllowed(rows, cols))
        return;
    QStringList losses;
    if (const int left = units - groups * k; left > 0) {
        QStringList names;
        for (int u = groups * k + 1; u <= units; ++u)
            names << (groupsOfColumns ? g.cell(u + 3, 2) : g.cell(3, u + 2));
        losses << QStringLiteral("%1 after the last whole group of %2 would be dropped: %3.")
                      .arg(platform::counted(left, unit), QString::number(k), platform::someNames(names));
    }
    if (!confirmChange(d, read, losses, rows, cols))
        return;
    {
        GridUpdate update(g);
        const CellBlock block(g, FirstCol, FirstRow, maxcol, maxrow);
        widenTo(g, static_cast<int>(cols));
        lengthenTo(g, static_cast<int>(rows));
        clearDataCells(g);
        for (int a = 1; a <= groups; ++a)
            for (int b = 1; b <= blocks; ++b)
                for (int c = 1; c <= width; ++c) {
                    const int dataRow = groupsOfColumns ? b : (a - 1) * k + b;
                    const int dataCol = groupsOfColumns ? (a - 1) * k + c : c;
                    g.setCell((b - 1) * width + c + 3, a + 2, block.view(dataCol + 3, dataRow + 2));
                }
    }
    finishTableChange(d);
}

} // namespace

void groupedColumnsToMultivarCommand(TmainData &d)
{
    int perGroup = 0;
    if (askGroupSize(d, QStringLiteral("Enter number of columns per group"), QStringLiteral("Cols/group:"), perGroup))
        groupedColumnsToMultivar(d, perGroup);
}

void groupedColumnsToMultivar(TmainData &d, int perGroup) { foldGroups(d, perGroup, true); }

void groupedRowsToMultivarCommand(TmainData &d)
{
    int perGroup = 0;
    if (askGroupSize(d, QStringLiteral("Enter number of rows per group"), QStringLiteral("Rows/group:"), perGroup))
        groupedRowsToMultivar(d, perGroup);
}

void groupedRowsToMultivar(TmainData &d, int perGroup) { foldGroups(d, perGroup, false); }

// ---- Category pairs ----

namespace {

// The data columns from `first` to maxcol that hold data and a command
// leaves out: a sentence naming them, or none.
QStringList unusedColumns(const GridModel &g, int first, int maxcol, int maxrow)
{
    QStringList names;
    for (int c = first; c <= maxcol; ++c)
        for (int r = FirstRow; r <= maxrow; ++r)
            if (!g.isEmpty(c, r)) {
                names << g.cell(c, 2);
                break;
            }
    if (names.isEmpty())
        return {};
    return {QStringLiteral("%1 not used here would be dropped: %2.")
                .arg(platform::counted(names.size(), "column"), platform::someNames(names))};
}

// The rows that repeat the pair of categories of an earlier row, each
// named with its pair.
QStringList repeatedPairs(const GridModel &g, const Observations &o)
{
    std::unordered_set<long long> seen;
    QStringList rows;
    for (size_t k = 0; k < o.rowOf.size(); ++k)
        if (!seen.insert(static_cast<long long>(o.rowOf[k]) << 32 | o.colOf[k]).second)
            rows << QStringLiteral("%1 (%2, %3)")
                        .arg(g.cell(3, FirstRow + static_cast<int>(k)),
                             QString::fromStdString(o.rows.name(o.rowOf[k])),
                             QString::fromStdString(o.cols.name(o.colOf[k])));
    return rows;
}

} // namespace

// The value of the third data column at each pair of categories, "?" where
// a pair never occurs. A pair holds one value: rows that repeat a pair are
// refused, not written over each other.
void observationsToContingency(TmainData &d)
{
    const TableStamp read = d.stamp();
    int maxrow = 0, maxcol = 0;
    if (!usedArea(d, maxrow, maxcol))
        return;
    GridModel &g = d.MainGrid;
    const Observations o = readObservations(g, maxrow);
    if (const QStringList repeated = repeatedPairs(g, o); !repeated.isEmpty()) {
        platform::showError(QStringLiteral("A pair of categories holds one value, but %1 the pair of an earlier row: %2")
                                .arg(platform::counted(repeated.size(), "row") +
                                         (repeated.size() == 1 ? QStringLiteral(" repeats") : QStringLiteral(" repeat")),
                                     platform::someNames(repeated)));
        return;
    }
    if (!categoryTableAllowed(o) ||
        !confirmChange(d, read, unusedColumns(g, FirstCol + 3, maxcol, maxrow), o.rows.count() + FirstRow,
                       o.cols.count() + FirstCol))
        return;
    {
        GridUpdate update(g);
        const CellBlock values(g, FirstCol + 2, FirstRow, FirstCol + 2, maxrow);
        layOutCategoryTable(g, o);
        for (int c = FirstCol; c < g.colCount(); ++c)
            for (int r = FirstRow; r < g.rowCount(); ++r)
                g.setCell(c, r, std::string_view("?"));
        for (size_t k = 0; k < o.rowOf.size(); ++k)
            g.setCell(o.colOf[k] + 3, o.rowOf[k] + 2, values.view(FirstCol + 2, FirstRow + static_cast<int>(k)));
        scrollHome(d);
    }
    finishTableChange(d);
}

void valuePairsToMatrix(TmainData &d)
{
    const TableStamp read = d.stamp();
    int maxrow = 0, maxcol = 0;
    if (!usedArea(d, maxrow, maxcol))
        return;
    GridModel &g = d.MainGrid;
    const Observations o = readObservations(g, maxrow);
    if (!categoryTableAllowed(o) ||
        !confirmChange(d, read, unusedColumns(g, FirstCol + 2, maxcol, maxrow), o.rows.count() + FirstRow,
                       o.cols.count() + FirstCol))
        return;
    {
        GridUpdate update(g);
        Matrix<int> counts(o.rows.count() + 1, o.cols.count() + 1, 0);
        for (size_t k = 0; k < o.rowOf.size(); ++k)
            ++counts[o.rowOf[k]][o.colOf[k]];
        layOutCategoryTable(g, o);
        for (int i = 1; i <= o.rows.count(); ++i)
            for (int j = 1; j <= o.cols.count(); ++j)
                g.setCell(j + 3, i + 2, QString::number(counts[i][j]));
        scrollHome(d);
    }
    finishTableChange(d);
}

// ---- Stacking ----

namespace {

// The data columns outside `taken` (sorted) that hold a data cell.
std::vector<int> otherFilledColumns(const GridModel &g, const std::vector<int> &taken)
{
    std::vector<int> out;
    for (int c = FirstCol; c < g.colCount(); ++c) {
        if (std::binary_search(taken.begin(), taken.end(), c))
            continue;
        for (int r = FirstRow; r < g.rowCount(); ++r)
            if (!g.isEmpty(c, r)) {
                out.push_back(c);
                break;
            }
    }
    return out;
}

} // namespace

// Group a takes the columns (a - 1) m + 1 .. a m (m selected data columns),
// its rows from the top in their order; rows whose group is "?" form a
// block of their own after the groups. The blocks replace the selected data
// columns and the group column; the other columns stay, after the blocks, but
// emptied, since their rows no longer match (the user is asked first).
// Missing values leave their cells empty.
void stackGroupedRows(TmainData &d)
{
    TmyarrayP arr;
    if (!d.getarray(arr, false))
        return;
    const int n = arr->numrows, m = arr->numcolumns;
    const bool grouped = arr->group1col > 0;
    const bool unknown = std::find(arr->group1nums.begin() + 1, arr->group1nums.end(), missinggroup) != arr->group1nums.end();
    const int groups = arr->numgroups1 + unknown;
    std::vector<int> taken(arr->datacolnums.begin() + 1, arr->datacolnums.end());
    if (grouped)
        taken.push_back(arr->group1col);
    std::sort(taken.begin(), taken.end());
    GridModel &g = d.MainGrid;

    // What the taken columns hold outside the selected rows goes with them.
    QStringList losses;
    int outside = 0;
    QStringList outsideColumns;
    for (int c : taken) {
        const int before = outside;
        for (int r = FirstRow; r < g.rowCount(); ++r)
            outside += (r < arr->firstrow || r >= arr->firstrow + n) && !g.isEmpty(c, r);
        if (outside > before)
            outsideColumns << g.cell(c, 2);
    }
    if (outside > 0)
        losses << QStringLiteral("%1 outside the selected rows would be dropped, in %2.")
                      .arg(platform::counted(outside, "cell"), platform::someNames(outsideColumns));
    // The blocks hold each group's rows from the top, so the other columns'
    // rows no longer stand beside the values they were measured with: their
    // data is emptied.
    const std::vector<int> others = otherFilledColumns(g, taken);
    if (!others.empty()) {
        QStringList names;
        for (int c : others)
            names << g.cell(c, 2);
        losses << QStringLiteral("%1 not selected would be emptied, as the stacked rows no longer match the rows "
                                 "there: %2.")
                      .arg(platform::counted(static_cast<int>(others.size()), "column"), platform::someNames(names));
    }
    const long long cols = static_cast<long long>(g.colCount()) - static_cast<long long>(taken.size()) +
                           static_cast<long long>(groups) * m;
    if (!tableSizeAllowed(g.rowCount(), cols) || !confirmChange(d, arr->read, losses, g.rowCount(), cols))
        return;
    {
        GridUpdate update(g);
        for (auto c = taken.rbegin(); c != taken.rend(); ++c)
            g.removeCols(*c, 1);
        g.insertCols(FirstCol, groups * m);
        for (int a = 1; a <= groups; ++a) {
            const QString group = a > arr->numgroups1 ? QStringLiteral("?") : arr->group1names.value(a - 1);
            for (int c = 1; c <= m; ++c) {
                const QString &name = arr->colnames[c - 1];
                g.setCell((a - 1) * m + c + 3, 1, QStringLiteral("-"));
                g.setCell((a - 1) * m + c + 3, 2, grouped ? QStringLiteral("%1 (%2)").arg(name, group) : name);
            }
        }
        for (int c = FirstCol + groups * m; c < g.colCount(); ++c)
            for (int r = FirstRow; r < g.rowCount(); ++r)
                if (!g.isEmpty(c, r))
                    g.setCell(c, r, std::string_view());
        std::vector<int> placed(groups + 1, 0);
        for (int i = 1; i <= n; ++i) {
            const int a = arr->group1nums[i] == missinggroup ? groups : arr->group1nums[i];
            const int p = ++placed[a];
            for (int c = 1; c <= m; ++c)
                if (!ismissing(arr->arr[i][c]))
                    writeNumber(g, (a - 1) * m + c + 3, p + 2, arr->arr[i][c]);
        }
    }
    finishTableChange(d);
}

// ---- Sorting ----

// Only the sort column decides the order; whole data rows move, the header
// rows stay on top and empty cells go last in both directions.
void sortRows(TmainData &d, bool ascending)
{
    const TableStamp read = d.stamp();
    int top, bottom, left, right;
    if (d.boundselected(top, bottom, left, right) == 0) {
        platform::showError(QStringLiteral("No data columns selected"));
        return;
    }
    if (!confirmChange(d, read))
        return;
    GridModel &g = d.MainGrid;
    const int sortCol = std::max(left, FirstCol);
    std::vector<SortKey> keys(g.rowCount());
    std::vector<int> order;
    for (int r = FirstRow; r < g.rowCount(); ++r) {
        keys[r] = sortKey(g.cellView(sortCol, r));
        order.push_back(r);
    }
    mergeSort(order, [&](int a, int b) {
        const SortKey &x = keys[a], &y = keys[b];
        if (x.text.empty() || y.text.empty())
            return !x.text.empty() && y.text.empty();
        return ascending ? compareKeys(x, y) < 0 : compareKeys(x, y) > 0;
    });
    {
        GridUpdate update(g);
        // The row numbers of the header column stay in place.
        const CellBlock numbers(g, 0, FirstRow, 0, g.rowCount() - 1);
        g.permuteRows(FirstRow, order);
        for (int r = FirstRow; r < g.rowCount(); ++r)
            g.setCell(0, r, numbers.view(0, r));
    }
    finishTableChange(d);
}
