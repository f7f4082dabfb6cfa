// Polylines and polygons.
#include "graphtest.h"

#include <gtest/gtest.h>

namespace polys_test {

using namespace graphtest;

namespace {
// Takes the lists by value and moves them into the object, so a caller's own vectors stay intact;
// the splitting test reads xs again afterwards.
grobject &addpoints(grcontextP grc, otype kind, std::vector<double> xs, std::vector<double> ys, TAlphaColor colour)
{
    grobject &o = grc->grobjects.emplace_back();
    o.otyp = kind;
    o.pointlistx = TpointList(std::move(xs));
    o.pointlisty = TpointList(std::move(ys));
    o.tag = 1;
    o.Color = colour;
    return o;
}
} // namespace

// On this graph one data unit is one pixel and (0, 0) lies at pixel (60, 290), so (10, 20) becomes
// 70 270 in the SVG. PDF counts y upwards, which makes the same point 70 90, from 360 - 270.
TEST(GraphPolys, PolylineInTheDocuments)
{
    TestGraph g;
    addpoints(g.grc, otype::Polyline, {0, 10, 30}, {0, 20, 5}, 0xFF0000FFu);
    addpoints(g.grc, otype::Polyline, {1.0 / 3.0, 300}, {0, 0}, 0xFF0000FFu); // past the edge: not cut
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 2u);
    EXPECT_EQ(svg[0], R"s(<path d="M 60 290 L 70 270 90 285" stroke="rgb(0,0,255)" fill="none" stroke-width="1"/>)s");
    // Pixel points are held in single precision: 60.333... becomes the
    // nearest float.
    EXPECT_EQ(svg[1], R"s(<path d="M 60.3333320617676 290 L 360 290" stroke="rgb(0,0,255)" fill="none" stroke-width="1"/>)s");
    const std::vector<std::string> pdf = g.pdfObjects();
    EXPECT_EQ(std::vector<std::string>(pdf.begin(), pdf.begin() + 4),
              std::vector<std::string>({"0 0 1 RG 1 w 60 70 m ", "70 90 l ", "90 75 l ", "S "}));
}

// A piece holds at most 30001 points, or 30000 segments. 30002 points need a second piece for one
// segment; 60003 points have 60002 segments and need three.
TEST(GraphPolys, LongPolylinesAreSplitIntoPieces)
{
    for (const int n : {30001, 30002, 60003}) {
        TestGraph g;
        std::vector<double> xs(n), ys(n);
        for (int i = 0; i < n; ++i) {
            xs[i] = i * 240.0 / n;
            ys[i] = i % 2;
        }
        addpoints(g.grc, otype::Polyline, xs, ys, colors::Black);
        const std::vector<std::string> svg = g.svgObjects();
        const size_t pieces = n == 30001 ? 1 : (n == 30002 ? 2 : 3);
        ASSERT_EQ(svg.size(), pieces) << n;
        // Each further piece starts at the last point of the previous one.
        if (pieces > 1) {
            float x = static_cast<float>(60 + xs[30000]);
            DocText start(DocText::Svg);
            start << R"s(<path d="M )s" << double(x) << " " << 290 - ys[30000] << " L ";
            EXPECT_TRUE(svg[1].starts_with(start.str())) << svg[1].substr(0, 60);
        }
        const std::string pdf = g.pdf();
        EXPECT_EQ(countOf(pdf, "\r\nS \r\n"), static_cast<int>(pieces)) << n;
        // A piece opens with a move to the shared point, not a line, so the line operators of all
        // pieces still add up to n - 1.
        EXPECT_EQ(countOf(pdf, " l \r\n"), n - 1) << n;
    }
}

TEST(GraphPolys, DegeneratePolylines)
{
    TestGraph g;
    addpoints(g.grc, otype::Polyline, {}, {}, colors::Black);
    addpoints(g.grc, otype::Polyline, {5}, {5}, colors::Black);
    addpoints(g.grc, otype::Polyline, {1, 2, 3}, {1}, colors::Black); // unequal lengths: the shorter counts
    addpoints(g.grc, otype::Polygon, {}, {}, colors::Black);
    // The NaN point is left out and its neighbours are joined. 1e300 is limited to 10000000
    // pixels, negative for y because pixel rows count downwards. The four objects before this one
    // have too few usable points to reach the SVG.
    addpoints(g.grc, otype::Polyline, {0, 1e300, std::nan(""), 100}, {0, 1e300, 5, 100}, colors::Black);
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 1u);
    EXPECT_EQ(svg[0], R"s(<path d="M 60 290 L 10000000 -10000000 160 190" stroke="rgb(0,0,0)" fill="none" stroke-width="1"/>)s");
    expectValidPdf(g.pdf());
    g.draw();
}

TEST(GraphPolys, PolygonFills)
{
    TestGraph g;
    grobject &own = addpoints(g.grc, otype::Polygon, {0, 100, 50}, {0, 0, 100}, colors::Black);
    own.fillColor = 0xFFFF0000u;
    // The SVG path closes by repeating the first corner, the PDF path by its paint operator: b
    // closes, fills and strokes, while s closes and strokes only.
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>{R"s(<path d="M 60 290 L 160 290 110 190 60 290" stroke="rgb(0,0,0)" fill="rgb(255,0,0)" stroke-width="1" fill-opacity="1"/>)s"});
    EXPECT_EQ(g.pdfObjects(), std::vector<std::string>{"q 1 w 0 0 0 RG 1 0 0 rg 60 70 m 160 70 l 110 170 l b Q "});
    g.draw();
    EXPECT_EQ(g.pixel(110, 250), QColor(255, 0, 0));

    own.fillColor = 0;
    EXPECT_NE(g.svgObjects()[0].find(R"s(fill="none" stroke-width="1" fill-opacity="1"/>)s"), std::string::npos);
    EXPECT_TRUE(g.pdfObjects()[0].ends_with(" l s Q "));
    // Without a fill colour of its own the polygon now takes its line colour at a quarter opacity;
    // force_nofill overrules this.
    g.grc->filledpoly = true;
    EXPECT_NE(g.svgObjects()[0].find(R"s(fill="rgb(0,0,0)" stroke-width="1" fill-opacity="0.25"/>)s"), std::string::npos);
    EXPECT_EQ(g.pdfObjects()[0], "q 1 w 0 0 0 RG 0 0 0 rg /GS1 gs 60 70 m 160 70 l 110 170 l b Q ");
    own.force_nofill = true;
    EXPECT_TRUE(g.pdfObjects()[0].ends_with(" l s Q "));
    own.force_nofill = false;

    // filledpoly is still on, but the polygon's own fill colour goes before it and is opaque.
    own.fillColor = 0xFF00FF00u;
    own.nostroke = true;
    EXPECT_NE(g.svgObjects()[0].find(R"s(stroke="none" fill="rgb(0,255,0)")s"), std::string::npos);
    EXPECT_EQ(g.pdfObjects()[0], "q 1 w 0 0 0 RG 0 1 0 rg 60 70 m 160 70 l 110 170 l f Q ");

    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    own.nostroke = false;
    own.transparent = true;
    own.colormapped = true;
    // The mapped colour replaces the green fill: 0 is the low end of the scale and gives blue.
    // Alpha 64 over white leaves 255 - 64 = 191 in red and green.
    own.fillValue = 0;
    EXPECT_NE(g.svgObjects()[0].find(R"s(fill="rgb(0,0,255)" stroke-width="1" fill-opacity="0.25")s"), std::string::npos);
    g.draw();
    EXPECT_TRUE(near(g.pixel(110, 250), QColor(191, 191, 255), 3)) << "blue at alpha 64 over white";

    // Without colours the red outline turns black, while the blue fill becomes the grey (0 + 0 +
    // 255) / 3 = 85.
    g.grc->colors = false;
    own.Color = 0xFFFF0000u;
    EXPECT_NE(g.svgObjects()[0].find(R"s(stroke="rgb(0,0,0)" fill="rgb(85,85,85)")s"), std::string::npos);
}

TEST(GraphPolys, NeitherFilledNorStrokedPaintsNothing)
{
    TestGraph g;
    grobject &o = addpoints(g.grc, otype::Polygon, {0, 100, 50}, {0, 0, 100}, colors::Black);
    o.nostroke = true;
    // The operator n ends a PDF path without painting it. The pixels read below are a corner,
    // where an outline would show, and a point inside, where a fill would.
    EXPECT_TRUE(g.pdfObjects()[0].ends_with(" l n Q "));
    g.bare();
    g.draw();
    EXPECT_EQ(g.pixel(60, 290), QColor(Qt::white));
    EXPECT_EQ(g.pixel(110, 250), QColor(Qt::white));
}

} // namespace polys_test
