// Contour lines of gridded matrices.
#include "graphtest.h"

#include <gtest/gtest.h>
#include <set>

namespace contours_test {

using namespace graphtest;

namespace {

TarrayDD grid(int rows, int cols, double fill = 0)
{
    return TarrayDD(rows + 1, cols + 1, fill);
}

struct Piece {
    std::vector<double> x, y;
};

std::vector<Piece> pieces(grcontextP grc)
{
    std::vector<Piece> out;
    for (const grobject &o : grc->grobjects) {
        EXPECT_EQ(o.otyp, otype::Polyline);
        EXPECT_EQ(o.tag, 2);
        EXPECT_EQ(o.style, TStrokeDash::Solid);
        out.push_back({*o.pointlistx, *o.pointlisty});
    }
    return out;
}

const TarrayD none;

} // namespace

TEST(GraphContours, DiamondsAroundAPeak)
{
    // One value p = 4 in the middle of a 5 x 5 grid of zeros over (0, 0) to
    // (5, 5): the peak node sits at (2.5, 2.5). Each level h crosses the four
    // grid edges leaving the peak at 1 - h/p cells from it.
    TarrayDD m = grid(5, 5);
    m[3][3] = 4;
    for (const double minlevel : {0.0, missingcode}) {
        TestGraph g;
        plotcontours(g.grc, m, 0, 0, 5, 5, false, none, none, 3, minlevel, 4, 0xFF0000FFu);
        const std::vector<Piece> rings = pieces(g.grc);
        ASSERT_EQ(rings.size(), 3u) << minlevel;
        for (int k = 0; k < 3; ++k) {
            const double d = 1 - (k + 1) / 4.0;
            const Piece &r = rings[k];
            ASSERT_EQ(r.x.size(), 5u);
            EXPECT_EQ(r.x.front(), r.x.back());
            EXPECT_EQ(r.y.front(), r.y.back());
            std::set<std::pair<double, double>> corners;
            for (int i = 0; i < 4; ++i)
                corners.insert({r.x[i], r.y[i]});
            const std::set<std::pair<double, double>> expected = {
                {2.5 - d, 2.5}, {2.5 + d, 2.5}, {2.5, 2.5 - d}, {2.5, 2.5 + d}};
            EXPECT_EQ(corners, expected) << "level " << k + 1;
            EXPECT_EQ(g.grc->grobjects[k].Color, 0xFF0000FFu);
        }
    }
}

TEST(GraphContours, RegionAtTheEdgeGivesAnOpenLine)
{
    // The left column is 10, the rest 0: level 5 crosses halfway between
    // columns 1 and 2, at x = 1; the walk through the border is dropped.
    TarrayDD m = grid(4, 4);
    for (int r = 1; r <= 4; ++r)
        m[r][1] = 10;
    TestGraph g;
    plotcontours(g.grc, m, 0, 0, 4, 4, false, none, none, 1, 0, 10, colors::Black);
    const std::vector<Piece> lines = pieces(g.grc);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].x, std::vector<double>(4, 1.0));
    std::vector<double> ys = lines[0].y;
    std::sort(ys.begin(), ys.end());
    EXPECT_EQ(ys, (std::vector<double>{0.5, 1.5, 2.5, 3.5}));
}

TEST(GraphContours, LevelsOverPresentCellsOnly)
{
    // The range found is that of the present cells, 0 to 4: three rings
    // about the peak, as without the missing corner.
    TarrayDD m = grid(5, 5);
    m[3][3] = 4;
    m[1][1] = missingcode;
    TestGraph g;
    plotcontours(g.grc, m, 0, 0, 5, 5, false, none, none, 3, missingcode, 0, colors::Black);
    ASSERT_EQ(pieces(g.grc).size(), 3u);
    EXPECT_EQ(pieces(g.grc)[0].x.size(), 5u);
}

TEST(GraphContours, ValueOnALevelCountsAsBelowIt)
{
    // Levels 1, 2 and 3 of a peak of exactly 2: only level 1 rings it.
    TarrayDD m = grid(5, 5);
    m[3][3] = 2;
    TestGraph g;
    plotcontours(g.grc, m, 0, 0, 5, 5, false, none, none, 3, 0, 4, colors::Black);
    ASSERT_EQ(pieces(g.grc).size(), 1u);
    EXPECT_EQ(pieces(g.grc)[0].x[0], 2.5);
    EXPECT_EQ(pieces(g.grc)[0].y[0], 2.0); // half a cell below the peak
}

TEST(GraphContours, MissingNodesEndTheLines)
{
    // A missing node right of the peak: the ring is cut there, and no point
    // lies beyond the grid.
    TarrayDD m = grid(5, 5);
    m[3][3] = 4;
    m[3][4] = missingcode;
    TestGraph g;
    plotcontours(g.grc, m, 0, 0, 5, 5, false, none, none, 1, 0, 4, colors::Black);
    const std::vector<Piece> lines = pieces(g.grc);
    ASSERT_FALSE(lines.empty());
    for (const Piece &p : lines)
        for (size_t i = 0; i < p.x.size(); ++i) {
            EXPECT_LT(p.x[i], 3.0);
            EXPECT_GE(p.x[i], 0.0);
        }
}

TEST(GraphContours, ClippedToAHull)
{
    // A hull over the left half of the peak keeps the left part of each
    // diamond as one open piece.
    TarrayDD m = grid(5, 5);
    m[3][3] = 4;
    const TarrayD hx{0, 0, 2.5, 2.5, 0}, hy{0, 0, 0, 5, 5};
    TestGraph g;
    plotcontours(g.grc, m, 0, 0, 5, 5, true, hx, hy, 1, 0, 4, colors::Black);
    const std::vector<Piece> lines = pieces(g.grc);
    ASSERT_EQ(lines.size(), 1u);
    for (size_t i = 0; i < lines[0].x.size(); ++i)
        EXPECT_LE(lines[0].x[i], 2.5);
    EXPECT_EQ(lines[0].x.size(), 3u); // bottom, left, top corners
}

TEST(GraphContours, TooSmallMatrices)
{
    TestGraph g;
    plotcontours(g.grc, grid(1, 5, 3), 0, 0, 5, 1, false, none, none, 3, 0, 4, colors::Black);
    plotcontours(g.grc, grid(5, 1, 3), 0, 0, 1, 5, false, none, none, 3, 0, 4, colors::Black);
    plotcontours(g.grc, TarrayDD(), 0, 0, 1, 1, false, none, none, 3, 0, 4, colors::Black);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

TEST(GraphContours, RingsAndContoursIndexFromOne)
{
    TContourRing ring;
    TMoveRecord a, b;
    a.MovePosX = 1;
    b.MovePosX = 2;
    ring.Add(a);
    ring.Add(b);
    ring.Put(1, b);
    EXPECT_EQ(ring.NumOf(), 2);
    EXPECT_EQ(ring.Get(1).MovePosX, 2);
    TContourRing copy;
    copy.Assign(ring);
    ring.Clear();
    EXPECT_EQ(copy.NumOf(), 2);

    // A crossing from 0 to 4 in direction +x at level 1 lies a quarter on.
    TMoveRecord r;
    r.MoveDir = 2;
    r.MovePosX = 3;
    r.MovePosY = 5;
    r.MoveHeight = 0;
    r.DestHeight = 4;
    EXPECT_EQ(r.CorrectX(1), 3.25);
    EXPECT_EQ(r.CorrectY(1), 5);
}

} // namespace contours_test
