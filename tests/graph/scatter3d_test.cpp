// The scene of a 3D scatter: its box, the markers of the sixteen symbols,
// sticks, the frame with ticks and titles, and the size and style switches.
#include "documenttest.h"
#include "graph/scatter3d.h"

#include <cmath>
#include <gtest/gtest.h>
#include <functional>
#include <map>

namespace scatter3d_test {

using namespace scene3d;
using namespace scatter3d;

namespace {

// Two points (0, 0, 0) and (10, 4, 10): centres 5, 2, 5; the ranges widened
// by 10 % to [-0.5, 10.5], [-0.2, 4.2] and [-0.5, 10.5]; scale 5.5.
Tbox3d twopointbox() { return scatterbox({0, 0, 10}, {0, 0, 4}, {0, 0, 10}); }

void expectnear(Vec3 v, Vec3 want, const char *what)
{
    EXPECT_NEAR(v.x, want.x, 1e-12) << what;
    EXPECT_NEAR(v.y, want.y, 1e-12) << what;
    EXPECT_NEAR(v.z, want.z, 1e-12) << what;
}

std::vector<const Object *> find(const Scene &s, Shape shape, int tag)
{
    std::vector<const Object *> found;
    for (const auto &o : s.objects())
        if (o->shape == shape && o->tag == tag)
            found.push_back(o.get());
    return found;
}

} // namespace

TEST(Scatter3d, BoxWidensTheRangesAndScalesByTheLargest)
{
    const Tbox3d b = twopointbox();
    EXPECT_DOUBLE_EQ(b.cx, 5);
    EXPECT_DOUBLE_EQ(b.cy, 2);
    EXPECT_DOUBLE_EQ(b.cz, 5);
    EXPECT_DOUBLE_EQ(b.minx2, -0.5);
    EXPECT_DOUBLE_EQ(b.maxy2, 4.2);
    EXPECT_DOUBLE_EQ(b.minz2, -0.5);
    EXPECT_DOUBLE_EQ(b.boundsphere_radius, 5.5);
    EXPECT_DOUBLE_EQ(b.floor(), 1);
    // Data z is up (negative Y), data y is depth.
    expectnear(b.toscene(10, 4, 10), {5 / 5.5, -5 / 5.5, 2 / 5.5}, "point 2");

    // Points at one place: a box of no extent at scale 1, nothing infinite.
    const Tbox3d one = scatterbox({0, 3, 3}, {0, 1, 1}, {0, 2, 2});
    EXPECT_EQ(one.boundsphere_radius, 1);
    expectnear(one.toscene(3, 1, 2), {0, 0, 0}, "the one place");
    Scene s;
    addframe(s, one, "A", "B", "C");
    EXPECT_EQ(find(s, Shape::Text, 0).size(), 3u) << "titles only, no ticks";
}

TEST(Scatter3d, MarkersFollowTheSymbols)
{
    struct Case {
        const char *symbol;
        Shape shape;
        std::vector<Rotation> turns;
    };
    const Case cases[] = {
        {"Dot", Shape::Sphere, {{}}},
        {"O", Shape::Sphere, {{}}},
        {"Square", Shape::Cube, {{}}},
        {"Fill square", Shape::Cube, {{}}},
        {"Diamond", Shape::Cube, {{45, 0, 0}}},
        {"Fill diamond", Shape::Cube, {{45, 0, 0}}},
        {"Triangle", Shape::Cone, {{}}},
        {"Fill triang", Shape::Cone, {{}}},
        {"Inv. triang", Shape::Cone, {{180, 0, 0}}},
        {"Fill inv. tri", Shape::Cone, {{180, 0, 0}}},
        {"Bar", Shape::Cylinder, {{}}},
        {"Dash", Shape::Cylinder, {{90, 0, 0}}},
        {"Plus", Shape::Cylinder, {{}, {0, 0, 90}}},
        {"X", Shape::Cylinder, {{0, 0, -45}, {0, 0, 45}}},
        {"Star", Shape::Cylinder, {{}, {0, 0, 90}, {0, 0, -45}, {0, 0, 45}}},
    };
    const Material red = pointmaterial(0xFFFF0000);
    for (const Case &c : cases) {
        Scene s;
        ASSERT_EQ(addmarker(s, {1, 2, 3}, c.symbol, red, 7), int(c.turns.size())) << c.symbol;
        for (std::size_t k = 0; k < c.turns.size(); ++k) {
            const Object &o = *s.objects()[k];
            EXPECT_EQ(o.shape, c.shape) << c.symbol;
            EXPECT_EQ(o.tag, 7) << c.symbol;
            EXPECT_EQ(o.rotation.x, c.turns[k].x) << c.symbol;
            EXPECT_EQ(o.rotation.z, c.turns[k].z) << c.symbol;
            expectnear(o.position, {1, 2, 3}, c.symbol);
        }
    }
    Scene s;
    EXPECT_EQ(addmarker(s, {}, "Oval", red, 7), 1);
    EXPECT_EQ(s.objects()[0]->tag, 1000007);
    EXPECT_EQ(addmarker(s, {}, "Image 3", red, 8), 0) << "not a point symbol";
    EXPECT_EQ(s.count(), 1u);
    // The point's colour lit, half of it in the shade.
    EXPECT_EQ(red.diffuse, 0xFFFF0000u);
    EXPECT_EQ(red.ambient & 0xFFFFFFu, 0x7F0000u);
}

TEST(Scatter3d, StickStandsOnTheFloor)
{
    const Tbox3d b = twopointbox();
    Scene s;
    const Object &o = addstick(s, b, 10, 4, 10, pointmaterial(0xFF0000FF), 2);
    EXPECT_EQ(o.tag, -2);
    EXPECT_FALSE(o.visible);
    EXPECT_EQ(o.shape, Shape::Cylinder);
    // 10.5 / 5.5 high, its middle halfway between the floor (1) and the
    // point (-5 / 5.5).
    EXPECT_NEAR(o.size.y, 10.5 / 5.5, 1e-12);
    expectnear(o.position, {5 / 5.5, (1 - 5 / 5.5) / 2, 2 / 5.5}, "stick");
    EXPECT_NEAR(o.size.x, 0.008, 1e-15);
}

TEST(Scatter3d, FrameTicksAndTitles)
{
    const Tbox3d b = twopointbox();
    Scene s;
    addframe(s, b, "A", "B", "C");
    // x: 12 ticks wanted, step 1, ticks 0 to 10 inside (-0.5, 10.5).
    // y: 4 wanted, step 1.5: 0, 1.5 and 3 inside (-0.2, 4.2).
    // z: step 1, from -0.5 + 1 up: 1 to 10.
    const auto texts = find(s, Shape::Text, 0);
    ASSERT_EQ(texts.size(), 11u + 3 + 10 + 3);
    EXPECT_EQ(find(s, Shape::Cylinder, 0).size(), 8u + 11 + 3 + 10) << "edges and tick marks";
    std::map<QString, const Object *> bytext;
    for (const Object *t : texts)
        bytext.emplace(t->text, t);
    for (const char *label : {"0", "10", "1.5", "3", "A", "B", "C"})
        EXPECT_TRUE(bytext.count(label)) << label;
    EXPECT_FALSE(bytext.count("4.5")) << "beyond the widened range";

    // Front edge f = -0.4, right edge e = 1, back edge b = 0.4, floor 1.
    const Object *x3 = nullptr, *y15 = nullptr, *z10 = nullptr;
    for (const Object *t : texts) {
        if (t->text == "3" && std::fabs(t->position.z + 0.92) < 1e-12)
            x3 = t;
        if (t->text == "1.5")
            y15 = t;
        if (t->text == "10" && std::fabs(t->position.z - 0.4) < 1e-12)
            z10 = t;
    }
    ASSERT_TRUE(x3 && y15 && z10);
    expectnear(x3->position, {-2 / 5.5, 1, -0.92}, "x tick 3");
    EXPECT_EQ(x3->rotation.y, 90);
    EXPECT_EQ(x3->rotation.z, 90);
    EXPECT_EQ(x3->align, TextAlign::Leading);
    expectnear(y15->position, {1.52, 1, -0.5 / 5.5}, "y tick 1.5");
    EXPECT_EQ(y15->rotation.x, -90);
    expectnear(z10->position, {1.52, -5 / 5.5, 0.4}, "z tick 10");
    expectnear(bytext["A"]->position, {0, 1, -0.8}, "x title");
    EXPECT_EQ(bytext["A"]->align, TextAlign::Center);
    expectnear(bytext["C"]->position, {1.36, 0, 0.4}, "z title");
    // Texts 0.33 def_size high per 10 units, so the default view shows
    // the near letters 11 pixels high.
    EXPECT_NEAR(x3->size.x, 1.32, 1e-12);
    EXPECT_NEAR(x3->size.y, 0.132, 1e-12);

    // The floor's front edge runs along X, the posts stand at the corners.
    int posts = 0, alongx = 0;
    for (const Object *c : find(s, Shape::Cylinder, 0)) {
        if (std::fabs(c->size.y - 2) < 1e-12 && c->rotation.z == 90)
            ++alongx;
        if (std::fabs(c->size.y - 2) < 1e-12 && c->rotation.x == 0 && c->rotation.z == 0) {
            ++posts;
            EXPECT_NEAR(std::fabs(c->position.x), 1, 1e-12);
            EXPECT_NEAR(std::fabs(c->position.z), 0.4, 1e-12);
        }
    }
    EXPECT_EQ(alongx, 2);
    EXPECT_EQ(posts, 4);
}

TEST(Scatter3d, TickCountsFollowTheAxisLength)
{
    EXPECT_EQ(tickmarks(11, 5.5), 12);
    EXPECT_EQ(tickmarks(4.4, 5.5), 4);
    EXPECT_EQ(tickmarks(0.5, 5.5), 1);
    EXPECT_EQ(tickmarks(0, 5.5), 1);
    // One tick wanted is too few for a layout: an axis that short still
    // gets the two ticks in its range of the layout for three, every 0.25
    // from -0.25 (by hand: the raw step 0.5 / 2 is nice).
    const auto inside = [](double t, double) { return -1 < t && t < 1; };
    EXPECT_EQ(axisticks(-0.2, 0.3, 5.5, inside).values, (std::vector<double>{-0.25, 0, 0.25}));
}

// Axes far from zero (1e9 + 3), far below 1 (x 1e-5 ending just above 0) or
// with steps below their units (northings every 2.5 m): each tick's text
// reads as the value where it stands, and no two read alike.
TEST(Scatter3d, TickTextsShowTheirValues)
{
    const Tbox3d boxes[] = {scatterbox({0, 1e9, 1e9 + 3}, {0, 1e6, 1e6 + 3}, {0, 0, 3}),
                            scatterbox({0, -2.64e-5, 1e-7}, {0, -2.1e-5, 2e-7}, {0, -2.5e-5, 1e-7}),
                            scatterbox({0, 6499989, 6500001}, {0, 2000, 2012}, {0, 1e6 - 5, 1e6 + 5})};
    for (const Tbox3d &box : boxes) {
        Scene s;
        addframe(s, box, "A", "B", "C");
        const double r = box.boundsphere_radius;
        // Where each axis's tick texts stand, back in data units.
        const std::map<int, std::function<double(const Object &)>> axes = {
            {4, [&](const Object &o) { return o.position.x * r + box.cx; }},
            {5, [&](const Object &o) { return o.position.z * r + box.cy; }},
            {6, [&](const Object &o) { return box.cz - o.position.y * r; }}};
        for (const auto &[group, at] : axes) {
            std::vector<std::string> labels;
            std::vector<double> values;
            for (const Object *t : find(s, Shape::Text, 0))
                if (t->labelgroup == group) {
                    labels.push_back(t->text.toStdString());
                    values.push_back(at(*t));
                }
            EXPECT_GE(labels.size(), 2u) << group;
            testsupport::expectLabelsShowTicks(labels, values, "axis " + std::to_string(group));
        }
    }
}

TEST(Scatter3d, SizesAndStyles)
{
    Scene s;
    const Material m = pointmaterial(0xFF00FF00);
    addmarker(s, {}, "Dot", m, 1);
    addmarker(s, {}, "Oval", m, 2);
    addmarker(s, {}, "Plus", m, 3);
    addmarker(s, {}, "Square", m, 4);
    const Tbox3d b = twopointbox();
    for (int i = 1; i <= 4; ++i)
        addstick(s, b, 5, 2, 5, m, i);
    s.addStick({0, 0, 0}, {1, 0, 0}, 0.008, m, linetag).visible = false;
    addframe(s, b, "A", "B", "C");
    const std::size_t before = s.count();

    auto size = [](int i) { return 0.01 * i; };
    setspheresize(s, size);
    expectnear(find(s, Shape::Sphere, 1)[0]->size, {0.01, 0.01, 0.01}, "sphere");
    expectnear(find(s, Shape::Sphere, 1000002)[0]->size, {0.014, 0.024, 0.014}, "oval");
    for (const Object *c : find(s, Shape::Cylinder, 3))
        expectnear(c->size, {0.015, 0.033, 0.015}, "marker cylinder");
    expectnear(find(s, Shape::Cube, 4)[0]->size, {0.04, 0.04, 0.04}, "cube");
    EXPECT_NEAR(find(s, Shape::Cylinder, linetag)[0]->size.x, 0.008, 1e-15) << "lines keep their width";

    setsticksize(s, size, true);
    EXPECT_NEAR(find(s, Shape::Cylinder, -3)[0]->size.x, 0.03, 1e-15);
    EXPECT_NEAR(find(s, Shape::Cylinder, -3)[0]->size.z, 0.03, 1e-15);
    setsticksize(s, size, false);
    EXPECT_NEAR(find(s, Shape::Cylinder, -3)[0]->size.x, 0.008, 1e-15);

    auto visible = [&s](int tag) {
        int n = 0;
        for (const auto &o : s.objects())
            n += o->tag == tag && o->visible;
        return n;
    };
    setpointstyle(s, Tpointstyle::Bars);
    EXPECT_EQ(visible(1) + visible(1000002) + visible(3) + visible(4), 0);
    EXPECT_EQ(visible(-1) + visible(-4), 2);
    setpointstyle(s, Tpointstyle::BubblesSticks);
    EXPECT_EQ(visible(1) + visible(1000002) + visible(3) + visible(4), 1 + 1 + 2 + 1);
    EXPECT_EQ(visible(-2), 1);
    setpointstyle(s, Tpointstyle::Bubbles);
    EXPECT_EQ(visible(-2), 0);
    EXPECT_EQ(visible(linetag), 0);
    showlines(s, true);
    EXPECT_EQ(visible(linetag), 1);
    EXPECT_EQ(s.count(), before);
    for (const Object *t : find(s, Shape::Text, 0))
        EXPECT_TRUE(t->visible);
}

} // namespace scatter3d_test
