// Lines, error bars and bubbles.
#include "graphtest.h"

#include <gtest/gtest.h>

namespace lines_test {

using namespace graphtest;

// A line with a missing coordinate is dropped when it is added, while error bars and bubbles are
// kept with theirs. Code that walks the objects can therefore meet missing values in these kinds,
// and the three calls after the first check leave three objects.
TEST(GraphLines, AddLineSkipsMissingValues)
{
    TestGraph g;
    addline(g.grc, 0, 0, missingcode, 1, 1, colors::Black, TStrokeDash::Solid, 1);
    EXPECT_TRUE(g.grc->grobjects.empty());
    addhoribarline(g.grc, missingcode, 1, 1, 1, colors::Black, TStrokeDash::Solid);
    addvertbarline(g.grc, 1, missingcode, 1, 1, colors::Black, TStrokeDash::Solid);
    addbubble(g.grc, missingcode, 1, 1, colors::Black, 0, false, 0);
    EXPECT_EQ(g.grc->grobjects.size(), 3u);
    EXPECT_EQ(g.grc->grobjects[2].tag, 1);
}

TEST(GraphLines, LinesAreClippedToTheViewport)
{
    // The default graph has one pixel per world unit: world (x, y) is pixel (60 + x, 290 - y), and
    // the PDF counts upwards, at (60 + x, 70 + y). So y 100 is 190 in the SVG and 170 in the PDF,
    // and the ends at x -10 and 300 are cut to the plot area's edges, 60 and 300.
    TestGraph g;
    addline(g.grc, -10, 100, 300, 100, 1, 0xFFFF0000u, TStrokeDash::Solid, 1);
    // It spans x -10 to -5 and never reaches the plot area, so both expected lists hold the first
    // line alone.
    addline(g.grc, -10, 10, -5, 200, 1, colors::Black, TStrokeDash::Solid, 1); // left of the viewport
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>({R"s(<line x1="60" y1="190" x2="300" y2="190" stroke-width="1" stroke="rgb(255,0,0)")s",
                                        "/>"}));
    EXPECT_EQ(g.pdfObjects(), std::vector<std::string>{"[] 0 d 1 w 1 0 0 RG 60 170 m 300 170 l S "});
}

TEST(GraphLines, WidthAndDash)
{
    TestGraph g;
    g.grc->penwidth = 2;
    // A width of -1 takes the graph's penwidth, here 2; the 0.3 of the next line overrides it.
    // That width is written as 0.300000011920929 because it has passed through single precision.
    addline(g.grc, 0, 10, 100, 10, 1, colors::Black, TStrokeDash::Dash, -1);
    addline(g.grc, 0, 20, 100, 20, 1, colors::Black, TStrokeDash::Solid, 0.3);
    EXPECT_EQ(g.svgObjects(),
              std::vector<std::string>({R"s(<line x1="60" y1="280" x2="160" y2="280" stroke-width="2" stroke="rgb(0,0,0)")s",
                                        R"s( stroke-dasharray="5,5")s", "/>",
                                        R"s(<line x1="60" y1="270" x2="160" y2="270" stroke-width="0.300000011920929" stroke="rgb(0,0,0)")s",
                                        "/>"}));
    // After each line the stroke is solid and 1 wide again, in PDF as on the
    // bitmap, so the next objects do not inherit a dash or width.
    EXPECT_EQ(g.pdfObjects(), std::vector<std::string>({"[5] 0 d 2 w 0 0 0 RG 60 80 m 160 80 l S [] 0 d 1 w ",
                                                        "[] 0 d 0.300000011920929 w 0 0 0 RG 60 90 m 160 90 l S 1 w "}));
}

TEST(GraphLines, LogAndColourOptions)
{
    // With y from -11 to 209 it is still one pixel per unit, but pixel y is now 290 - (y + 11):
    // -10 falls on 289 and 3 on 276.
    TestGraph g(360, 360, 0, 240, -11, 209);
    g.grc->logy = true;
    g.grc->colors = false;
    // Zero has no logarithm and is drawn at -10 instead of being dropped. The red comes out black
    // because colors is off.
    addline(g.grc, 10, 0, 10, 1000, 1, 0xFFFF0000u, TStrokeDash::Solid, 1); // y: -10 and 3
    EXPECT_EQ(g.svgObjects().front(),
              R"s(<line x1="70" y1="289" x2="70" y2="276" stroke-width="1" stroke="rgb(0,0,0)")s");
}

TEST(GraphLines, ErrorBars)
{
    TestGraph g;
    // The arguments are the two ends and then the position across: x 20 to 60 at y 100 here, y 20
    // to 60 at x 100 in the next call. The dash style leaves no trace in the expected SVG or PDF.
    addhoribarline(g.grc, 20, 60, 100, 1, 0xFF00FF00u, TStrokeDash::Dash);
    addvertbarline(g.grc, 20, 60, 100, 1, 0xFF00FF00u, TStrokeDash::Solid);
    addhoribarline(g.grc, -50, 60, 50, 1, 0xFF00FF00u, TStrokeDash::Solid); // crosses the edge: drawn whole
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 3u);
    // The two short strokes are the end caps, 3 pixels to either side of the bar whatever the
    // world scale: 187 to 193 around 190.
    EXPECT_EQ(svg[0], R"s(<path d="M 80 190 L 120 190 M 80 187 L 80 193 M 120 187 L 120 193" stroke="rgb(0,255,0)" fill="none" stroke-width="1"/>)s");
    EXPECT_EQ(svg[1], R"s(<path d="M 160 270 L 160 230 M 157 270 L 163 270 M 157 230 L 163 230" stroke="rgb(0,255,0)" fill="none" stroke-width="1"/>)s");
    // The end at x -50 is pixel 10, well left of the plot area's edge at 60; unlike a plain line,
    // the bar is not cut there.
    EXPECT_TRUE(svg[2].starts_with(R"s(<path d="M 10 240 L 120 240)s"));
    const std::vector<std::string> pdf = g.pdfObjects();
    EXPECT_EQ(pdf[0], "0 1 0 RG 1 w 80 170 m 120 170 l 80 173 m 80 167 l 120 173 m 120 167 l S ");
    EXPECT_EQ(pdf[1], "0 1 0 RG 1 w 160 90 m 160 130 l 157 90 m 163 90 l 157 130 m 163 130 l S ");
    g.draw();
    // Row 230 holds the cap at the bar's upper end, which reaches from 157 to 163: 161 is on it
    // and 166 is past it.
    EXPECT_TRUE(near(g.pixel(161, 230), QColor(0, 255, 0), 130));
    EXPECT_EQ(g.pixel(166, 230), QColor(Qt::white));
}

TEST(GraphLines, Bubbles)
{
    // The unequal scales show which axis sets the size: a radius of 5 becomes 10 pixels, so it is
    // measured in x units, and the bubble stays a circle.
    TestGraph g(360, 360, 0, 120, 0, 220); // 2 pixels per x unit
    addbubble(g.grc, 20, 140, 5, 0xFFFF0000u, 0xFF0000FFu, false, 0);
    addbubble(g.grc, 60, 140, 5, 0xFF000000u, 0, false, 0);
    // World x 200 is pixel 460, beyond the edge at 300, so the PDF has two objects.
    addbubble(g.grc, 200, 140, 5, 0xFF000000u, 0, false, 0); // centre out of view
    // Bubbles end without a line end: the next element follows on their line.
    EXPECT_NE(g.svg().find(R"s(<circle cx="100" cy="150" r="10" stroke="rgb(255,0,0)" fill="rgb(0,0,255)" stroke-width="1" fill-opacity="1"/>)s"
                           R"s(<circle cx="180" cy="150" r="10" stroke="rgb(0,0,0)" fill="none" stroke-width="1" fill-opacity="1"/>)s"),
              std::string::npos);
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 2u);
    // The circle is four Bezier curves starting at its leftmost point, 100 - 10 = 90. The path
    // ends in B, fill and stroke, for a bubble with a fill colour, and in S, stroke alone, for one
    // with fill 0.
    EXPECT_EQ(pdf[0], "q 1 0 0 RG 0 0 1 rg 90 210 m 90 215.51784 94.48216 220 100 220 c 105.51784 220 110 215.51784 "
                      "110 210 c 110 204.48216 105.51784 200 100 200 c 94.48216 200 90 204.48216 90 210 c B Q ");
    EXPECT_TRUE(pdf[1].ends_with(" c S Q "));

    // With filledpoly on, a bubble without a fill of its own is filled in its line colour at
    // opacity 0.25; one with its own fill keeps it opaque.
    g.grc->filledpoly = true;
    const std::vector<std::string> filled = g.pdfObjects();
    EXPECT_EQ(filled[0].find("/GS1 gs"), std::string::npos) << "an own opaque fill";
    EXPECT_TRUE(filled[1].starts_with("q 0 0 0 RG 0 0 0 rg /GS1 gs ")) << filled[1];
    EXPECT_NE(g.svg().find(R"s(fill="rgb(0,0,0)" stroke-width="1" fill-opacity="0.25"/>)s"), std::string::npos);

    g.draw();
    EXPECT_EQ(g.pixel(100, 150), QColor(0, 0, 255));
}

TEST(GraphLines, ColourMappedBubbles)
{
    TestGraph g(360, 360, 0, 120, 0, 220);
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    // For a colour-mapped bubble the size is in pixels, so 5 stays 5 although an x unit is 2
    // pixels wide. The value 1, the top of the scale, gives the red, and the fill colour passed in
    // is ignored.
    addbubble(g.grc, 20, 140, 5, colors::Black, 0xFF123456u, true, 1); // 5 pixels, filled red
    // The documents show the gradient colour the bitmap shows.
    EXPECT_NE(g.svg().find(R"s(<circle cx="100" cy="150" r="5" stroke="rgb(255,0,0)" fill="rgb(255,0,0)" stroke-width="1" fill-opacity="1"/>)s"), std::string::npos);
    // Turning colors off blackens the outline only; the mapped fill carries data and stays red.
    g.grc->colors = false;
    EXPECT_NE(g.svg().find(R"s(<circle cx="100" cy="150" r="5" stroke="rgb(0,0,0)" fill="rgb(255,0,0)" stroke-width="1" fill-opacity="1"/>)s"), std::string::npos);
}

// A bubble of radius 0 (the bubble plot's colour map at size 0) is the
// smallest circle the bitmap draws, one pixel: so in SVG and PDF, where a
// radius of 0 would draw nothing.
TEST(GraphLines, BubblesOfRadiusZeroAreSeenInTheDocuments)
{
    TestGraph g(360, 360, 0, 120, 0, 220);
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    addbubble(g.grc, 20, 140, 0, colors::Black, 0xFF123456u, true, 1);
    // The minimum of one pixel also holds for a bubble that is not colour-mapped, whose size is in
    // x units.
    addbubble(g.grc, 60, 140, 0, colors::Black, 0, false, 0);
    const std::string svg = g.svg();
    EXPECT_NE(svg.find(R"s(<circle cx="100" cy="150" r="1" )s"), std::string::npos) << svg;
    EXPECT_NE(svg.find(R"s(<circle cx="180" cy="150" r="1" )s"), std::string::npos) << svg;
    EXPECT_EQ(svg.find(R"s(r="0")s"), std::string::npos);
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 2u);
    EXPECT_NE(pdf[0].find(" 99 210 m "), std::string::npos) << "the path starts one pixel left of the centre: " << pdf[0];
    g.draw();
    bool drawn = false;
    // Any changed pixel in the 3 by 3 block around the centre (100, 150) will do, so the test does
    // not depend on how the circle is rasterised.
    for (int x = 99; x <= 101; ++x)
        for (int y = 149; y <= 151; ++y)
            drawn |= g.pixel(x, y) != QColor(Qt::white);
    EXPECT_TRUE(drawn) << "the bitmap draws it too";
}

} // namespace lines_test
