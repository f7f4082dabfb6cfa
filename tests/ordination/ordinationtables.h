#pragma once
// Small tables for the ordination tests, written row by row.

#include "numlib/arrays.h"
#include "numlib/records.h"

#include <vector>

namespace ordtest {

using Rows = std::vector<std::vector<double>>;

// The rows as a matrix indexed from 1.
inline TarrayDD matrixof(const Rows &rows)
{
    TarrayDD x(int(rows.size()) + 1, int(rows[0].size()) + 1, 0.0);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            x[int(i) + 1][int(j) + 1] = rows[i][j];
    return x;
}

// The rows as a selection whose rows are named r1, r2, ... and columns c1,
// c2, ...
inline Tmyarray namedtable(const Rows &rows)
{
    Tmyarray a;
    a.numrows = int(rows.size());
    a.numcolumns = int(rows[0].size());
    a.arr = matrixof(rows);
    for (int r = 1; r <= a.numrows; ++r)
        a.rownames << QStringLiteral("r%1").arg(r);
    for (int c = 1; c <= a.numcolumns; ++c)
        a.colnames << QStringLiteral("c%1").arg(c);
    return a;
}

} // namespace ordtest
