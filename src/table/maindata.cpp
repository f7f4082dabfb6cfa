#include "table/maindata.h"

#include "numlib/geometry.h"
#include "numlib/parallel.h"
#include "numlib/random.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QHash>
#include <algorithm>
#include <climits>

namespace {

bool isBlank(char c) { return static_cast<unsigned char>(c) <= ' '; }

std::string_view trimmed(std::string_view s)
{
    while (!s.empty() && isBlank(s.front()))
        s.remove_prefix(1);
    while (!s.empty() && isBlank(s.back()))
        s.remove_suffix(1);
    return s;
}

// The numbers of column c, rows fr to lr, into vec[1..] (a cell that holds
// none as missingcode); the count of numbers, and in badrow the first
// unreadable row (INT_MAX when none). Blocks of rows are read on the cores.
int readnumbers(const GridModel &grid, int c, int fr, int lr, TarrayD &vec, int &badrow)
{
    constexpr int BlockRows = 4096;
    const int blocks = (lr - fr) / BlockRows + 1;
    struct BlockRead {
        int numbers = 0, badrow = INT_MAX;
    };
    std::vector<BlockRead> reads(static_cast<size_t>(blocks));
    vec.assign(lr - fr + 2, 0);
    parallelpieces(blocks, 200.0 * (lr - fr + 1), [&](int b) {
        // Counted in a variable of the thread's own, stored once: the blocks'
        // entries share cache lines.
        BlockRead read;
        const int r0 = fr + b * BlockRows, r1 = std::min(lr, r0 + BlockRows - 1);
        for (int r = r0; r <= r1; ++r) {
            double v = missingcode;
            const CellValue kind = TmainData::readNumber(grid.cellView(c, r), v);
            if (kind == CellValue::Invalid && read.badrow == INT_MAX)
                read.badrow = r;
            vec[r - fr + 1] = kind == CellValue::Number ? v : missingcode;
            read.numbers += kind == CellValue::Number;
        }
        reads[size_t(b)] = read;
    });
    int numbers = 0;
    badrow = INT_MAX;
    for (const BlockRead &read : reads) {
        numbers += read.numbers;
        badrow = std::min(badrow, read.badrow);
    }
    return numbers;
}

bool isTextColumnType(const QString &type) { return type == QLatin1String("String"); }
bool isGroupColumnType(const QString &type) { return type == QLatin1String("Group"); }

// Looks up group labels without regard to case, numbering them from 1 in
// order of first appearance.
class GroupLabels {
public:
    explicit GroupLabels(QStringList &names) : names_(names) {}
    int number(const QString &label)
    {
        const QString key = label.toCaseFolded();
        const auto it = index_.constFind(key);
        if (it != index_.constEnd())
            return *it;
        names_ << label;
        index_.insert(key, static_cast<int>(names_.size()));
        return static_cast<int>(names_.size());
    }

private:
    QStringList &names_;
    QHash<QString, int> index_;
};

void setAllGroup(QStringList &names, TarrayI &nums, int &count, int numrows)
{
    count = 1;
    names = QStringList{QStringLiteral("All")};
    nums.assign(numrows + 1, 1);
    nums[0] = 0;
}

} // namespace

TmainData *mainForm = nullptr;

const QStringList &TmainData::symbolNames()
{
    static const QStringList names = {
        "Dot",          "Plus",        "Square",        "Fill square",  "X",       "O",       "Diamond", "Star",
        "Triangle",     "Dash",        "Bar",           "Oval",         "Fill triang", "Inv. triang", "Fill inv. tri",
        "Fill diamond", "Image 1",     "Image 2",       "Image 3",      "Image 4", "Image 5", "Image 6", "Image 7",
        "Image 8"};
    return names;
}

// The widget-free part of the main window's creation: an empty table whose
// first undo state does not count as a change. The newest instance is the one
// the dialogs reach.
TmainData::TmainData()
{
    initializeGrid();
    startundohistory();
    marksaved();
    // The run-time generator moves on by one draw; the shared generator
    // starts again from seed -2 with no cached normal deviate, so permutation
    // and Monte Carlo results repeat from one run of the program to the next.
    runtimerandom();
    setrandomseed(-2);
    resetgausscache(0);
    mainForm = this;
    platform::setSymbolImages(&symbitmaps);
}

TmainData::~TmainData()
{
    if (mainForm == this) {
        mainForm = nullptr;
        platform::setSymbolImages(nullptr);
    }
}

// ---- Layout and cell reading ----

// The cells of a new table, made once: a new table (and every file read,
// which starts from one) shares its columns until it writes them.
const CellStore &TmainData::newTableCells()
{
    static const CellStore cells = [] {
        CellStore s;
        s.resize(30, 102);
        for (int r = FirstDataRow; r < s.rowCount(); ++r) {
            const QString number = QString::number(r - 2);
            s.set(0, r, number);
            s.set(1, r, std::string_view("Black"));
            s.set(2, r, std::string_view("Dot"));
            s.set(3, r, number);
        }
        for (int c = FirstDataCol; c < s.colCount(); ++c) {
            const QString letter = columnLetter(c);
            s.set(c, 0, letter);
            s.set(c, 1, std::string_view("-"));
            s.set(c, 2, letter);
        }
        s.set(1, 0, std::string_view("Color"));
        s.set(2, 0, std::string_view("Symbol"));
        s.set(3, 0, std::string_view("Name"));
        s.set(0, 1, std::string_view("Type"));
        s.set(0, 2, std::string_view("Name"));
        return s;
    }();
    return cells;
}

void TmainData::initializeGrid()
{
    // Another table from here on: what was read from the one before belongs
    // to that one.
    tableId_ = GridModel::mark();
    GridModel &g = MainGrid;
    g.beginUpdate();
    g.setColCount(0);
    g.setRowCount(0);
    g.restoreCells(newTableCells());
    rowAttrib_ = colAttrib_ = true; // so that hiding them below takes effect
    setRowAttributesShown(false);
    setColAttributesShown(false);
    g.setTopLeft(FirstDataCol, FirstDataRow);
    g.setSelectionMode(SelectionMode::CellRange);
    g.selectCell(FirstDataCol, FirstDataRow);
    g.setFocusCell(FirstDataCol, FirstDataRow);
    g.endUpdate();
    // What a file keeps with its cells belongs to the table they replace:
    // another table must not be saved with it.
    landmarkpolygons.clear();
    symbitmaps = {};
    symbitmapnames = {};
    setDecimalsShown(-1);
}

void TmainData::setRowAttributesShown(bool shown)
{
    rowAttrib_ = shown;
    MainGrid.beginUpdate();
    for (int c = 1; c <= 3; ++c)
        MainGrid.setColWidth(c, shown ? 100 : 0);
    MainGrid.setFixedCols(shown ? 1 : 4);
    MainGrid.endUpdate();
    findstartcol = shown ? 1 : FirstDataCol;
}

void TmainData::setColAttributesShown(bool shown)
{
    colAttrib_ = shown;
    MainGrid.beginUpdate();
    for (int r = 1; r <= 2; ++r)
        MainGrid.setRowHeight(r, shown ? GridModel::DefaultRowHeight : 0);
    MainGrid.setFixedRows(shown ? 1 : 3);
    MainGrid.endUpdate();
    findstartrow = shown ? 1 : FirstDataRow;
}

void TmainData::changecommas(QString &s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && s[b].unicode() <= ' ')
        ++b;
    while (e > b && s[e - 1].unicode() <= ' ')
        --e;
    s = s.mid(b, e - b).toUpper();
    if (numfmt::decimalSeparator() == ',')
        s.replace(QLatin1Char('.'), QLatin1Char(','));
    else
        s.replace(QLatin1Char(','), QLatin1Char('.'));
    static const std::pair<const char *, const char *> nucleotides[] = {
        {"A", "1"}, {"T", "2"}, {"C", "3"}, {"G", "4"}, {"U", "2"}};
    for (const auto &[code, number] : nucleotides)
        if (s == QLatin1String(code)) {
            s = QLatin1String(number);
            break;
        }
}

CellValue TmainData::readNumber(std::string_view cell, double &value)
{
    const std::string_view s = trimmed(cell);
    if (s.empty() || s == "?")
        return CellValue::Missing;
    if (s.size() == 1) {
        switch (s[0]) {
        case 'A': case 'a': value = 1; return CellValue::Number;
        case 'T': case 't': case 'U': case 'u': value = 2; return CellValue::Number;
        case 'C': case 'c': value = 3; return CellValue::Number;
        case 'G': case 'g': value = 4; return CellValue::Number;
        default: break;
        }
    }
    // "1,5" and "1.5" read alike whatever the locale's separator.
    return numfmt::parse(s, value, '.', ',') ? CellValue::Number : CellValue::Invalid;
}

QString TmainData::validsymbol(const QString &s) { return symbolNames().contains(s) ? s : QStringLiteral("Dot"); }

void TmainData::boundgrid(int &maxrow, int &maxcol) const
{
    maxrow = 0;
    maxcol = 0;
    for (int c = FirstDataCol; c < MainGrid.colCount(); ++c)
        for (int r = MainGrid.rowCount() - 1; r >= FirstDataRow; --r)
            if (!MainGrid.isEmpty(c, r)) {
                maxrow = std::max(maxrow, r);
                maxcol = c;
                break;
            }
}

namespace {

// The names rows and columns get when made: numbers, and a new table's
// column letters A to Z.
bool defaultName(std::string_view name)
{
    if (name.size() == 1 && name.front() >= 'A' && name.front() <= 'Z')
        return true;
    return std::all_of(name.begin(), name.end(), [](char ch) { return ch >= '0' && ch <= '9'; });
}

} // namespace

void TmainData::boundnamed(int &maxrow, int &maxcol) const
{
    boundgrid(maxrow, maxcol);
    const CellStore &cells = MainGrid.cells();
    for (int r = MainGrid.rowCount() - 1; r > std::max(maxrow, FirstDataRow - 1); --r)
        if (r < cells.givenRows() || !defaultName(MainGrid.cellView(3, r))) {
            maxrow = r;
            break;
        }
    for (int c = MainGrid.colCount() - 1; c > std::max(maxcol, FirstDataCol - 1); --c)
        if (c < cells.givenCols() || !defaultName(MainGrid.cellView(c, 2))) {
            maxcol = c;
            break;
        }
    // Names alone still need the name column and the name row.
    if (maxrow >= FirstDataRow)
        maxcol = std::max(maxcol, 3);
    if (maxcol >= FirstDataCol)
        maxrow = std::max(maxrow, 2);
}

int TmainData::boundselected(int &toprow, int &botrow, int &leftcol, int &rightcol) const
{
    toprow = INT_MAX;
    botrow = -INT_MAX;
    leftcol = INT_MAX;
    rightcol = -INT_MAX;
    const GridRect sel = MainGrid.selection();
    const bool disjunct = MainGrid.selectionMode() == SelectionMode::DisjunctColumns;
    const int r0 = std::max(sel.top, FirstDataRow), r1 = std::min(sel.bottom, MainGrid.rowCount() - 1);
    int count = 0;
    for (int c = FirstDataCol; c < MainGrid.colCount(); ++c) {
        if (disjunct ? !MainGrid.columnSelected(c) : (c < sel.left || c > sel.right))
            continue;
        bool any = false;
        for (int r = r0; r <= r1; ++r)
            if (!MainGrid.isEmpty(c, r)) {
                toprow = std::min(toprow, r);
                botrow = std::max(botrow, r);
                any = true;
            }
        if (any) {
            leftcol = std::min(leftcol, c);
            rightcol = std::max(rightcol, c);
            ++count;
        }
    }
    return count;
}

TAlphaColor TmainData::rowColor(int row) const { return colors::fromTextOrBlack(MainGrid.cell(1, row)); }

void TmainData::readRowAttributes(int top, int bottom, QStringList &names, QStringList &symbols,
                                  TarrayCol &colors) const
{
    colors.assign(bottom - top + 2, 0);
    names.reserve(names.size() + bottom - top + 1);
    symbols.reserve(symbols.size() + bottom - top + 1);
    // Rows mostly share their symbol and colour: a text the same as the
    // row's before is not read again.
    std::string_view symboltext, colourtext;
    QString symbol;
    TAlphaColor colour = 0;
    for (int r = top; r <= bottom; ++r) {
        names << MainGrid.cell(3, r);
        const std::string_view s = MainGrid.cellView(2, r), c = MainGrid.cellView(1, r);
        if (r == top || s != symboltext) {
            symbol = validsymbol(MainGrid.cell(2, r));
            symboltext = s;
        }
        if (r == top || c != colourtext) {
            colour = rowColor(r);
            colourtext = c;
        }
        symbols << symbol;
        colors[r - top + 1] = colour;
    }
}

// The cell is quoted as it stands, so that the user can find it.
QString TmainData::invalidValueMessage(int c, int r) const
{
    return QStringLiteral("Invalid value \"%1\" in row %2 column %3")
        .arg(MainGrid.cell(c, r), MainGrid.cell(3, r), MainGrid.cell(c, 2));
}

// Reads group column c over rows top..bottom: "?" is missing, other labels
// are compared trimmed and without regard to case.
bool TmainData::readGroupColumn(int c, int top, int bottom, QStringList &names, TarrayI &nums, int &count) const
{
    nums.assign(bottom - top + 2, 0);
    GroupLabels labels(names);
    for (int r = top; r <= bottom; ++r) {
        const std::string_view cell = MainGrid.cellView(c, r);
        nums[r - top + 1] = cell == "?" ? missinggroup : labels.number(MainGrid.cell(c, r).trimmed());
    }
    count = static_cast<int>(names.size());
    return true;
}

// ---- Selection readers ----

bool TmainData::fillmissingmeans(Tmyarray &arr)
{
    for (int j = 1; j <= arr.numcolumns; ++j) {
        int present = 0;
        for (int i = 1; i <= arr.numrows; ++i)
            present += !ismissing(arr.arr[i][j]);
        if (present == 0) {
            platform::showError(QStringLiteral("No valid data in column %1").arg(arr.colnames.value(j - 1)));
            return false;
        }
    }
    return fillcolmeans(arr.arr);
}

bool TmainData::getfilledarray(TmyarrayP &arr)
{
    if (getarray(arr, false) && fillmissingmeans(*arr))
        return true;
    freearray(arr);
    return false;
}

bool TmainData::getarray(TmyarrayP &arr, bool acceptempty)
{
    arr.reset();
    const GridRect sel = MainGrid.selection();
    const bool disjunct = MainGrid.selectionMode() == SelectionMode::DisjunctColumns;
    const int r0 = std::max(sel.top, FirstDataRow), r1 = std::min(sel.bottom, MainGrid.rowCount() - 1);
    const int c0 = std::max(sel.left, FirstDataCol), c1 = std::min(sel.right, MainGrid.colCount() - 1);

    // Columns that take part, and the bounding box of their non-empty cells.
    std::vector<int> taking;
    int top = INT_MAX, bottom = -1;
    for (int c = c0; c <= c1; ++c) {
        if (disjunct && !MainGrid.columnSelected(c))
            continue;
        bool any = false;
        for (int r = r0; r <= r1; ++r)
            if (!MainGrid.isEmpty(c, r)) {
                top = std::min(top, r);
                bottom = std::max(bottom, r);
                any = true;
            }
        if (any)
            taking.push_back(c);
    }
    if (taking.empty()) {
        platform::showError(QStringLiteral("No data selected"));
        return false;
    }

    auto a = std::make_unique<Tmyarray>();
    a->firstrow = top;
    a->firstcol = taking.front();
    a->numrows = bottom - top + 1;
    for (int k = 1; k <= 6; ++k)
        a->groupnums(k).assign(a->numrows + 1, 0);
    readRowAttributes(top, bottom, a->rownames, a->rowsymbols, a->rowcolors);

    std::vector<int> dataCols, groupCols;
    for (int c : taking) {
        const QString type = MainGrid.cell(c, 1);
        if (isGroupColumnType(type))
            groupCols.push_back(c);
        else if (!isTextColumnType(type))
            dataCols.push_back(c);
    }

    // Check and fill in one pass, in blocks of rows so that the writes into
    // the row-major matrix stay in cache; every cell is parsed once. The
    // message names the first unreadable cell in column order.
    a->numcolumns = static_cast<int>(dataCols.size());
    a->arr = TarrayDD(a->numrows + 1, a->numcolumns + 1, Uninitialized{});
    for (int j = 0; j <= a->numcolumns; ++j)
        a->arr[0][j] = 0;
    for (int i = 1; i <= a->numrows; ++i)
        a->arr[i][0] = 0;
    a->datacolnums.assign(a->numcolumns + 1, 0);
    for (int j = 1; j <= a->numcolumns; ++j) {
        const int c = dataCols[j - 1];
        a->colnames << MainGrid.cell(c, 2);
        a->datatypes << MainGrid.cell(c, 1);
        a->datacolnums[j] = c;
    }
    // The blocks are read on the cores, each keeping its first unreadable
    // cell; the first of those in column order is reported.
    constexpr int BlockRows = 256;
    struct BlockRead {
        bool anyValid = false;
        int badCol = INT_MAX, badRow = INT_MAX;
    };
    const int blocks = (bottom - top) / BlockRows + 1;
    std::vector<BlockRead> reads(static_cast<size_t>(blocks));
    parallelpieces(blocks, 200.0 * a->numrows * a->numcolumns, [&](int b) {
        // Kept in a variable of the thread's own, stored once: the blocks'
        // entries share cache lines.
        BlockRead read;
        const int r0b = top + b * BlockRows, r1b = std::min(bottom, r0b + BlockRows - 1);
        for (int j = 1; j <= a->numcolumns; ++j) {
            const int c = dataCols[j - 1];
            for (int r = r0b; r <= r1b; ++r) {
                double v = missingcode;
                const CellValue kind = readNumber(MainGrid.cellView(c, r), v);
                if (kind == CellValue::Invalid && j < read.badCol) {
                    read.badCol = j;
                    read.badRow = r;
                }
                read.anyValid |= kind == CellValue::Number;
                a->arr[r - top + 1][j] = kind == CellValue::Number ? v : missingcode;
            }
        }
        reads[size_t(b)] = read;
    });
    bool anyValid = false;
    int badCol = INT_MAX, badRow = INT_MAX;
    for (const BlockRead &read : reads) { // blocks in row order: the first row wins a tie
        anyValid |= read.anyValid;
        if (read.badCol < badCol) {
            badCol = read.badCol;
            badRow = read.badRow;
        }
    }
    if (badCol != INT_MAX) {
        platform::showError(invalidValueMessage(dataCols[badCol - 1], badRow));
        return false;
    }
    if (!anyValid && !acceptempty) {
        platform::showError(QStringLiteral("No valid data in array"));
        return false;
    }

    if (groupCols.size() > 6) {
        platform::showError(QStringLiteral("Maximum six group columns allowed"));
        return false;
    }
    for (size_t k = 0; k < groupCols.size(); ++k) {
        const int g = static_cast<int>(k) + 1;
        a->groupname(g) = MainGrid.cell(groupCols[k], 2);
        readGroupColumn(groupCols[k], top, bottom, a->groupnames(g), a->groupnums(g), a->numgroupsof(g));
    }
    a->numgroups = static_cast<int>(groupCols.size());
    a->group1col = groupCols.empty() ? 0 : groupCols.front();
    for (int g = a->numgroups + 1; g <= 2; ++g)
        setAllGroup(a->groupnames(g), a->groupnums(g), a->numgroupsof(g), a->numrows);
    a->read = stamp();
    arr = std::move(a);
    return true;
}

bool TmainData::getcolumns(TcolumnsP &columns)
{
    columns.reset();
    int top, bottom, left, right;
    if (boundselected(top, bottom, left, right) == 0) {
        platform::showError(QStringLiteral("No data columns selected"));
        return false;
    }
    auto cols = std::make_unique<Tcolumns>();
    cols->firstrow = top;
    cols->firstcol = left;
    cols->numrows = bottom - top + 1;
    readRowAttributes(top, bottom, cols->rownames, cols->rowsymbols, cols->rowcolors);

    const GridRect sel = MainGrid.selection();
    const bool disjunct = MainGrid.selectionMode() == SelectionMode::DisjunctColumns;
    const int r0 = std::max(sel.top, FirstDataRow), r1 = std::min(sel.bottom, MainGrid.rowCount() - 1);
    std::vector<int> groupCols;
    for (int c = FirstDataCol; c < MainGrid.colCount(); ++c) {
        if (disjunct ? !MainGrid.columnSelected(c) : (c < sel.left || c > sel.right))
            continue;
        int fr = -1, lr = -1;
        for (int r = r0; r <= r1; ++r)
            if (!MainGrid.isEmpty(c, r)) {
                if (fr < 0)
                    fr = r;
                lr = r;
            }
        if (fr < 0)
            continue;
        const QString type = MainGrid.cell(c, 1);
        if (isGroupColumnType(type)) {
            groupCols.push_back(c);
            continue;
        }
        Tcolumn col;
        col.name = MainGrid.cell(c, 2);
        col.datatype = type;
        col.colnum = c;
        col.firstrow = fr;
        col.nall = lr - fr + 1;
        if (isTextColumnType(type)) {
            for (int r = fr; r <= lr; ++r)
                col.strings << MainGrid.cell(c, r);
            col.n = col.nall;
        } else {
            int badrow;
            col.n = readnumbers(MainGrid, c, fr, lr, col.vec, badrow);
            if (badrow != INT_MAX && !getcolumns_silent) {
                platform::showError(invalidValueMessage(c, badrow));
                return false;
            }
            if (col.n == 0) {
                platform::showError(QStringLiteral("No valid data in column %1").arg(col.name));
                return false;
            }
        }
        cols->columnlist.push_back(std::move(col));
    }
    cols->numcolumns = static_cast<int>(cols->columnlist.size());

    if (groupCols.size() > 2) {
        platform::showError(QStringLiteral("Maximum two group columns allowed"));
        return false;
    }
    for (size_t k = 0; k < groupCols.size(); ++k) {
        const int g = static_cast<int>(k) + 1;
        readGroupColumn(groupCols[k], top, bottom, cols->groupnames(g), cols->groupnums(g), cols->numgroupsof(g));
    }
    cols->numgroups = static_cast<int>(groupCols.size());
    for (int g = cols->numgroups + 1; g <= 2; ++g)
        setAllGroup(cols->groupnames(g), cols->groupnums(g), cols->numgroupsof(g), cols->numrows);
    cols->read = stamp();
    columns = std::move(cols);
    return true;
}

bool TmainData::getcolumnsorgroups(TcolumnsP &columns)
{
    if (!getcolumns(columns))
        return false;
    std::erase_if(columns->columnlist, [](const Tcolumn &c) { return isTextColumnType(c.datatype); });
    columns->numcolumns = static_cast<int>(columns->columnlist.size());
    if (columns->numcolumns == 0) {
        platform::showError(QStringLiteral("No data selected"));
        columns.reset();
        return false;
    }
    if (columns->numcolumns == 1) {
        TcolumnsP selected = std::move(columns);
        getgroups_ascolumns(selected, columns);
    }
    return true;
}

// One column per group of the first group column. Each value of the first
// column goes to the group of its own grid row.
void TmainData::getgroups_ascolumns(const TcolumnsP &srcols, TcolumnsP &destcols)
{
    auto dest = std::make_unique<Tcolumns>();
    dest->firstrow = srcols->firstrow;
    dest->firstcol = srcols->firstcol;
    dest->numrows = srcols->numrows;
    dest->rowcolors.assign(dest->numrows + 1, 0);
    if (!srcols->columnlist.empty()) {
        const Tcolumn &f = srcols->columnlist.front();
        for (int k = 1; k <= srcols->numgroups1; ++k) {
            Tcolumn col;
            col.name = srcols->group1names.value(k - 1);
            col.datatype = QStringLiteral("-");
            col.colnum = k;
            col.firstrow = dest->firstrow;
            col.vec.push_back(0);
            for (int m = 1; m <= f.nall; ++m) {
                const int row = f.firstrow + m - 1 - srcols->firstrow + 1;
                if (row < 1 || row >= static_cast<int>(srcols->group1nums.size()) || srcols->group1nums[row] != k)
                    continue;
                col.vec.push_back(f.vec[m]);
                col.n += f.vec[m] != missingcode;
            }
            col.nall = static_cast<int>(col.vec.size()) - 1;
            dest->columnlist.push_back(std::move(col));
        }
    }
    dest->numcolumns = static_cast<int>(dest->columnlist.size());
    destcols = std::move(dest);
}

// ---- Undo and redo ----

// Whole states keep a snapshot of the whole table: the snapshot shares its
// columns with the table until they change, so it costs little, and undo
// restores the table exactly.
void TmainData::undosave()
{
    if (!doundo)
        return;
    storewholestate();
    dirtyflag = true;
}

void TmainData::storewholestate()
{
    if (MainGrid.colCount() > MaxUndoCells || MainGrid.rowCount() > MaxUndoCells) {
        // No state is kept. The states before go too: Undo would put one of
        // those older tables in place of this one and lose everything
        // changed since.
        undostatelist.clear();
        undopt = 0;
        return;
    }
    auto s = newUndoState(true);
    s->cells = MainGrid.snapshot();
    appendUndoState(std::move(s));
    const auto wholeCount = std::count_if(undostatelist.begin(), undostatelist.end(),
                                          [](const undostateP &u) { return u->wholegrid; });
    if (wholeCount > MaxWholeStates) {
        // Drop the oldest whole state together with the cell states before it.
        auto it = undostatelist.begin();
        while (!(*it)->wholegrid)
            ++it;
        undostatelist.erase(undostatelist.begin(), it + 1);
        undopt = static_cast<int>(undostatelist.size()) - 1;
    }
}

bool TmainData::changeUndoable(long long rows, long long cols) const
{
    // With recording off the caller records the change as it sees fit.
    if (!doundo)
        return true;
    if (rows > MaxUndoCells || cols > MaxUndoCells || undopt >= static_cast<int>(undostatelist.size()))
        return false;
    for (int w = undopt; w >= 0; --w)
        if (undostatelist[w]->wholegrid)
            return true;
    return false;
}

void TmainData::startundohistory()
{
    undostatelist.clear();
    undopt = 0;
    storewholestate();
}

namespace {

QString replacedOrChanged(bool replaced)
{
    return replaced ? QStringLiteral("The table was replaced (a file opened or a new table) after the cells were "
                                     "read: nothing was written")
                    : QStringLiteral("The cells read were changed (an edit, a rearrangement or an undo) before "
                                     "their result was written: nothing was written");
}

} // namespace

QString TmainData::changedSince(const TableStamp &read, const std::vector<int> &columns) const
{
    const bool replaced = read.table != tableId_;
    if (replaced || MainGrid.movedSince(read.moment) ||
        std::any_of(columns.begin(), columns.end(), [&](int c) { return MainGrid.changedSince(read.moment, c); }))
        return replacedOrChanged(replaced);
    return {};
}

QString TmainData::changedSince(const TableStamp &read) const
{
    const bool replaced = read.table != tableId_;
    if (replaced || MainGrid.changedSince(read.moment))
        return replacedOrChanged(replaced);
    return {};
}

QString TmainData::replacedSince(const TableStamp &read) const
{
    return read.table != tableId_ ? replacedOrChanged(true) : QString();
}

QString TmainData::changedSince(const Tmyarray &read) const
{
    return changedSince(read.read, datacolumns(read));
}

void TmainData::marksaved()
{
    savedcells_ = MainGrid.snapshot();
    dirtyflag = false;
}

void TmainData::markneversaved()
{
    savedcells_.reset();
    dirtyflag = true;
}

void TmainData::undosavecell(int col, int row, std::uint64_t run)
{
    auto s = newUndoState(false);
    s->cellrow = row;
    s->cellcol = col;
    s->cellstring = MainGrid.cell(col, row);
    s->run = run;
    appendUndoState(std::move(s));
    dirtyflag = true;
    if (run == 0)
        return;
    if (run != std::exchange(lastrun_, run))
        runcells_ = 0;
    if (++runcells_ >= MaxUndoCells)
        joinundo(run);
}

// Cell states stand alone, so the run's can go from among the user's; the
// whole state after them holds the run's writes and the user's edits. It
// belongs to the run too, so that a later join of the run replaces it.
void TmainData::joinundo(std::uint64_t run)
{
    const auto ofRun = [run](const undostateP &s) { return s->run == run; };
    const auto inForce = undostatelist.begin() + std::min<size_t>(undopt + 1, undostatelist.size());
    const auto joined = std::count_if(undostatelist.begin(), inForce, ofRun);
    if (run == 0 || joined == 0)
        return;
    std::erase_if(undostatelist, ofRun);
    undopt -= static_cast<int>(joined);
    runcells_ = 0;
    storewholestate();
    if (!undostatelist.empty() && undostatelist.back()->wholegrid)
        undostatelist.back()->run = run;
}

undostateP TmainData::newUndoState(bool wholegrid) const
{
    auto s = std::make_unique<undostateT>();
    s->wholegrid = wholegrid;
    s->rowcount = MainGrid.rowCount();
    s->colcount = MainGrid.colCount();
    s->cursrow = MainGrid.topRow();
    s->curscol = MainGrid.leftCol();
    return s;
}

// Cuts the redo tail and appends the state as the current one.
void TmainData::appendUndoState(undostateP s)
{
    if (!undostatelist.empty())
        undostatelist.resize(std::min<size_t>(undostatelist.size(), undopt + 1));
    undostatelist.push_back(std::move(s));
    undopt = static_cast<int>(undostatelist.size()) - 1;
}

void TmainData::restoreState(const undostateT &s)
{
    if (s.wholegrid) {
        MainGrid.restoreCells(s.cells);
    } else {
        MainGrid.setRowCount(s.rowcount);
        MainGrid.setColCount(s.colcount);
        MainGrid.setCell(s.cellcol, s.cellrow, s.cellstring);
    }
    MainGrid.setTopLeft(s.curscol, s.cursrow);
}

// After undo or redo: unsaved exactly when the cells are not those of the file.
void TmainData::followsavedstate()
{
    dirtyflag = !savedcells_ || !MainGrid.cells().sameCells(*savedcells_);
}

void TmainData::undo()
{
    // The target is rebuilt from the nearest whole state at or before it
    // and the cell edits after that state.
    const int target = undopt - 1;
    int w = target;
    while (w >= 0 && !undostatelist[w]->wholegrid)
        --w;
    if (undopt <= 0 || w < 0) {
        platform::showError(QStringLiteral("Cannot undo"));
        return;
    }
    doundo = false;
    MainGrid.beginUpdate();
    for (int k = w; k <= target; ++k)
        restoreState(*undostatelist[k]);
    --undopt;
    MainGrid.endUpdate();
    doundo = true;
    followsavedstate();
}

void TmainData::redo()
{
    if (undopt >= static_cast<int>(undostatelist.size()) - 1) {
        platform::showError(QStringLiteral("Cannot redo"));
        return;
    }
    doundo = false;
    MainGrid.beginUpdate();
    restoreState(*undostatelist[undopt + 1]);
    ++undopt;
    MainGrid.endUpdate();
    doundo = true;
    followsavedstate();
}
