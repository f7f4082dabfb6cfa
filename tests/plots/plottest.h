#pragma once
// Small helpers of the plot dialogs' tests: a selected column made by hand
// and the colours of a discrete scheme.

#include "graph/graphcolors.h"
#include "numlib/records.h"

#include <vector>

namespace plottest {

// A column of a selection: its first grid row and its values from 1.
inline Tcolumn column(int firstrow, TarrayD vec)
{
    Tcolumn c;
    c.firstrow = firstrow;
    c.nall = static_cast<int>(vec.size()) - 1;
    c.vec = std::move(vec);
    return c;
}

// The palette colours of a discrete scheme.
inline TarrayCol palette(int n, int scheme)
{
    TarrayCol colours;
    makepalette(colours, n, scheme);
    return colours;
}

// Normal scores less their maximum plus 0.3 (from -2.64 to just above 0),
// in units of 1e-5, 1e-9 and 1e-12: one column each.
inline std::vector<std::vector<double>> smallunitcolumns()
{
    const std::vector<double> scores = {-2.64, -0.84, -1.94, 0.3, -1.34, -0.44, -1.09, -0.04};
    std::vector<std::vector<double>> columns;
    for (const double unit : {1e-5, 1e-9, 1e-12}) {
        columns.push_back({});
        for (const double v : scores)
            columns.back().push_back(v * unit);
    }
    return columns;
}

} // namespace plottest
