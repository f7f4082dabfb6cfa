/*
 * Collects the cells a transform computes and puts them into the grid together. Each add copies
 * its text into one shared buffer and keeps only offset and length, so the grid stays untouched
 * until apply. That compares the table with the stamp of the selection, asks for confirmation, and
 * only then inserts the column, lengthens the table and fills in the cells. Until then, pending
 * gives a computation its own results back.
 */
#include "table/cellwrites.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <algorithm>

CellWrites::CellWrites(const Tmyarray &read) : read_(read.read), readColumns_(datacolumns(read)) {}

CellWrites::CellWrites(const Tcolumns &read) : read_(read.read)
{
    for (const Tcolumn &c : read.columnlist)
        readColumns_.push_back(c.colnum);
}

void CellWrites::add(int col, int row, const QString &text)
{
    const QByteArray utf8 = text.toUtf8();
    add(col, row, std::string_view(utf8.constData(), static_cast<size_t>(utf8.size())));
}

void CellWrites::reserve(size_t cells, size_t bytes)
{
    cells_.reserve(cells);
    text_.reserve(bytes);
}

void CellWrites::addblock(const Tmyarray &arr, const TarrayDD &x, int digits, int expDigits)
{
    // Block indices count from 1: with firstrow 5, i = 3 lands in grid row 7.
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j)
            add(arr.datacolnums[j], arr.firstrow + i - 1, numfmt::general(x[i][j], digits, expDigits));
}

void CellWrites::insertColumn(int at, const QString &name)
{
    insertAt_ = at;
    insertedName_ = name;
}

void CellWrites::lengthenTo(int rows, int firstNew)
{
    lengthenRows_ = rows;
    firstNewRow_ = firstNew;
}

bool CellWrites::apply(TmainData &data) const
{
    // The columns read and those written, each once.
    std::vector<bool> touched;
    const auto touch = [&touched](int c) {
        if (static_cast<size_t>(c) >= touched.size())
            touched.resize(c + 1);
        touched[c] = true;
    };
    std::for_each(readColumns_.begin(), readColumns_.end(), touch);
    for (const Cell &c : cells_)
        touch(c.col);
    std::vector<int> columns;
    for (size_t c = 0; c < touched.size(); ++c)
        if (touched[c])
            columns.push_back(static_cast<int>(c));
    if (const QString changed = data.changedSince(read_, columns); !changed.isEmpty()) {
        platform::showError(changed);
        return false;
    }
    GridModel &g = data.MainGrid;
    const bool inserting = insertAt_ >= 0;
    // Edits of other columns since the read do not count: the question
    // holds the table from here on.
    const TableStamp checked = data.stamp();
    if (!confirmChange(data, checked, losses_, std::max(g.rowCount(), lengthenRows_), g.colCount() + inserting))
        return false;
    {
        // The insert comes first, since the column shift below assumes it; the block ends the
        // update before finishTableChange runs.
        GridUpdate update(g);
        if (inserting) {
            g.insertCols(insertAt_, 1);
            g.setCell(insertAt_, 1, QStringLiteral("-"));
            g.setCell(insertAt_, 2, insertedName_);
        }
        ::lengthenTo(g, lengthenRows_);
        // With an insert at 4, a cell added for column 3 stays there and one for column 4 goes to
        // 5. Writing in order lets the last add for a cell win.
        for (const Cell &c : cells_)
            g.setCell(c.col + (inserting && c.col >= insertAt_), c.row, view(c.text));
        for (const Cell &c : inserted_)
            g.setCell(insertAt_, c.row, view(c.text));
    }
    finishTableChange(data);
    return true;
}

std::optional<std::string_view> CellWrites::pending(int col, int row) const
{
    // Indexes only the cells added since the previous call; a later position replaces an earlier
    // one under the same key, matching the order in which apply writes.
    for (; indexed_ < cells_.size(); ++indexed_)
        index_.insert(key(cells_[indexed_].col, cells_[indexed_].row), indexed_);
    const auto it = index_.constFind(key(col, row));
    if (it == index_.constEnd())
        return std::nullopt;
    return view(cells_[*it].text);
}
