#pragma once
// Small helpers of the plot dialogs' tests: a selected column made by hand
// and the colours of a discrete scheme.

#include "graph/graphcolors.h"
#include "numlib/records.h"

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

} // namespace plottest
