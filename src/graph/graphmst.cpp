/*
 * Finds minimum spanning trees in two ways. The matrix form lists the item pairs as edges, heap
 * sorts them by length and accepts each edge whose ends still have different roots in a union-find
 * forest, until n - 1 are in the tree. The plotting form first gathers the rows with both
 * coordinates present, then runs primtree over them and adds one line per edge, taking lengths
 * from the plotted positions, a matrix or a callback.
 */
#include "graph/graphmst.h"

#include "graph/graphlines.h"
#include "graph/graphrows.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace graphrows;

namespace {
constexpr TAlphaColor treeGrey = 0xFF808080u;

void copyedge(const TarrayDD &from, int i, TarrayDD &to, int j)
{
    for (int c = 0; c < 3; ++c)
        to[j][c] = from[i][c];
}
} // namespace

// A root is its own parent, so the walk ends there. The forest holds item numbers as doubles,
// hence the casts.
int unionroot(int item, const TarrayD &parent)
{
    int root = item;
    while (static_cast<int>(parent[root]) != root)
        root = static_cast<int>(parent[root]);
    return root;
}

void heapsortedges(int count, TarrayDD &edges)
{
    if (count < 2)
        return;
    // Heap rows 1..count are list rows 0..count-1.
    double element[3];
    auto length = [&](int heaprow) { return edges[heaprow - 1][2]; };
    auto put = [&](int heaprow, const double *e) {
        for (int c = 0; c < 3; ++c)
            edges[heaprow - 1][c] = e[c];
    };
    auto take = [&](int heaprow) {
        for (int c = 0; c < 3; ++c)
            element[c] = edges[heaprow - 1][c];
    };
    // While l is above 1 the rows are being made into a heap, from the middle row down; afterwards
    // the top row, the longest left, is moved to the end of the shrinking heap. With count 4, l
    // starts at 3, rows 2 and 1 are sifted, and then row 4 receives the longest edge.
    int l = count / 2 + 1, ir = count;
    for (;;) {
        if (l > 1) {
            take(--l);
        } else {
            take(ir);
            copyedge(edges, 0, edges, ir - 1);
            if (--ir == 1) {
                put(1, element);
                return;
            }
        }
        int i = l, j = 2 * l;
        while (j <= ir) {
            if (j < ir && length(j) < length(j + 1))
                ++j;
            if (element[2] < length(j)) {
                copyedge(edges, j - 1, edges, i - 1);
                i = j;
                j += j;
            } else {
                break;
            }
        }
        put(i, element);
    }
}

void kruskalmst(int n, int pairs, TarrayD &parent, const TarrayDD &D, TarrayDD &edges, TarrayDD &tree)
{
    if (n < 2 || D.rows() < n || D.cols() < n)
        return;
    pairs = std::min(pairs, n * (n - 1) / 2);
    if (static_cast<int>(parent.size()) < n)
        parent.resize(n);
    if (edges.rows() < pairs || edges.cols() < 3)
        edges = TarrayDD(pairs, 3);
    if (tree.rows() < n - 1 || tree.cols() < 3)
        tree = TarrayDD(n - 1, 3);
    int row = 0;
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n && row < pairs; ++j, ++row) {
            edges[row][0] = i;
            edges[row][1] = j;
            edges[row][2] = D[i][j];
        }
    heapsortedges(row, edges);
    for (int i = 0; i < n; ++i)
        parent[i] = i;
    // Rows still at -1 at the end are edges that were not found, as when pairs cuts the list
    // short.
    for (int t = 0; t < n - 1; ++t)
        for (int c = 0; c < 3; ++c)
            tree[t][c] = -1;
    int accepted = 0;
    for (int e = 0; e < row && accepted < n - 1; ++e) {
        const int ra = unionroot(static_cast<int>(edges[e][0]), parent);
        const int rb = unionroot(static_cast<int>(edges[e][1]), parent);
        if (ra == rb)
            continue;
        // The smaller root stays, so a tree's root is its lowest item: joining roots 2 and 5 sets
        // parent[5] to 2.
        if (ra < rb)
            parent[rb] = ra;
        else
            parent[ra] = rb;
        copyedge(edges, e, tree, accepted++);
    }
}

namespace {

// The plotted positions of the rows 1..n with x and y present, and each
// one's row number.
struct Treepoints {
    std::vector<double> u, v;
    std::vector<int> row;
};

Treepoints treepoints(const TarrayD &x, const TarrayD &y, int n, bool swap)
{
    Treepoints t;
    const int rowcount = std::min(n, rows(x));
    for (int i = 1; i <= rowcount; ++i)
        if (present(x, y, i)) {
            double a, b;
            place(x[i], y[i], swap, a, b);
            t.u.push_back(a);
            t.v.push_back(b);
            t.row.push_back(i);
        }
    return t;
}

template <class Distance> void drawtree(grcontextP grc, const Treepoints &t, Distance distance)
{
    const int m = static_cast<int>(t.u.size());
    // primtree marks point 0 before it looks at m, so it must not be called without points.
    if (m < 2)
        return;
    primtree(m, distance, [&](int a, int b) {
        addline(grc, t.u[a], t.v[a], t.u[b], t.v[b], 1, treeGrey, TStrokeDash::Solid, -1);
    });
}

} // namespace

void plotmst(grcontextP grc, const TarrayD &x, const TarrayD &y, int n, const TarrayDD &distances,
             bool usedistances, bool swap)
{
    const Treepoints t = treepoints(x, y, n, swap);
    const int m = static_cast<int>(t.u.size());
    if (!usedistances) {
        // Squared lengths order the edges as the lengths do.
        drawtree(grc, t, [&](int a, int b) {
            const double dx = t.u[a] - t.u[b], dy = t.v[a] - t.v[b];
            return dx * dx + dy * dy;
        });
    } else if (distances.rows() > m && distances.cols() > m) {
        // Row and column 0 are not used, so m points need m + 1 rows and columns. The lower index
        // comes first because only the upper triangle is read.
        drawtree(grc, t, [&](int a, int b) { return a < b ? distances[a + 1][b + 1] : distances[b + 1][a + 1]; });
    }
}

void plotmst(grcontextP grc, const TarrayD &x, const TarrayD &y, int n,
             const std::function<double(int i, int j)> &distance, bool swap)
{
    const Treepoints t = treepoints(x, y, n, swap);
    // The callback gets row numbers, not positions in the list: with row 2 missing, point 1 is row
    // 3.
    drawtree(grc, t, [&](int a, int b) { return distance(t.row[a], t.row[b]); });
}
