// Thin-plate-spline deformation grids.
#include "graphtest.h"

#include "testsupport.h"

#include <gtest/gtest.h>

namespace tps_test {

using namespace graphtest;

namespace {

// Five landmarks: the corners of the unit square and its centre.
const TarrayD refx{0, 0, 1, 1, 0, 0.5}, refy{0, 0, 0, 1, 1, 0.5};

// Landmarks are numbered from 1, so the loop leaves element 0 alone. The shift is added after the
// factor: with f = 1 and shift = 3, 0.5 becomes 3.5.
TarrayD scaled(const TarrayD &v, double f, double shift = 0)
{
    TarrayD out(v.size());
    for (size_t i = 1; i < v.size(); ++i)
        out[i] = f * v[i] + shift;
    return out;
}

// The default rectangle is the unit square the reference landmarks span, so with 3 nodes a side
// (spacing 0.5) the corners and the centre landmark all fall on grid nodes.
struct Grid {
    double xs = 0, ys = 0, xe = 1, ye = 1;
};
} // namespace

TEST(GraphTps, UniformScalingScalesTheGrid)
{
    // Target = reference scaled by 2 about the origin: the spline is that
    // scaling, every cell twice the size and every expansion factor 4.
    TestGraph g;
    Grid q;
    // The last argument counts nodes per side, not cells: 3 nodes give 2 x 2 = 4 cells. They are
    // stored with j running fastest, so cell (1, 0) has index 1 * 2 + 0 = 2.
    plottpsgrid(g.grc, refx, refy, scaled(refx, 2), scaled(refy, 2), 5, true, q.xs, q.ys, q.xe, q.ye, 3);
    ASSERT_EQ(g.grc->grobjects.size(), 4u);
    // Cell (i, j) = (1, 0): nodes (0.5, 0), (1, 0), (1, 0.5), (0.5, 0.5).
    const auto c = corners(g.grc->grobjects[2]);
    const std::pair<double, double> expected[] = {{1, 0}, {2, 0}, {2, 1}, {1, 1}};
    ASSERT_EQ(c.size(), 4u);
    for (int k = 0; k < 4; ++k) {
        EXPECT_NEAR(c[k].first, expected[k].first, 1e-12) << k;
        EXPECT_NEAR(c[k].second, expected[k].second, 1e-12) << k;
    }
    for (const grobject &o : g.grc->grobjects) {
        EXPECT_NEAR(o.fillValue, 4, 1e-12);
        EXPECT_EQ(o.otyp, otype::Polygon);
        EXPECT_EQ(o.tag, 0);
        EXPECT_EQ(o.Color, 0xFF0000FFu);
        EXPECT_EQ(o.fillColor, 0xFF808080u);
        EXPECT_TRUE(o.colormapped);
        EXPECT_FALSE(o.force_nofill || o.nostroke || o.transparent);
    }
    EXPECT_TRUE(g.grc->colorscale);
    // Every cell has the same factor, so the colour range has zero width; the drawing below runs
    // with that range.
    EXPECT_NEAR(g.grc->colorscalemin, 4, 1e-12);
    EXPECT_NEAR(g.grc->colorscalemax, 4, 1e-12);
    g.draw();
}

TEST(GraphTps, IdentityAndShift)
{
    // A shift moves the nodes but leaves areas alone, so the expansion factor stays 1 for both
    // values.
    for (const double shift : {0.0, 3.0}) {
        TestGraph g;
        Grid q;
        plottpsgrid(g.grc, refx, refy, scaled(refx, 1, shift), scaled(refy, 1, shift), 5, true, q.xs, q.ys, q.xe,
                    q.ye, 2);
        ASSERT_EQ(g.grc->grobjects.size(), 1u); // G = 2: one cell, the grid's corners
        const auto c = corners(g.grc->grobjects[0]);
        const std::pair<double, double> expected[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
        for (int k = 0; k < 4; ++k) {
            EXPECT_NEAR(c[k].first, expected[k].first + shift, 1e-12);
            EXPECT_NEAR(c[k].second, expected[k].second + shift, 1e-12);
        }
        EXPECT_NEAR(g.grc->colorscalemin, 1, 1e-12);
        EXPECT_NEAR(g.grc->colorscalemax, 1, 1e-12);
    }
}

TEST(GraphTps, LandmarksMapOntoTheTarget)
{
    // The centre landmark moves right; grid nodes on landmarks land on their
    // targets, and the cells are outlines without expansion factors.
    TestGraph g;
    // Set beforehand, so that finding it false below shows that the call without expansion factors
    // turned it off.
    g.grc->colorscale = true;
    TarrayD tx = refx;
    tx[5] = 0.6;
    Grid q;
    plottpsgrid(g.grc, refx, refy, tx, refy, 5, false, q.xs, q.ys, q.xe, q.ye, 3);
    ASSERT_EQ(g.grc->grobjects.size(), 4u);
    EXPECT_FALSE(g.grc->colorscale);
    const auto c = corners(g.grc->grobjects[0]); // cell (0, 0)
    EXPECT_NEAR(c[0].first, 0, 1e-12);
    EXPECT_NEAR(c[0].second, 0, 1e-12);
    EXPECT_NEAR(c[2].first, 0.6, 1e-12); // node (1, 1) = the centre
    EXPECT_NEAR(c[2].second, 0.5, 1e-12);
    for (const grobject &o : g.grc->grobjects) {
        EXPECT_EQ(o.fillColor, 0u);
        EXPECT_TRUE(o.force_nofill);
    }
    // Without clearing, the four cells from above could be counted as well; 20 nodes a side give
    // 19 x 19 = 361 cells.
    grclear(g.grc);
    plottpsgrid(g.grc, refx, refy, tx, refy, 5, false, q.xs, q.ys, q.xe, q.ye, 20);
    EXPECT_EQ(g.grc->grobjects.size(), 361u);
}

TEST(GraphTps, SingularOrTooSmall)
{
    TestGraph g;
    Grid q;
    TarrayD x = refx, y = refy;
    // Two landmarks at one point give the spline's system two equal rows, so it has no unique
    // solution.
    x[2] = 0; // landmark 2 on landmark 1
    y[2] = 0;
    plottpsgrid(g.grc, x, y, refx, refy, 5, true, q.xs, q.ys, q.xe, q.ye, 5);
    EXPECT_TRUE(g.grc->grobjects.empty());
    EXPECT_FALSE(g.grc->colorscale);
    ASSERT_EQ(testsupport::modal().messages().size(), 1);
    EXPECT_TRUE(testsupport::modal().messages()[0].startsWith("Error in Gauss"));

    // Emptied so that the last check speaks only of the three calls below.
    testsupport::modal().clear();
    // These calls fail quietly, unlike the singular case: one node a side encloses no cell, two
    // landmarks cannot fix the affine part, which needs three, and a count of 9 exceeds the 5
    // landmarks the vectors hold.
    plottpsgrid(g.grc, refx, refy, refx, refy, 5, true, q.xs, q.ys, q.xe, q.ye, 1);
    plottpsgrid(g.grc, refx, refy, refx, refy, 2, true, q.xs, q.ys, q.xe, q.ye, 4);
    plottpsgrid(g.grc, refx, refy, refx, refy, 9, true, q.xs, q.ys, q.xe, q.ye, 4); // vectors too short
    EXPECT_TRUE(g.grc->grobjects.empty());
    EXPECT_TRUE(testsupport::modal().messages().isEmpty());
}

} // namespace tps_test
