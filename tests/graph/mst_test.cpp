// Minimum spanning trees.
#include "graphtest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <set>
#include <tuple>

namespace mst_test {

using namespace graphtest;

namespace {
constexpr double NA = missingcode;

const double cloud[12][2] = {{2.3, 1.1}, {4.7, 0.4}, {6.1, 2.9}, {5.2, 5.6}, {3.3, 6.8}, {0.9, 4.4},
                             {1.5, 2.2}, {3.8, 3.1}, {4.4, 4.0}, {2.6, 4.9}, {5.9, 1.2}, {0.2, 3.0}};
// scipy.sparse.csgraph.minimum_spanning_tree of their distances.
const std::set<std::pair<int, int>> cloudTree = {{0, 6}, {1, 10}, {2, 8}, {2, 10}, {3, 8}, {4, 9},
                                                 {5, 9}, {5, 11}, {6, 11}, {7, 8}, {8, 9}};
constexpr double cloudTreeLength = 18.310449979737829;

int cloudIndex(double x, double y)
{
    for (int i = 0; i < 12; ++i)
        if (cloud[i][0] == x && cloud[i][1] == y)
            return i;
    return -1;
}

// The lines as pairs of cloud points.
std::set<std::pair<int, int>> treeOf(grcontextP grc, bool swapped = false)
{
    std::set<std::pair<int, int>> pairs;
    for (const grobject &o : grc->grobjects) {
        EXPECT_EQ(o.otyp, otype::Line);
        EXPECT_EQ(o.Color, 0xFF808080u);
        EXPECT_EQ(o.tag, 1);
        EXPECT_EQ(o.width, -1);
        const int a = swapped ? cloudIndex(o.y1, o.x1) : cloudIndex(o.x1, o.y1);
        const int b = swapped ? cloudIndex(o.y2, o.x2) : cloudIndex(o.x2, o.y2);
        pairs.insert({std::min(a, b), std::max(a, b)});
    }
    return pairs;
}

void cloudVectors(TarrayD &x, TarrayD &y)
{
    x.assign(1, 0);
    y.assign(1, 0);
    for (const auto &p : cloud) {
        x.push_back(p[0]);
        y.push_back(p[1]);
    }
}
} // namespace

TEST(GraphMst, TreeOfAPointCloud)
{
    TarrayD x, y;
    cloudVectors(x, y);
    for (const bool swap : {false, true}) {
        TestGraph g;
        plotmst(g.grc, x, y, 12, TarrayDD(), false, swap);
        EXPECT_EQ(treeOf(g.grc, swap), cloudTree) << swap;
    }
}

TEST(GraphMst, CollinearPointsAndMissingRows)
{
    TestGraph g;
    plotmst(g.grc, {0, 0, NA, 1, 3}, {0, 0, 5, 0, 0}, 4, TarrayDD(), false, false);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    std::set<std::pair<double, double>> spans;
    for (const grobject &o : g.grc->grobjects)
        spans.insert({std::min(o.x1, o.x2), std::max(o.x1, o.x2)});
    EXPECT_EQ(spans, (std::set<std::pair<double, double>>{{0, 1}, {1, 3}}));

    // n limits the rows scanned; two points give one line, one none.
    grclear(g.grc);
    plotmst(g.grc, {0, 0, 1, 3}, {0, 0, 0, 0}, 2, TarrayDD(), false, false);
    EXPECT_EQ(g.grc->grobjects.size(), 1u);
    grclear(g.grc);
    plotmst(g.grc, {0, 0, NA}, {0, 0, 0}, 2, TarrayDD(), false, false);
    plotmst(g.grc, {0}, {0}, 5, TarrayDD(), false, false);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

TEST(GraphMst, CallersDistancesDecide)
{
    // Three points on a line; the distances join the two outer ones to the
    // first, whatever the geometry. The matrix is indexed by the present
    // points (the missing row is not counted) and read above the diagonal.
    TarrayDD d(4, 4, 100.0);
    d[1][2] = 5;
    d[1][3] = 1;
    d[2][3] = 9;
    TestGraph g;
    plotmst(g.grc, {0, 0, NA, 1, 2}, {0, 0, 0, 0, 0}, 4, d, true, false);
    std::set<std::pair<double, double>> spans;
    for (const grobject &o : g.grc->grobjects)
        spans.insert({std::min(o.x1, o.x2), std::max(o.x1, o.x2)});
    EXPECT_EQ(spans, (std::set<std::pair<double, double>>{{0, 1}, {0, 2}}));
    // A matrix too small for the points draws nothing.
    grclear(g.grc);
    plotmst(g.grc, {0, 0, 1, 2}, {0, 0, 0, 0}, 3, TarrayDD(3, 3), true, false);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

TEST(GraphMst, KruskalOnADistanceMatrix)
{
    const int n = 12, pairs = n * (n - 1) / 2;
    TarrayDD D(n, n), edges(pairs, 3), tree(n - 1, 3);
    for (int i = 0; i < n; ++i)
        for (int j = 0; j < n; ++j)
            D[i][j] = std::hypot(cloud[i][0] - cloud[j][0], cloud[i][1] - cloud[j][1]);
    TarrayD parent(n);
    kruskalmst(n, pairs, parent, D, edges, tree);
    for (int e = 1; e < pairs; ++e)
        EXPECT_LE(edges[e - 1][2], edges[e][2]) << e;
    std::set<std::pair<int, int>> found;
    double total = 0;
    for (int t = 0; t < n - 1; ++t) {
        found.insert({int(tree[t][0]), int(tree[t][1])});
        total += tree[t][2];
        if (t > 0) {
            EXPECT_LE(tree[t - 1][2], tree[t][2]);
        }
    }
    EXPECT_EQ(found, cloudTree);
    EXPECT_NEAR(total, cloudTreeLength, 1e-12);
    // One tree whose root is its smallest item.
    for (int i = 0; i < n; ++i)
        EXPECT_EQ(unionroot(i, parent), 0) << i;

    // Too few items, and arrays made for the caller.
    TarrayD p2;
    TarrayDD e2, t2;
    kruskalmst(1, 0, p2, D, e2, t2);
    EXPECT_TRUE(t2.empty());
    kruskalmst(3, 3, p2, D, e2, t2);
    EXPECT_EQ(t2.rows(), 2);
}

TEST(GraphMst, HeapSortOfEdges)
{
    TarrayDD edges(6, 3);
    const double lengths[] = {5, 1, 4, 1, 9, 2};
    for (int r = 0; r < 6; ++r) {
        edges[r][0] = r;
        edges[r][2] = lengths[r];
    }
    heapsortedges(6, edges);
    const double sorted[] = {1, 1, 2, 4, 5, 9};
    for (int r = 0; r < 6; ++r)
        EXPECT_EQ(edges[r][2], sorted[r]) << r;
    EXPECT_EQ(edges[5][0], 4); // rows move whole
    heapsortedges(1, edges);
    heapsortedges(0, edges);
}

TEST(GraphMst, DistanceFunctionJoinsAsTheMatrix)
{
    // A lattice in four dimensions plotted on two of them: every distance
    // ties with others. Row 3 is not plotted; the function takes row numbers,
    // the matrix the present points.
    const double rows[7][4] = {{0, 0, 0, 0}, {1, 0, 0, 1}, {9, 9, 9, 9}, {0, 1, 1, 0},
                               {1, 1, 1, 1}, {2, 0, 1, 1}, {2, 1, 0, 0}};
    TarrayD x{0}, y{0};
    for (const auto &r : rows) {
        x.push_back(r[0]);
        y.push_back(r[1]);
    }
    y[3] = NA;
    auto distance = [&](int i, int j) {
        double s = 0;
        for (int c = 0; c < 4; ++c)
            s += (rows[i - 1][c] - rows[j - 1][c]) * (rows[i - 1][c] - rows[j - 1][c]);
        return std::sqrt(s);
    };
    const int present[] = {1, 2, 4, 5, 6, 7};
    TarrayDD d(7, 7);
    for (int a = 0; a < 6; ++a)
        for (int b = 0; b < 6; ++b)
            d[a + 1][b + 1] = distance(present[a], present[b]);
    TestGraph bymatrix, byfunction;
    plotmst(bymatrix.grc, x, y, 7, d, true, false);
    plotmst(byfunction.grc, x, y, 7, distance, false);
    ASSERT_EQ(byfunction.grc->grobjects.size(), 5u);
    ASSERT_EQ(bymatrix.grc->grobjects.size(), 5u);
    for (size_t e = 0; e < 5; ++e) {
        const grobject &a = bymatrix.grc->grobjects[e], &b = byfunction.grc->grobjects[e];
        EXPECT_EQ(std::tie(a.x1, a.y1, a.x2, a.y2), std::tie(b.x1, b.y1, b.x2, b.y2)) << e;
    }
}

} // namespace mst_test
