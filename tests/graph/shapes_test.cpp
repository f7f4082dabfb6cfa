// Rectangles, arcs and sectors, and the Bezier arcs of the PDF writer.
#include "graphtest.h"

#include <gtest/gtest.h>
#include <cmath>
#include <numbers>

namespace shapes_test {

using namespace graphtest;

// Draws one rectangle through the SVG, PDF and bitmap routes and expects the three to agree on its
// place, then repeats the SVG check with the two y values swapped.
TEST(GraphShapes, RectangleInTheDocuments)
{
    TestGraph g;
    // World x maps to pixel 60 + x and world y to 290 - y, so the top left corner (10, 60) lands
    // on (70, 230). PDF counts y upwards on a page 360 high: the lower edge y = 20 is pixel 270,
    // hence page y 90.
    addrect(g.grc, 10, 20, 50, 60, 1, 0xFF008000u, false);
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>{R"s(<rect width="40" height="40" x="70" y="230" fill="rgb(0,128,0)" stroke="black" stroke-width="1" fill-opacity="1"/>)s"});
    EXPECT_EQ(g.pdfObjects(), std::vector<std::string>{"q 0 0 0 RG 0 0.502 0 rg 1 w 70 90 40 40 re b Q "});
    g.draw();
    EXPECT_EQ(g.pixel(90, 250), QColor(0, 128, 0));

    // Given upside down, the same rectangle.
    g.grc->grobjects[0] = grobject();
    addrect(g.grc, 10, 60, 50, 20, 1, 0xFF008000u, false);
    // addrect appends, so the new rectangle sits behind the blanked one; erasing the first leaves
    // it as the sole object to compare.
    g.grc->grobjects.erase(g.grc->grobjects.begin());
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>{R"s(<rect width="40" height="40" x="70" y="230" fill="rgb(0,128,0)" stroke="black" stroke-width="1" fill-opacity="1"/>)s"});
}

TEST(GraphShapes, RectanglesAreCutAtTheViewport)
{
    TestGraph g;
    // The viewport here spans 0 to 240 in x and 0 to 220 in y. Cutting leaves x 0 to 30 and y 200
    // to 220, which gives width 30, height 20 and the corner at pixel (60, 70).
    addrect(g.grc, -20, 200, 30, 300, 1, 0xFFFF0000u, false); // beyond the left and top edges
    addrect(g.grc, 250, 10, 300, 50, 1, 0xFFFF0000u, false);  // wholly right of the viewport
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>{R"s(<rect width="30" height="20" x="60" y="70" fill="rgb(255,0,0)" stroke="black" stroke-width="1" fill-opacity="1"/>)s"});
}

TEST(GraphShapes, RectangleFillOptions)
{
    TestGraph g;
    addrect(g.grc, 10, 20, 50, 60, 1, 0xFFFF0000u, true);
    EXPECT_NE(g.svgObjects()[0].find(R"s(fill="rgb(255,0,0)" stroke="black" stroke-width="1" fill-opacity="0.5")s"),
              std::string::npos);
    // The PDF sets its half opacity through the graphics state /GS1, which the opaque rectangle's
    // operators do without.
    EXPECT_EQ(g.pdfObjects()[0], "q 0 0 0 RG 1 0 0 rg /GS1 gs 1 w 70 90 40 40 re b Q ");
    g.bare();
    g.draw();
    EXPECT_TRUE(near(g.pixel(90, 250), QColor(255, 127, 127), 2)) << "half translucent on the bitmap";

    g.grc->grobjects[0].transparent = false;
    // Colour 0 means no fill: the PDF then sets no fill colour and closes with s (stroke) instead
    // of b (fill and stroke). With filledpoly set, the same colour 0 is painted as black.
    g.grc->grobjects[0].Color = 0;
    EXPECT_NE(g.svgObjects()[0].find(R"s(fill="none")s"), std::string::npos);
    EXPECT_EQ(g.pdfObjects()[0], "q 0 0 0 RG 1 w 70 90 40 40 re s Q ");
    g.grc->filledpoly = true;
    EXPECT_EQ(g.pdfObjects()[0], "q 0 0 0 RG 0 0 0 rg 1 w 70 90 40 40 re b Q "); // filled black

    g.grc->filledpoly = false;
    g.grc->colors = false;
    g.grc->penwidth = 2;
    g.grc->grobjects[0].Color = 0xFF00FF00u;
    // Without colours the fill is the mean of the three channels: pure green gives (0 + 255 + 0) /
    // 3 = 85.
    EXPECT_EQ(g.svgObjects()[0],
              R"s(<rect width="40" height="40" x="70" y="230" fill="rgb(85,85,85)" stroke="black" stroke-width="2" fill-opacity="1"/>)s");
}

namespace {
// A square plot area, 220 pixels a side, for the viewport [-1, 1]^2: the
// origin at pixel (170, 180), 110 pixels per unit.
struct RoundGraph : TestGraph {
    RoundGraph() : TestGraph(340, 360, -1, 1, -1, 1) {}
};
} // namespace

TEST(GraphShapes, SectorInTheDocuments)
{
    RoundGraph g;
    addsector(g.grc, 0, 90, 1, 0, 0, 1, 0xFFFF0000u, TStrokeDash::Dash, false, false);
    // A sector yields three SVG strings, the middle one being just the large-arc flag, so the
    // tests below index [1] for the flag and [2] for the tail. The dash style leaves no trace in
    // the outline.
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>({R"s(<path d="M 170 180 L 280 180 A 110 110 0 )s", "0",
                                        R"s( 0 170 70 z" fill="rgb(255,0,0)" stroke="black" stroke-width="1"/>)s"}));
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    // The PDF path runs against the SVG one: from the centre to the 90 degree end at page y 360 -
    // 70 = 290, then clockwise back to the 0 degree end at (280, 180).
    EXPECT_TRUE(pdf[0].starts_with("1 w 1 0 0 rg 0 0 0 RG 170 180 m 170 290 l ")) << pdf[0];
    EXPECT_EQ(countOf(pdf[0], " c "), 11); // 90 degrees in segments of at most 8
    EXPECT_TRUE(pdf[0].ends_with(" 280 180 c b ")) << pdf[0];
    g.bare();
    g.draw();
    // 40 pixels right and 40 up from the centre lies about 57 pixels out, inside the radius of
    // 110; its mirror image on the left falls outside the quarter.
    EXPECT_EQ(g.pixel(210, 140), QColor(255, 0, 0));
    EXPECT_EQ(g.pixel(130, 140), QColor(Qt::white));
}

TEST(GraphShapes, SectorLargeArcFlagAndWholeTurn)
{
    RoundGraph g;
    addsector(g.grc, 0, 200, 1, 0, 0, 1, 0xFFFF0000u, TStrokeDash::Solid, false, false);
    // Sector angles are in degrees, and the flag turns to 1 once the sweep passes 180.
    EXPECT_EQ(g.svgObjects()[1], "1");
    g.grc->grobjects[0].a2 = 179;
    EXPECT_EQ(g.svgObjects()[1], "0");
    // A one-slice pie goes as two half turns, so it cannot vanish.
    g.grc->grobjects[0].a2 = 360;
    const std::vector<std::string> svg = g.svgObjects();
    // SVG omits an arc whose two ends coincide, so the path stops halfway at x = 170 - 110 = 60
    // before returning to its start.
    EXPECT_EQ(svg[2], R"s( 0 60 180 A 110 110 0 0 0 280 180 z" fill="rgb(255,0,0)" stroke="black" stroke-width="1"/>)s");
    EXPECT_EQ(countOf(g.pdfObjects()[0], " c "), 45);
    expectValidSvg(g.svg());
    g.bare();
    g.draw();
    EXPECT_EQ(g.pixel(130, 220), QColor(255, 0, 0));
    EXPECT_EQ(g.pixel(210, 140), QColor(255, 0, 0));
}

TEST(GraphShapes, AddSectorRadiusAndLabel)
{
    TestGraph g(340, 360, -5, 5, -5, 5);
    addsector(g.grc, 0, 90, 16, 1, 2, 1, 0xFF0000FFu, TStrokeDash::Solid, true, true);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    const grobject &s = g.grc->grobjects[0];
    // The size passed in is a value, not a radius: the radius is its square root, so 16 gives 4,
    // while the text keeps the value itself.
    EXPECT_EQ(s.r, 4);
    EXPECT_EQ(std::make_tuple(s.x1, s.y1, s.x2, s.y2), std::make_tuple(-4.0, -4.0, 4.0, 4.0));
    // The offset is stored apart from the bounding box, which stays centred on the origin.
    EXPECT_EQ(std::make_pair(s.x1r, s.y1r), std::make_pair(1.0, 2.0));
    EXPECT_EQ(s.text, "16");
    const grobject &label = g.grc->grobjects[1];
    EXPECT_EQ(label.otyp, otype::TxtCenter);
    EXPECT_EQ(label.tag, 2);
    EXPECT_TRUE(label.visible);
    EXPECT_EQ(label.text, "16");
    // 3.2 from the origin along 45 degrees; the offset is not added.
    EXPECT_NEAR(label.x1, 3.2 * std::cos(std::numbers::pi / 4), 1e-12);
    EXPECT_NEAR(label.y1, 3.2 * std::sin(std::numbers::pi / 4), 1e-12);

    // The sector itself is drawn shifted by its offset: centre at (1, 2).
    const std::vector<std::string> svg = g.svgObjects();
    // At 22 pixels per unit the centre is (170 + 22, 180 - 44) = (192, 136) and the radius 4 * 22
    // = 88.
    EXPECT_TRUE(svg[0].starts_with(R"s(<path d="M 192 136 L 280 136 A 88 88 0 )s")) << svg[0];

    addsector(g.grc, 0, 90, 0, 0, 0, 1, 0xFF0000FFu, TStrokeDash::Solid, false, true);
    EXPECT_EQ(g.grc->grobjects.size(), 3u) << "no label for a sector of radius 0";
    addsector(g.grc, 0, 90, 2.9, 0, 0, 1, 0xFF0000FFu, TStrokeDash::Solid, false, false);
    // The text is cut to a whole number, not rounded: 2.9 reads "2".
    EXPECT_EQ(g.grc->grobjects.back().text, "2");
}

TEST(GraphShapes, SectorsWithoutColours)
{
    RoundGraph g;
    g.grc->colors = false;
    addsector(g.grc, 0, 90, 1, 0, 0, 1, 0xFFFF0000u, TStrokeDash::Solid, false, false);
    addarc(g.grc, 0, 1, 0.5, 1, 0xFF0000FFu, TStrokeDash::Solid);
    const std::vector<std::string> svg = g.svgObjects();
    // A sector turns a fixed light gray, unlike the rectangle, where the same red would average to
    // 85.
    EXPECT_NE(svg[2].find(R"s(fill="rgb(211,211,211)")s"), std::string::npos);
    EXPECT_NE(svg[3].find(R"s(stroke="rgb(0,0,255)")s"), std::string::npos) << "arcs keep their colour";
}

TEST(GraphShapes, ArcInTheDocuments)
{
    RoundGraph g;
    // Arc angles are in radians, unlike those of sectors, and the radius is used as given, without
    // a square root.
    addarc(g.grc, 0, std::numbers::pi / 2, 1, 1, 0xFF0000FFu, TStrokeDash::Solid);
    const grobject &a = g.grc->grobjects[0];
    EXPECT_EQ(a.x1, 1);
    EXPECT_NEAR(a.y2, 1, 1e-15);
    const std::vector<std::string> svg = g.svgObjects();
    EXPECT_EQ(svg, std::vector<std::string>{R"s(<path d="M 280 180 A 110 110 0 0 0 170 70" fill="none" stroke="rgb(0,0,255)" stroke-width="1"/>)s"});
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_TRUE(pdf[0].starts_with("1 w 0 0 1 RG 170 290 m ")) << pdf[0];
    EXPECT_EQ(countOf(pdf[0], " c "), 11);
    EXPECT_TRUE(pdf[0].ends_with(" 280 180 c S "));

    g.grc->grobjects[0].a2 = 2 * std::numbers::pi;
    // The segment count follows from steps of 8 degrees: 360 / 8 = 45 for the whole turn.
    EXPECT_EQ(countOf(g.pdfObjects()[0], " c "), 45);
    EXPECT_NE(g.svgObjects()[0].find(" A 110 110 0 0 0 60 180 A 110 110 0 0 0 280 180"), std::string::npos);
    g.grc->grobjects[0].a2 = 5 * std::numbers::pi / 180; // under 8 degrees: still one segment
    EXPECT_EQ(countOf(g.pdfObjects()[0], " c "), 1);
    g.grc->grobjects[0].a2 = 1.2 * std::numbers::pi;
    EXPECT_NE(g.svgObjects()[0].find(" A 110 110 0 1 0 "), std::string::npos) << "large-arc flag from the sweep";

    // Both ends beyond one side: nothing.
    addarc(g.grc, 0, 0.1, 5, 1, colors::Black, TStrokeDash::Solid);
    // The ends lie at x = 5 and about 4.98, both right of the viewport's edge at 1, so the count
    // still comes from the first arc alone.
    EXPECT_EQ(g.svgObjects().size(), 1u);
    expectValidPdf(g.pdf());
}

TEST(GraphShapes, BezierSegmentOfAQuarterCircle)
{
    // The tangent length sin(a) (sqrt(4 + 3 tan^2(a/2)) - 1) / 3 (Maisonobe)
    // is (sqrt 7 - 1) / 3 for a quarter of a unit circle; the angles run
    // clockwise with y upwards, so the arc goes from (1, 0) down to (0, -1).
    double p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y;
    // The first four arguments are the corner, width and height of the circle's bounding box; the
    // four control points come back through the references.
    pdfarcbezier(-1, -1, 2, 2, 0, 90, p0x, p0y, p1x, p1y, p2x, p2y, p3x, p3y);
    const double k = (std::sqrt(7.0) - 1) / 3;
    EXPECT_NEAR(p0x, 1, 1e-15);
    EXPECT_NEAR(p0y, 0, 1e-15);
    EXPECT_NEAR(p1x, 1, 1e-15);
    // The inner points lie on the tangents at the ends, k = 0.5486 away. pdfellipse uses the
    // slightly different factor 0.551784, so the two cannot share expected values.
    EXPECT_NEAR(p1y, -k, 1e-12);
    EXPECT_NEAR(p2x, k, 1e-12);
    EXPECT_NEAR(p2y, -1, 1e-15);
    EXPECT_NEAR(p3x, 0, 1e-15);
    EXPECT_NEAR(p3y, -1, 1e-15);
}

} // namespace shapes_test
