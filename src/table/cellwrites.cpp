#include "table/cellwrites.h"

#include "table/maindata.h"
#include "table/tablecommand.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

void CellWrites::addblock(const Tmyarray &arr, const TarrayDD &x, int digits)
{
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j)
            add(arr.datacolnums[j], arr.firstrow + i - 1, numfmt::gen(x[i][j], digits));
}

bool CellWrites::apply(TmainData &data) const
{
    const GridModel &g = data.MainGrid;
    for (const Cell &c : cells_)
        if (c.col >= g.colCount() || c.row >= g.rowCount()) {
            platform::showError(QStringLiteral("The table has changed: the cells to write are no longer all in it"));
            return false;
        }
    {
        GridUpdate update(data.MainGrid);
        for (const Cell &c : cells_)
            data.MainGrid.setCell(c.col, c.row, c.text);
    }
    finishTableChange(data);
    return true;
}

const QString *CellWrites::pending(int col, int row) const
{
    for (; indexed_ < cells_.size(); ++indexed_)
        index_.insert(key(cells_[indexed_].col, cells_[indexed_].row), indexed_);
    const auto it = index_.constFind(key(col, row));
    return it == index_.constEnd() ? nullptr : &cells_[*it].text;
}
