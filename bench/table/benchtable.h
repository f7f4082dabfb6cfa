#pragma once
// A large table of short numbers for the benchmarks of the data table.

#include "table/maindata.h"

#include <QString>

namespace benchtable {

// cols by rows data cells from the first data cell on; about a thousand
// distinct values of one decimal.
inline void fill(TmainData &d, int cols, int rows)
{
    d.MainGrid.setColCount(cols + TmainData::FirstDataCol);
    d.MainGrid.setRowCount(rows + TmainData::FirstDataRow);
    for (int c = 0; c < cols; ++c)
        for (int r = 0; r < rows; ++r)
            d.MainGrid.setCell(c + TmainData::FirstDataCol, r + TmainData::FirstDataRow,
                               QString::number((r * 31 + c * 17) % 1000 / 10.0));
}

} // namespace benchtable
