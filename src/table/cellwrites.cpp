#include "table/cellwrites.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <algorithm>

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

bool CellWrites::stillInTable(const TmainData &data) const
{
    const GridModel &g = data.MainGrid;
    for (const Cell &c : cells_)
        if (c.col >= g.colCount() || (c.row >= g.rowCount() && c.row < firstNewRow_))
            return false;
    for (const Cell &c : inserted_)
        if (c.row >= g.rowCount() && c.row < firstNewRow_)
            return false;
    return true;
}

bool CellWrites::apply(TmainData &data) const
{
    if (!stillInTable(data)) {
        platform::showError(QStringLiteral("The table has changed: the cells to write are no longer all in it"));
        return false;
    }
    GridModel &g = data.MainGrid;
    const bool inserting = insertAt_ >= 0;
    if (!confirmChange(data, losses_, std::max(g.rowCount(), lengthenRows_), g.colCount() + inserting))
        return false;
    {
        GridUpdate update(g);
        if (inserting) {
            g.insertCols(insertAt_, 1);
            g.setCell(insertAt_, 1, QStringLiteral("-"));
            g.setCell(insertAt_, 2, insertedName_);
        }
        ::lengthenTo(g, lengthenRows_);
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
    for (; indexed_ < cells_.size(); ++indexed_)
        index_.insert(key(cells_[indexed_].col, cells_[indexed_].row), indexed_);
    const auto it = index_.constFind(key(col, row));
    if (it == index_.constEnd())
        return std::nullopt;
    return view(cells_[*it].text);
}
