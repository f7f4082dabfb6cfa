/*
 * Turns blocks of numbers into cell texts and writes the gathered cells to the grid in one pass,
 * with finishTableChange called once for the whole batch.
 */
#include "app/cellwrites.h"

#include "app/maindata.h"
#include "app/tablecommand.h"
#include "platform/numberformat.h"

void CellWrites::addblock(const Tmyarray &arr, const TarrayDD &x, int digits)
{
    for (int i = 1; i <= arr.numrows; ++i)
        for (int j = 1; j <= arr.numcolumns; ++j)
            add(arr.datacolnums[j], arr.firstrow + i - 1, numfmt::gen(x[i][j], digits));
}

void CellWrites::apply(TmainData &data) const
{
    {
        // The inner scope ends the GridUpdate before finishTableChange runs.
        GridUpdate update(data.MainGrid);
        for (const Cell &c : cells_)
            data.MainGrid.setCell(c.col, c.row, c.text);
    }
    finishTableChange(data);
}
