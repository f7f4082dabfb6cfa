#pragma once
// Minimum spanning trees: Kruskal's method on a full distance matrix (for the
// analyses that hold one), and the tree of a scatter's points drawn as grey
// lines, found by Prim's method with distances computed on the fly, so that
// it needs memory in proportion to the points only.

#include "graph/graphrecord.h"

#include <algorithm>
#include <functional>
#include <limits>
#include <vector>

// Kruskal's method on the n items of the 0-based n x n matrix D (entries
// D[i][j] with i < j read): edges (pairs x 3: item, item, length) receives
// every pair sorted by length, parent (n) the union-find forest and the first
// n - 1 rows of tree (item, item, length) the tree edges in ascending length.
// Arrays too small for n items are made anew.
void kruskalmst(int n, int pairs, TarrayD &parent, const TarrayDD &D, TarrayDD &edges, TarrayDD &tree);
// The root of item's tree in the forest (no path compression).
int unionroot(int item, const TarrayD &parent);
// Heap sort of the first count rows of edges by their third column.
void heapsortedges(int count, TarrayDD &edges);

// Prim's method on m points (0..m-1): grows the tree from point 0, keeping
// for every point outside it the nearest point inside, and reports each edge
// (a < b) as it joins. distance(a, b) may be any monotone measure of the
// length. Memory in proportion to m; its edge lengths are the multiset of
// any minimal spanning tree.
template <class Distance, class Edge> void primtree(int m, Distance distance, Edge edge)
{
    std::vector<double> nearest(m, std::numeric_limits<double>::infinity());
    std::vector<int> link(m, 0);
    std::vector<char> intree(m, 0);
    int last = 0;
    intree[0] = 1;
    for (int added = 1; added < m; ++added) {
        int best = -1;
        for (int k = 0; k < m; ++k) {
            if (intree[k])
                continue;
            const double d = distance(last, k);
            if (d < nearest[k]) {
                nearest[k] = d;
                link[k] = last;
            }
            if (best < 0 || nearest[k] < nearest[best])
                best = k;
        }
        intree[best] = 1;
        last = best;
        edge(std::min(best, link[best]), std::max(best, link[best]));
    }
}

// The tree of the rows 1..n with x and y present (taken as (y, x) with swap),
// by Euclidean distances or, with usedistances, by distances[k][l] of the
// k-th and l-th present points (k < l read). Grey Lines on layer 1.
void plotmst(grcontextP grc, const TarrayD &x, const TarrayD &y, int n, const TarrayDD &distances,
             bool usedistances, bool swap);
// The same tree by distance(i, j) of rows i and j (numbers 1..n of x and y),
// computed as the tree grows: no n x n matrix is held. Equal distances join
// as the matrix form joins them.
void plotmst(grcontextP grc, const TarrayD &x, const TarrayD &y, int n,
             const std::function<double(int i, int j)> &distance, bool swap);
