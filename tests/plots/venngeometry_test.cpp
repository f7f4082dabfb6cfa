// The plane geometry of the Venn diagram: arcs, the regions of three
// circles with their areas and label points, and the placement of the
// circles from the region sizes.
#include "plots/venncircles.h"
#include "plots/vennregions.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace venngeometry_test {

namespace {

constexpr double pi = std::numbers::pi;

bool incircle(double x, double y, double cx, double cy, double r) { return std::hypot(x - cx, y - cy) < r; }

// The seven regions in data order (A only, B only, A and B, C only, A and
// C, B and C, all three).
struct Regions {
    Tregion r[7];
    Regions(const double cx[3], const double cy[3], const double radii[3])
    {
        compute_venn3_regions(cx, cy, radii, r[0], r[1], r[2], r[3], r[4], r[5], r[6]);
    }
};
// The circles that contain region i (bit 0 A, bit 1 B, bit 2 C).
constexpr int membership[7] = {1, 2, 3, 4, 5, 6, 7};

} // namespace

TEST(VennArcs, CirclesCrossToTheRightFirst)
{
    double x1, y1, x2, y2;
    circle_circle_intersection(x1, y1, x2, y2, 0, 0, 1, 1, 0, 1);
    EXPECT_NEAR(x1, 0.5, 1e-15);
    EXPECT_NEAR(y1, -std::sqrt(0.75), 1e-15);
    EXPECT_NEAR(x2, 0.5, 1e-15);
    EXPECT_NEAR(y2, std::sqrt(0.75), 1e-15);
    // Concentric, apart, nested, and a circle of radius 0: no crossing.
    const double none[][6] = {{0, 0, 1, 5e-11, 0, 2}, {0, 0, 1, 3, 0, 1}, {0, 0, 2, 0.5, 0, 1}, {0, 0, 0, 1, 0, 1}};
    for (const auto &c : none) {
        circle_circle_intersection(x1, y1, x2, y2, c[0], c[1], c[2], c[3], c[4], c[5]);
        EXPECT_TRUE(ismissing(x1)) << c[2] << " " << c[3];
    }
}

TEST(VennArcs, LengthsAndSubarcs)
{
    Tarc arc;
    init_Arc(arc, 0, 0, 1, 350, 10, true);
    EXPECT_DOUBLE_EQ(arc_length_degrees(arc), 20);
    init_Arc(arc, 0, 0, 1, 350, 10, false);
    EXPECT_DOUBLE_EQ(arc_length_degrees(arc), 340);
    EXPECT_EQ(arc.sign, -1);
    init_Arc(arc, 0, 0, 1, 0, 400, true);
    EXPECT_DOUBLE_EQ(arc_length_degrees(arc), 360);

    // A sub-arc between angles within tolerance is empty, never whole.
    init_Arc(arc, 0, 0, 1, 0, 360, true);
    Tarc sub;
    arc_subarc(sub, arc, 90, 90 + 5e-11);
    EXPECT_DOUBLE_EQ(arc_length_degrees(sub), 0);
    // Up to the arc's own end: a missing angle.
    arc_subarc(sub, arc, 90, missingcode);
    EXPECT_DOUBLE_EQ(sub.from_angle, 90);
    EXPECT_DOUBLE_EQ(sub.to_angle, 360);
    // A clockwise arc from 90 through 0 to -90, cut at the point (1, 0).
    init_Arc(arc, 0, 0, 2, 90, -90, false);
    arc_subarc_between_points(sub, arc, 2, 0, missingcode, 0);
    EXPECT_NEAR(sub.from_angle, 0, 1e-12);
    EXPECT_DOUBLE_EQ(sub.to_angle, -90);
    EXPECT_NEAR(arc_length_degrees(sub), 90, 1e-12);

    // The circle x = 1 +- ... crosses the upper half arc at 60 and 120
    // degrees, in the order along the arc.
    for (bool ccw : {true, false}) {
        init_Arc(arc, 0, 0, 1, ccw ? 0 : 180, ccw ? 180 : 0, ccw);
        double px[2], py[2];
        int n;
        arc_intersect_circle(arc, 0, 2 * std::sqrt(0.75), 1, px, py, n);
        ASSERT_EQ(n, 2);
        EXPECT_NEAR(px[0], ccw ? 0.5 : -0.5, 1e-12);
        EXPECT_NEAR(px[1], ccw ? -0.5 : 0.5, 1e-12);
        // The lower half arc is not crossed.
        init_Arc(arc, 0, 0, 1, 180, 360, true);
        arc_intersect_circle(arc, 0, 2 * std::sqrt(0.75), 1, px, py, n);
        EXPECT_EQ(n, 0);
    }
}

// Three circles crossing in general position. The areas were integrated
// numerically (scipy.integrate.quad of the chord lengths over x).
TEST(VennRegions, AreasOfThreeCirclesMatchTheIntegrals)
{
    const double cx[3] = {0, 1.2, 0.5}, cy[3] = {0, 0, -0.9}, r[3] = {1, 0.9, 0.8};
    const double expected[7] = {1.898883989327452,  1.603338413891795,  0.454035634875364, 0.9964463819599273,
                                0.5268569156969675, 0.225499886950564, 0.26181611369000946};
    const Regions regions(cx, cy, r);
    double circle[3] = {0, 0, 0};
    for (int i = 0; i < 7; ++i) {
        const Tregion &g = regions.r[i];
        const double size = regionsize(g);
        EXPECT_NEAR(size, expected[i], 1e-9) << "region " << i;
        // The number goes at a point inside the region.
        double lx, ly;
        label_position(lx, ly, g);
        for (int c = 0; c < 3; ++c) {
            EXPECT_EQ(incircle(lx, ly, cx[c], cy[c], r[c]), (membership[i] >> c & 1) == 1) << i << " " << c;
            if (membership[i] >> c & 1)
                circle[c] += size;
        }
    }
    for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(circle[c], pi * r[c] * r[c], 1e-9) << "the regions of a circle make up its area";
}

TEST(VennRegions, SubtractingADiscFromACircle)
{
    Tregion s, sub, inter;
    init_VennCircleRegion(s, 0, 0, -1);
    EXPECT_EQ(s.radius, 1);
    // A disc that does not reach the circle.
    subtract_and_intersect_circle(sub, inter, s, 3, 0, 1);
    EXPECT_EQ(sub.regtype, Tregiontype::Circle);
    EXPECT_EQ(inter.regtype, Tregiontype::Empty);
    EXPECT_TRUE(ismissing(inter.label_x));
    // A larger disc touching it from inside in one point.
    subtract_and_intersect_circle(sub, inter, s, 1, 0, 2);
    EXPECT_EQ(sub.regtype, Tregiontype::Empty);
    EXPECT_EQ(inter.regtype, Tregiontype::Circle);
    // Two unit circles one apart: the lens and the crescent.
    subtract_and_intersect_circle(sub, inter, s, 1, 0, 1);
    const double lens = 2 * std::acos(0.5) - 0.5 * std::sqrt(3.0);
    EXPECT_NEAR(regionsize(inter), lens, 1e-12);
    EXPECT_NEAR(regionsize(sub), pi - lens, 1e-12);
    double lx, ly;
    label_position(lx, ly, inter);
    EXPECT_NEAR(lx, 0.5, 1e-12) << "the mean of the two arcs' mid points";
    EXPECT_NEAR(ly, 0, 1e-12);

    // A disc inside the circle, apart from its boundary, leaves a ring; a
    // concentric one too.
    for (const double centre : {0.3, 0.0}) {
        init_VennCircleRegion(s, 0, 0, 2);
        subtract_and_intersect_circle(sub, inter, s, centre, 0, 1);
        EXPECT_NEAR(regionsize(sub), pi * 3, 1e-12);
        EXPECT_NEAR(regionsize(inter), pi, 1e-12);
        label_position(lx, ly, sub);
        EXPECT_FALSE(incircle(lx, ly, centre, 0, 1));
        EXPECT_TRUE(incircle(lx, ly, 0, 0, 2));
    }
    // The circle inside a larger disc: all of it within.
    subtract_and_intersect_circle(sub, inter, s, 0.5, 0, 5);
    EXPECT_EQ(sub.regtype, Tregiontype::Empty);
    EXPECT_EQ(inter.regtype, Tregiontype::Circle);
}

TEST(VennRegions, SubtractingADiscFromALens)
{
    Tregion a, lens, crescent, sub, inter;
    init_VennCircleRegion(a, 0, 0, 1);
    subtract_and_intersect_circle(crescent, lens, a, 1, 0, 1);

    // A lens bounded by an arc of the disc itself lies on the side the arc
    // runs: within the disc of B, outside the disc of A's own circle run
    // clockwise.
    subtract_and_intersect_circle(sub, inter, lens, 1, 0, 1);
    EXPECT_EQ(sub.regtype, Tregiontype::Empty);
    EXPECT_EQ(inter.regtype, Tregiontype::Arcgon);
    subtract_and_intersect_circle(sub, inter, crescent, 1, 0, 1);
    EXPECT_EQ(inter.regtype, Tregiontype::Empty);

    // A disc cutting both arcs twice leaves the two corner pieces, one
    // region labelled in the larger (lower) piece, and the band between.
    // Areas integrated numerically (scipy.integrate.quad).
    subtract_and_intersect_circle(sub, inter, lens, 0.5, 0.1, 0.55);
    EXPECT_EQ(sub.regtype, Tregiontype::Multipiece);
    EXPECT_EQ(regionsize(sub), 0);
    EXPECT_LT(sub.label_y, -0.5);
    EXPECT_FALSE(incircle(sub.label_x, sub.label_y, 0.5, 0.1, 0.55));
    ASSERT_EQ(inter.numarcs, 4);
    EXPECT_NEAR(regionsize(inter), 0.8930073895932346, 1e-7);

    // A disc touching the lens at its upper corner from outside: the
    // crossings on the corner are moved off it by widening the disc, which
    // then takes next to nothing of the lens.
    const double corner = std::sqrt(0.75);
    subtract_and_intersect_circle(sub, inter, lens, 0.5, corner + 0.3, 0.3);
    EXPECT_NEAR(regionsize(sub), regionsize(lens), 1e-8);
    EXPECT_NEAR(regionsize(inter), 0, 1e-8);

    // A small disc biting into one arc only: the part of the disc within A
    // (the lens formula for radii 0.1 and 1 at distance 1).
    subtract_and_intersect_circle(sub, inter, lens, 1.0, 0, 0.1);
    EXPECT_NEAR(regionsize(inter), 0.015374546534240405, 1e-12);
    EXPECT_NEAR(regionsize(sub) + regionsize(inter), regionsize(lens), 1e-12);
}

// Subsets and sets that only touch: nested or tangent circles, where the
// arcs' mid points can put a label point in a neighbouring region. Every
// number must stand in its own region, and a region with a count must get one.
TEST(VennRegions, NumbersOfNestedAndTouchingSetsStandInTheirRegions)
{
    const double cases[][7] = {
        {10, 0, 5, 8, 3, 0, 0}, // B within A, C beside B
        {65, 7, 78, 0, 0, 88, 0},
        {66, 0, 0, 0, 23, 84, 0},
        {0, 0, 0, 0, 54, 43, 0},
    };
    for (const auto &values : cases) {
        double areas[7], cx[3], cy[3], r[3];
        compute_venn3_areas(values, true, areas);
        solve_venn3_circles(cx, cy, r, areas);
        const Regions regions(cx, cy, r);
        for (int i = 0; i < 7; ++i) {
            double lx, ly;
            venn3_label_point(lx, ly, regions.r[i], i, cx, cy, r);
            if (values[i] > 0) {
                ASSERT_FALSE(ismissing(lx)) << values[0] << " region " << i;
            }
            if (ismissing(lx))
                continue;
            for (int c = 0; c < 3; ++c)
                EXPECT_EQ(incircle(lx, ly, cx[c], cy[c], r[c]), (membership[i] >> c & 1) == 1)
                    << values[0] << " region " << i << " circle " << c;
        }
    }
}

TEST(VennCircles, DistanceForAKnownOverlap)
{
    // Two unit circles one apart overlap by 2 acos(1/2) - sqrt(3)/2.
    EXPECT_NEAR(fx(1, 1, 1, 0), 1.228369698608757, 1e-15);
    EXPECT_NEAR(find_distance_by_area(1, 1, 1.228369698608757), 1, 1e-4);
    // Radii 0.6 and 1 overlapping by 0.5 (scipy.optimize.brentq).
    EXPECT_NEAR(find_distance_by_area(0.6, 1, 0.5), 0.9937357462756078, 1e-4);
    EXPECT_NEAR(find_distance_by_area(1, 0.6, 0.5), 0.9937357462756078, 1e-4);
    // No overlap: touching; the whole smaller circle: just crossing over.
    EXPECT_DOUBLE_EQ(find_distance_by_area(0.6, 1, 0), 1.6);
    EXPECT_NEAR(find_distance_by_area(0.6, 1, pi * 0.36), 0.4001, 1e-12);
    // The same sign at both ends: no root, 0.
    EXPECT_EQ(rtbis(2, 3, 0.0001, 1, 1, 0.5), 0);
    // A probe that hits the root exactly ends the search there: from 4
    // (negative) the probes are 2 (negative) and 1, the root.
    EXPECT_EQ(rtbis(4, 0, 1e-9, 1, 1, fx(1, 1, 1, 0)), 1);
}

TEST(VennCircles, AreasFromTheRegionValues)
{
    double a[7];
    const double values[7] = {-2, 2, 1, 2, 1, 1, 1};
    compute_venn3_areas(values, true, a);
    const double expected[7] = {5 / 10.0, 5 / 10.0, 5 / 10.0, 2 / 10.0, 2 / 10.0, 2 / 10.0, 1 / 10.0};
    for (int i = 0; i < 7; ++i)
        EXPECT_DOUBLE_EQ(a[i], expected[i]) << "negative values count by their size";
    // Without "Proportional": 1, 1, 0.5, 1, 0.5, 0.5, 0.25 of 4.75.
    compute_venn3_areas(values, false, a);
    EXPECT_DOUBLE_EQ(a[0], 2.25 / 4.75);
    EXPECT_DOUBLE_EQ(a[6], 0.25 / 4.75);
    // Nothing at all: three tiny circles, no overlaps.
    const double zeros[7] = {};
    compute_venn3_areas(zeros, true, a);
    EXPECT_EQ(a[0], 1e-6);
    EXPECT_EQ(a[2], 1e-6);
    EXPECT_EQ(a[3], 0);
    EXPECT_EQ(a[6], 0);
}

TEST(VennCircles, PlacementOfThreeCircles)
{
    double cx[3], cy[3], r[3], a[7];
    auto centred = [&] {
        double w = 0, mx = 0, my = 0;
        for (int i = 0; i < 3; ++i) {
            w += r[i] * r[i];
            mx += r[i] * r[i] * cx[i];
            my += r[i] * r[i] * cy[i];
        }
        EXPECT_NEAR(mx / w, 0, 1e-12);
        EXPECT_NEAR(my / w, 0, 1e-12);
    };
    // No overlaps: in a row with gaps of a tenth of the right circle.
    const double apart[7] = {1, 2, 0, 3, 0, 0, 0};
    compute_venn3_areas(apart, true, a);
    solve_venn3_circles(cx, cy, r, a);
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(r[i], std::sqrt(a[i] / pi), 1e-15);
        EXPECT_EQ(cy[i], 0);
    }
    EXPECT_NEAR(cx[1] - r[1] - (cx[0] + r[0]), 0.1 * r[1], 1e-12);
    EXPECT_NEAR(cx[2] - r[2] - (cx[1] + r[1]), 0.1 * r[2], 1e-12);
    centred();

    // Only B and C overlap: A to the right of them.
    const double one[7] = {1, 1, 0, 1, 0, 1, 0};
    compute_venn3_areas(one, true, a);
    solve_venn3_circles(cx, cy, r, a);
    EXPECT_NEAR(cx[0] - r[0] - (cx[2] + r[2]), 0.1 * r[0], 1e-12);
    EXPECT_NEAR(fx(cx[2] - cx[1], r[1], r[2], 0), a[4], 1e-3);
    centred();

    // A and B apart, each overlapping a large C: the chain A - C - B; with
    // A and C overlapping by much, A and B would overlap and are pushed to
    // 0.00002 apart around the middle of their overlap.
    const double two[7] = {0.1, 0.1, 0, 1, 1, 1, 0};
    compute_venn3_areas(two, true, a);
    solve_venn3_circles(cx, cy, r, a);
    EXPECT_NEAR(std::fabs(cx[1] - cx[0]) - r[0] - r[1], 0.00002, 1e-12);
    centred();

    // All overlapping: each pair at the distance of its overlap.
    const double all[7] = {3, 3, 1, 3, 1, 1, 1};
    compute_venn3_areas(all, true, a);
    solve_venn3_circles(cx, cy, r, a);
    const int pairs[3][2] = {{0, 1}, {1, 2}, {2, 0}};
    for (int p = 0; p < 3; ++p) {
        const int i = pairs[p][0], j = pairs[p][1];
        const double d = std::hypot(cx[i] - cx[j], cy[i] - cy[j]);
        EXPECT_NEAR(fx(d, r[i], r[j], 0), a[3 + p], 1e-3) << p;
    }
    EXPECT_LT(cy[2], 0) << "C below the line through A and B";
    centred();
    // The regions of the placed circles sum to the circles' areas.
    const Regions regions(cx, cy, r);
    for (int c = 0; c < 3; ++c) {
        double sum = 0;
        for (int i = 0; i < 7; ++i)
            if (membership[i] >> c & 1)
                sum += regionsize(regions.r[i]);
        EXPECT_NEAR(sum, a[c], 1e-9);
    }
}

} // namespace venngeometry_test
