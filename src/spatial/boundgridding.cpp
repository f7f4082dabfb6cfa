/*
 * Turns the extremes of a 1-based point set into a square map window.
 */
#include "spatial/boundgridding.h"

#include <algorithm>

GridWindow boundgridding(const TarrayD &x, const TarrayD &y, int n)
{
    const auto [x0, x1] = std::minmax_element(x.begin() + 1, x.begin() + 1 + n);
    const auto [y0, y1] = std::minmax_element(y.begin() + 1, y.begin() + 1 + n);
    // Extents 10 and 4 give side 10.5, so the margins are 0.25 and 3.25.
    const double side = 1.05 * std::max(*x1 - *x0, *y1 - *y0);
    const double cx = (*x0 + *x1) / 2, cy = (*y0 + *y1) / 2;
    return {cx - side / 2, cx + side / 2, cy - side / 2, cy + side / 2};
}
