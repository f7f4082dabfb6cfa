#pragma once
// The square window that a gridded map of points covers, and the positions of
// its nodes and cells. Row 1 of a matrix lies along the top edge (largest y),
// column 1 along the left edge; a matrix of M rows and N columns has its
// nodes on the edges and its cells filling the window.

#include "numlib/arrays.h"

struct GridWindow {
    double minx = 0, maxx = 0, miny = 0, maxy = 0;

    // The node of column j of N and of row i of M.
    double nodex(int j, int N) const { return minx + (j - 1) * (maxx - minx) / (N - 1); }
    double nodey(int i, int M) const { return miny + (M - i) * (maxy - miny) / (M - 1); }
    // The centre of the cell in column j of N and row i of M.
    double cellx(int j, int N) const { return minx + (j - 0.5) * (maxx - minx) / N; }
    double celly(int i, int M) const { return miny + (M - i + 0.5) * (maxy - miny) / M; }
};

// A square of side 1.05 times the larger extent of points 1..n, centred on
// the centre of their bounding box.
GridWindow boundgridding(const TarrayD &x, const TarrayD &y, int n);
