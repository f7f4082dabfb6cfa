// Convex hulls and confidence ellipses of groups.
#include "graphtest.h"

#include "testsupport.h"

#include <gtest/gtest.h>
#include <numbers>

namespace groups_test {

using namespace graphtest;

namespace {
constexpr double NA = missingcode;

// Twelve points; their hull, covariance and spanning tree come from scipy.
const double cloud[12][2] = {{2.3, 1.1}, {4.7, 0.4}, {6.1, 2.9}, {5.2, 5.6}, {3.3, 6.8}, {0.9, 4.4},
                             {1.5, 2.2}, {3.8, 3.1}, {4.4, 4.0}, {2.6, 4.9}, {5.9, 1.2}, {0.2, 3.0}};

struct Points {
    TarrayD x{0}, y{0};
    TarrayI groups{0};
    TarrayCol colours{0};
    void add(double a, double b, int g, TAlphaColor c = colors::Black)
    {
        x.push_back(a);
        y.push_back(b);
        groups.push_back(g);
        colours.push_back(c);
    }
};

Points cloudPoints(int group = 1)
{
    Points p;
    for (const auto &q : cloud)
        p.add(q[0], q[1], group, 0xFF00FF00u);
    return p;
}
} // namespace

TEST(GraphGroups, HullOfAPointCloud)
{
    TestGraph g;
    Points p = cloudPoints();
    p.colours[1] = 0xFFFF0000u; // the group's colour is its first row's
    plotconvexhulls(g.grc, p.x, p.y, p.groups, 1, p.colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    const grobject &o = g.grc->grobjects[0];
    EXPECT_EQ(o.otyp, otype::Polygon);
    EXPECT_EQ(o.tag, 0);
    EXPECT_EQ(o.Color, 0xFFFF0000u);
    EXPECT_EQ(o.fillColor, 0u);
    EXPECT_FALSE(o.nostroke || o.force_nofill || o.colormapped);
    // scipy.spatial.ConvexHull: vertices 5, 11, 0, 1, 10, 2, 3, 4 counter-
    // clockwise; from the lowest point, 1.
    const int expected[] = {1, 10, 2, 3, 4, 5, 11, 0};
    ASSERT_EQ(o.pointlistx->size(), std::size(expected));
    for (size_t k = 0; k < std::size(expected); ++k)
        EXPECT_EQ(corners(o)[k], std::make_pair(cloud[expected[k]][0], cloud[expected[k]][1])) << k;

    // Swapped, it is the hull of the mirrored points.
    grclear(g.grc);
    plotconvexhulls(g.grc, p.x, p.y, p.groups, 1, p.colours, true);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    EXPECT_EQ(corners(g.grc->grobjects[0])[0], std::make_pair(3.0, 0.2)); // point 11, leftmost unmirrored
    EXPECT_EQ(g.grc->grobjects[0].pointlistx->size(), 8u);
}

TEST(GraphGroups, HullsOfSmallAndDegenerateGroups)
{
    Points p;
    p.add(2, 1, 1); // a triangle; first corner the lowest point
    p.add(0, 3, 1);
    p.add(1, 0, 1);
    p.add(5, 5, 2); // two rows
    p.add(6, 5, 2);
    p.add(7, 7, 3); // three rows, two identical
    p.add(7, 7, 3);
    p.add(8, 9, 3);
    p.add(1, 1, 4); // on one line, one of them at the same height
    p.add(2, 1, 4);
    p.add(3, 1, 4);
    p.add(1, 1, 5); // beyond the group count
    p.add(2, 2, 5);
    p.add(3, 1, 5);
    p.add(4, 4, 1);
    p.x[15] = NA;   // a row with a missing value takes no part
    TestGraph g;
    plotconvexhulls(g.grc, p.x, p.y, p.groups, 4, p.colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    EXPECT_EQ(corners(g.grc->grobjects[0]), (std::vector<std::pair<double, double>>{{1, 0}, {2, 1}, {0, 3}}));
}

TEST(GraphGroups, HullStartsAtTheFirstLowestPoint)
{
    // The first lowest point lies on the bottom edge between two corners.
    Points p;
    p.add(1, 0, 1);
    p.add(0, 0, 1);
    p.add(2, 0, 1);
    p.add(1, 2, 1);
    TestGraph g;
    plotconvexhulls(g.grc, p.x, p.y, p.groups, 1, p.colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    EXPECT_EQ(corners(g.grc->grobjects[0]), (std::vector<std::pair<double, double>>{{1, 0}, {2, 0}, {1, 2}, {0, 0}}));
}

TEST(GraphGroups, ConfidenceEllipseOfAPointCloud)
{
    TestGraph g;
    Points p = cloudPoints(2);
    plotellipses(g.grc, p.x, p.y, p.groups, p.colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    const grobject &o = g.grc->grobjects[0];
    EXPECT_EQ(o.otyp, otype::Ellipse);
    // numpy: mean and eigh(cov) of the twelve points.
    EXPECT_NEAR(o.x1, 3.4083333333333337, 1e-13);
    EXPECT_NEAR(o.y1, 3.3000000000000007, 1e-13);
    EXPECT_NEAR(o.x1r, 4.139655463372288, 1e-12);
    EXPECT_NEAR(o.y1r, 3.364814233597410, 1e-12);
    EXPECT_EQ(o.x2, o.x1r);
    // The axis direction atan2 gives 2.393136924409013 (or that less pi).
    EXPECT_NEAR(std::remainder(o.r - 2.393136924409013, std::numbers::pi), 0, 1e-10);
    EXPECT_EQ(o.a1, 12);
    EXPECT_EQ(o.tag, 0);
    EXPECT_EQ(o.Color, 0xFF00FF00u);
    EXPECT_TRUE(o.transparent);
    EXPECT_FALSE(o.force_nofill);
    EXPECT_EQ(o.style, TStrokeDash::Solid);
}

TEST(GraphGroups, EllipsesOfSmallAndDegenerateGroups)
{
    testsupport::modal().clear();
    Points p;
    p.add(1, 1, 1); // on a line of slope 1: variances 14/3 and 0
    p.add(2, 2, 1);
    p.add(4, 4, 1);
    p.add(5, 5, 2); // two points
    p.add(6, 6, 2);
    p.add(3, 3, 3); // three equal points
    p.add(3, 3, 3);
    p.add(3, 3, 3);
    p.add(0, 0, 4); // two of three equal: rank one
    p.add(0, 0, 4);
    p.add(3, 0, 4);
    TestGraph g;
    plotellipses(g.grc, p.x, p.y, p.groups, p.colours, false);
    EXPECT_TRUE(testsupport::modal().messages().isEmpty()) << testsupport::modal().messages().join("; ").toStdString();
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    const grobject &line = g.grc->grobjects[0];
    EXPECT_NEAR(line.x1r, 14.0 / 3, 1e-12);
    EXPECT_NEAR(line.y1r, 0, 1e-12);
    EXPECT_NEAR(std::remainder(line.r - std::numbers::pi / 4, std::numbers::pi), 0, 1e-12);
    // Points (0,0), (0,0), (3,0): variance 3 along x, none across.
    const grobject &flat = g.grc->grobjects[1];
    EXPECT_NEAR(flat.x1r, 3, 1e-12);
    EXPECT_NEAR(flat.y1r, 0, 1e-12);
    EXPECT_NEAR(std::remainder(flat.r, std::numbers::pi), 0, 1e-12);
    g.draw(); // a zero axis draws
}

TEST(GraphGroups, ManyGroupsInIncreasingOrder)
{
    Points p;
    for (int i = 0; i < 40; ++i)
        p.add(i % 7, (i * 13) % 11, 4 - i % 4);
    TestGraph g;
    plotellipses(g.grc, p.x, p.y, p.groups, p.colours, false);
    plotconvexhulls(g.grc, p.x, p.y, p.groups, 4, p.colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 8u);
    for (int k = 0; k < 4; ++k) {
        double mx = 0;
        int n = 0;
        for (int i = 1; i <= 40; ++i)
            if (p.groups[i] == k + 1) {
                mx += p.x[i];
                ++n;
            }
        EXPECT_NEAR(g.grc->grobjects[k].x1, mx / n, 1e-12) << k;
    }
}

} // namespace groups_test
