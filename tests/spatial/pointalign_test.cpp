// Point alignments: a collinear row among scattered points, points at one
// place, the table of thresholds for few neighbours, the exponential p
// computed by hand, angles folded into [0, 180), and the window's table.
#include "../numlib/numlibtesthelpers.h"
#include "../table/tabletest.h"
#include "platform/resultgrid.h"
#include "spatial/pointalign.h"
#include "spatial/kerneldens2dUnit.h"
#include "spatial/pointalignUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace pointalign_test {

TEST(PointAlignments, CollinearRowIsFoundAlongItsDirection)
{
    const double angle = std::numbers::pi / 6;
    TarrayD x(1), y(1);
    for (int k = -3; k <= 3; ++k) {
        x.push_back(50 + 2.2 * k * std::cos(angle));
        y.push_back(50 + 2.2 * k * std::sin(angle));
    }
    for (auto [a, b] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}, {20.0, 80.0}, {80.0, 20.0}}) {
        x.push_back(a);
        y.push_back(b);
    }
    const int n = int(x.size()) - 1;
    for (bool filter : {false, true}) {
        const std::vector<Alignment> found = pointalignments(x, y, n, 10, 0.1, filter);
        // With the filter the row's neighbours lie too close (m = 0.44 at its centre).
        ASSERT_EQ(found.size(), filter ? 0u : 7u);
        for (const Alignment &a : found) {
            EXPECT_LE(a.point, 7);
            EXPECT_NEAR(alignmentdegrees(a.theta), 30, 1e-9);
        }
    }
    // (20, 80) has no neighbour within 10; a radius of 0 finds nothing.
    const NeighbourAxis lonely = neighbouraxis(x, y, n, 12, 10, 0);
    EXPECT_EQ(lonely.n, 0);
    EXPECT_EQ(lonely.p, 1);
    EXPECT_TRUE(pointalignments(x, y, n, 0, 0.1, false).empty());
    // A circle reaching past the bounding box is never tested.
    EXPECT_TRUE(pointalignments(x, y, n, 51, 0.99, false).empty());
}

// Four points at one place give each other no direction. Alone inside the
// box (corners at 0 and 100, R = 10) they have no neighbours and are not
// listed. On a vertical row of six points 2.2 apart each of the four sees
// the six straight up and down: R = 1, p = 0, listed at 90 degrees like the
// six (which see the four and each other along the row), ten rows in all.
// The same a million units off the origin, the four a rounding apart.
TEST(PointAlignments, PointsAtOnePlaceGiveNoDirection)
{
    for (const double offset : {0.0, 1e6}) {
        const double jitter = offset == 0 ? 0 : 3e-10;
        TarrayD x(1), y(1);
        const auto put = [&](double a, double b) {
            x.push_back(offset + a);
            y.push_back(offset + b);
        };
        for (int k = 0; k < 4; ++k)
            put(50 + k * jitter, 50 - k * jitter);
        for (auto [a, b] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}})
            put(a, b);
        const int alone = int(x.size()) - 1;
        EXPECT_TRUE(pointalignments(x, y, alone, 10, 0.1, false).empty()) << offset;
        EXPECT_EQ(neighbouraxis(x, y, alone, 1, 10, samepointdistance(x, y, alone)).n, 0) << offset;

        for (int k = 1; k <= 3; ++k) {
            put(50, 50 + 2.2 * k);
            put(50, 50 - 2.2 * k);
        }
        const int n = int(x.size()) - 1;
        const std::vector<Alignment> found = pointalignments(x, y, n, 10, 0.1, false);
        ASSERT_EQ(found.size(), 10u) << offset;
        for (const Alignment &a : found) {
            EXPECT_TRUE(a.point <= 4 || a.point > 8) << a.point;
            EXPECT_NEAR(alignmentdegrees(a.theta), 90, 1e-6) << a.point;
        }
    }
}

// Points a quarter apart at 2^40 + 0.5 (held exactly, 1000 units in the last
// place apart) are distinct: a vertical row of seven, the middle one sees
// the six others straight up and down (by hand: n 6, R 1). A trillionth of
// the coordinates (1.1) took them for one place.
TEST(PointAlignments, PointsApartFarFromTheOriginAreApart)
{
    const double c = std::ldexp(1.0, 40) + 0.5;
    TarrayD x(1), y(1);
    for (int k = -3; k <= 3; ++k) {
        x.push_back(c);
        y.push_back(c + 0.25 * k);
    }
    const NeighbourAxis a = neighbouraxis(x, y, 7, 4, 1, samepointdistance(x, y, 7));
    EXPECT_EQ(a.n, 6);
    EXPECT_NEAR(a.Rbar, 1, 1e-12);
}

TEST(PointAlignments, ProbabilityRules)
{
    struct Case {
        int n;
        double Rbar, p;
    };
    const Case cases[] = {
        {2, 0.999, 0.03}, {2, 0.9995, 0}, {3, 0.9, 0.07}, {7, 0.702, 0},
        // Below t1 and above 7 neighbours: exp(-((2n - 1) R^2 + n R^4 / 2) / 2).
        {7, 0.5, std::exp(-(13 * 0.25 + 7 * 0.0625 / 2) / 2)}, {8, 0.5, std::exp(-2.0)}};
    for (const Case &c : cases) // within GAMMQ's accuracy
        EXPECT_NEAR(alignmentp(c.n, c.Rbar), c.p, 1e-7) << c.n << " " << c.Rbar;
    EXPECT_NEAR(alignmentdegrees(-std::numbers::pi / 6), 150, 1e-12);
}

// The collinear row above, 1e8 off the origin in x and in y: its seven
// points are listed with the digits of the points' spread of 100,
// ceil(log10(1e8 / 100)) + 4 = 11 significant, hundredths (numpy:
// '%.11g' % (1e8 + 50 + 2.2 k cos 30 deg), k = -3 .. 3, and the same with
// sin 30 deg). Printed to tell them apart only, x read 100000044 and y
// 100000047 for 100000044.28 and 100000046.7.
TEST(PointAlignments, WindowListsPointsToTheDigitsOfTheirSpread)
{
    using namespace tabletest;
    const double offset = 1e8, angle = std::numbers::pi / 6;
    std::vector<double> x, y;
    for (int k = -3; k <= 3; ++k) {
        x.push_back(offset + 50 + 2.2 * k * std::cos(angle));
        y.push_back(offset + 50 + 2.2 * k * std::sin(angle));
    }
    for (auto [a, b] : {std::pair{0.0, 0.0}, {100.0, 0.0}, {0.0, 100.0}, {100.0, 100.0}, {20.0, 80.0}, {80.0, 20.0}}) {
        x.push_back(offset + a);
        y.push_back(offset + b);
    }
    TmainData data;
    putNumbers(data, 1, 1, x);
    putNumbers(data, 2, 1, y);
    selectCells(data, 1, 1, 2, int(x.size()));
    TpointalignForm form;
    form.execute();
    ASSERT_EQ(form.radiusEdit->text(), "10");
    const platform::ResultGrid &grid = *form.TMSFMXGrid1;
    ASSERT_EQ(grid.rowCount(), 8);
    const char *xs[] = {"100000044.28", "100000046.19", "100000048.09", "100000050",
                        "100000051.91", "100000053.81", "100000055.72"};
    const char *ys[] = {"100000046.7", "100000047.8", "100000048.9", "100000050",
                        "100000051.1", "100000052.2", "100000053.3"};
    for (int k = 1; k <= 7; ++k) {
        EXPECT_EQ(grid.cell(0, k).toStdString(), xs[k - 1]) << k;
        EXPECT_EQ(grid.cell(1, k).toStdString(), ys[k - 1]) << k;
        // The 15 digits each point keeps in the table bend the row by 1e-6
        // degrees: the angles differ in their 8th digit and print so.
        EXPECT_NEAR(grid.cell(2, k).toDouble(), 30, 1e-5) << k;
    }
}

// Five points at one place span no area: point alignments and kernel
// density refuse them as the other point-pattern windows do, where they
// showed an empty table without a word. At one place means within the
// rounding of the coordinates (1e9 and 1e9 +- 2.4e-7, two units in the last
// place, typed to 17 digits); a spread of 1e-3 there is a pattern.
TEST(PointAlignments, PointsAtOnePlaceAreRefused)
{
    using namespace tabletest;
    const struct {
        double at, apart;
        bool refused;
    } cases[] = {{3, 0, true}, {1e9, 2.4e-7, true}, {-1e-300, 0, true}, {1e9, 1e-3, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.at << " " << c.apart);
        TmainData data;
        const std::vector<double> x{c.at, c.at + c.apart, c.at, c.at - c.apart, c.at},
            y{c.at, c.at, c.at + c.apart, c.at, c.at};
        for (int k = 0; k < 5; ++k) {
            data.MainGrid.setCell(col(1), row(k + 1), QString::number(x[size_t(k)], 'g', 17));
            data.MainGrid.setCell(col(2), row(k + 1), QString::number(y[size_t(k)], 'g', 17));
        }
        selectCells(data, 1, 1, 2, 5);
        const QStringList refusal{c.refused ? QStringList{"Zero area: the 5 points lie at one place"} : QStringList{}};
        testsupport::modal().clear();
        TpointalignForm align;
        align.execute();
        EXPECT_EQ(testsupport::modal().messages(), refusal);
        EXPECT_EQ(align.isVisible(), !c.refused);
        testsupport::modal().clear();
        Tkerneldens2dForm density;
        density.execute();
        EXPECT_EQ(testsupport::modal().messages(), refusal);
        EXPECT_EQ(density.isVisible(), !c.refused);
    }
}

} // namespace pointalign_test
