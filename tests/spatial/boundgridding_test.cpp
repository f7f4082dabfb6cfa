// The window of a gridded map: worked by hand.
#include "spatial/boundgridding.h"

#include <gtest/gtest.h>

namespace boundgridding_test {

TEST(Boundgridding, SquareAroundTheLongerExtent)
{
    // Points spread 10 along x and 1 along y: a square of side 10.5 centred
    // on the bounding box (5, 2.5). Coordinates beyond ten million count too.
    struct Case {
        TarrayD x, y;
        GridWindow expected;
    };
    const Case cases[] = {
        {{0, 0, 10, 3, 7}, {0, 2, 3, 2.5, 2}, {-0.25, 10.25, -2.75, 7.75}},
        {{0, 1, 1, 2}, {0, -4, 16, 0}, {-9, 12, -4.5, 16.5}},
        {{0, 2e7, 3e7, 2e7}, {0, 5, 5, 5}, {2e7 - 2.5e5, 3e7 + 2.5e5, 5 - 5.25e6, 5 + 5.25e6}},
    };
    for (const Case &c : cases) {
        const GridWindow w = boundgridding(c.x, c.y, int(c.x.size()) - 1);
        EXPECT_DOUBLE_EQ(w.minx, c.expected.minx);
        EXPECT_DOUBLE_EQ(w.maxx, c.expected.maxx);
        EXPECT_DOUBLE_EQ(w.miny, c.expected.miny);
        EXPECT_DOUBLE_EQ(w.maxy, c.expected.maxy);
    }
}

TEST(Boundgridding, NodesOnTheEdgesCellsBetween)
{
    const GridWindow w{0, 10, 20, 30};
    // Row 1 on the top edge, column 1 on the left; 5 columns by 3 rows.
    EXPECT_DOUBLE_EQ(w.nodex(1, 5), 0);
    EXPECT_DOUBLE_EQ(w.nodex(5, 5), 10);
    EXPECT_DOUBLE_EQ(w.nodex(2, 5), 2.5);
    EXPECT_DOUBLE_EQ(w.nodey(1, 3), 30);
    EXPECT_DOUBLE_EQ(w.nodey(3, 3), 20);
    EXPECT_DOUBLE_EQ(w.cellx(1, 5), 1);
    EXPECT_DOUBLE_EQ(w.celly(1, 4), 28.75);
    EXPECT_DOUBLE_EQ(w.celly(4, 4), 21.25);
}

} // namespace boundgridding_test
