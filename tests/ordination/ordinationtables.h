#pragma once
// Small tables for the ordination tests, written row by row.

#include "numlib/arrays.h"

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

} // namespace ordtest
