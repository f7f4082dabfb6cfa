#pragma once
// A table of counts for the contingency tests, written row by row.

#include "numlib/arrays.h"

#include <vector>

using CountRows = std::vector<std::vector<int>>;

// rows as table[1..r][1..c].
inline TarrayII tableof(const CountRows &rows)
{
    TarrayII t(int(rows.size()) + 1, int(rows[0].size()) + 1);
    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t j = 0; j < rows[i].size(); ++j)
            t[int(i) + 1][int(j) + 1] = rows[i][j];
    return t;
}
