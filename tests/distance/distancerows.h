#pragma once
// Rows typed as numbers into the input of a distance computation.
#include "distance/distanceinput.h"

#include <vector>

namespace distancetest {

inline Distanceinput rowsInput(const std::vector<std::vector<double>> &rows, simindex index)
{
    Distanceinput in;
    in.n = int(rows.size());
    in.m = int(rows[0].size());
    in.index = index;
    in.data = TarrayDD(in.n + 1, in.m + 1, 0.0);
    for (int i = 0; i < in.n; ++i)
        for (int j = 0; j < in.m; ++j)
            in.data[i + 1][j + 1] = rows[i][j];
    return in;
}

} // namespace distancetest
