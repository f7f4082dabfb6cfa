// The drawing pass: order of the layers and decorations, the title, margin
// labels, repeatability and the thumbnail.
#include "graphtest.h"

#include <gtest/gtest.h>

namespace drawpass_test {

using namespace graphtest;

// The layer number decides what covers what, not the order of adding. The SVG objects prove the
// sequence directly, and the pixels prove that later layers really cover earlier ones.
TEST(GraphDrawPass, LayersAreDrawnInOrderWhateverTheListOrder)
{
    TestGraph g;
    g.bare();
    addrect(g.grc, 20, 20, 80, 80, 2, 0xFFFF0000u, false); // added first, drawn last
    addrect(g.grc, 40, 40, 100, 100, 1, 0xFF0000FFu, false);
    addrect(g.grc, 0, 0, 240, 220, 0, 0xFF00FF00u, false);
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 3u);
    EXPECT_NE(svg[0].find("rgb(0,255,0)"), std::string::npos);
    EXPECT_NE(svg[1].find("rgb(0,0,255)"), std::string::npos);
    EXPECT_NE(svg[2].find("rgb(255,0,0)"), std::string::npos);
    g.draw();
    // With this viewport one world unit is one pixel, so world (x, y) stands at pixel (60 + x, 290
    // - y); (70, 70) gives (130, 220), which lies inside all three rectangles.
    EXPECT_EQ(g.pixel(130, 220), QColor(255, 0, 0));  // world (70, 70): red over blue
    EXPECT_EQ(g.pixel(150, 200), QColor(0, 0, 255));  // world (90, 90): blue over green
    EXPECT_EQ(g.pixel(250, 100), QColor(0, 255, 0));
    EXPECT_EQ(g.pixel(30, 100), QColor(Qt::white)) << "the margin is not painted by layer objects";
}

// The decorations are written after the clipped layers in a fixed order: colour scale, axes,
// margin labels, title. Each piece is located by a fragment of its SVG text and the positions are
// compared.
TEST(GraphDrawPass, DocumentOrderAndTitle)
{
    TestGraph g;
    g.grc->title = "Title <1>";
    g.grc->colorscale = true;
    g.grc->colorscalemax = 1;
    addtoplabel(g.grc, 1, 2, 10, colors::Black, "top");
    addline(g.grc, 0, 0, 10, 10, 10, colors::Black, TStrokeDash::Solid, 1); // layer 10: drawn nowhere
    addtoplabel(g.grc, 2, 2, 0, colors::Black, "layer zero");               // margin labels need layer 10
    const std::string svg = g.svg();
    // A missing fragment gives npos, the largest size_t, which is less than nothing, so it fails
    // the chain of comparisons below. Only the title at the end of the chain needs its own check.
    const size_t clipEnd = svg.find("</g>");
    const size_t scale = svg.find(R"s(stroke-width="2.2")s");
    const size_t axes = svg.find(R"s(text-anchor="middle" fill="black" font-family="Arial">0</text>)s");
    const size_t top = svg.find(">top</text>");
    // The title is centred at x = 180, half of the 360 pixel width, and its angle brackets are
    // written as character references, since bare ones would be read as markup.
    const size_t title = svg.find(R"s(<text x="180" y="45" font-size="11" text-anchor="middle" fill="black" font-family="Arial">Title &#60;1&#62;</text>)s");
    ASSERT_NE(title, std::string::npos);
    EXPECT_LT(clipEnd, scale);
    EXPECT_LT(scale, axes);
    EXPECT_LT(axes, top);
    EXPECT_LT(top, title);
    EXPECT_TRUE(svg.ends_with("</text>\r\n</svg>\r\n"));
    EXPECT_EQ(svg.find("layer zero"), std::string::npos);
    const std::vector<std::string> drawn = g.svgObjects();
    ASSERT_EQ(drawn.size(), 1u) << "nothing on the layers; the top label after them";
    EXPECT_NE(drawn[0].find(">top</text>"), std::string::npos);
    // PDF strings need no escape for angle brackets, so the title appears as it is. The endstream
    // right behind it shows that the title is the last thing drawn here too.
    EXPECT_NE(g.pdf().find("(Title <1>)Tj ET \r\n\r\nendstream"), std::string::npos);

    g.grc->legend = true;
    EXPECT_EQ(g.svg().find("Title"), std::string::npos) << "the legend replaces the title";
}

// A pass must leave nothing in the graph that alters the next one. The documents are written
// between the two draws, so anything they left behind would show in the second bitmap as well.
TEST(GraphDrawPass, RepeatedPassesGiveTheSameBitmapAndDocuments)
{
    TestGraph g(500, 400, 0, 10, 0, 10);
    g.grc->title = "Again";
    g.grc->grid = true;
    for (int i = 0; i < 10; ++i) {
        addcircle(g.grc, i, i, 2, 0xFF0000FFu);
        addtext(g.grc, i, 10 - i, 3, colors::Black, QString::number(i), true);
    }
    addline(g.grc, 0, 10, 10, 0, 1, 0xFFFF0000u, TStrokeDash::DashDot, 2);
    g.draw();
    // A deep copy, independent of the bitmap that the second draw paints on.
    const QImage first = g.bitmap.copy();
    const std::string svg = g.svg(), pdf = g.pdf();
    g.draw();
    EXPECT_EQ(g.bitmap, first);
    EXPECT_EQ(g.svg(), svg);
    EXPECT_EQ(g.pdf(), pdf);
}

TEST(GraphDrawPass, FrameColourAndThumbnail)
{
    TestGraph g(800, 600, 0, 1, 0, 1);
    g.grc->blue = true;
    g.draw();
    // The blue background fills the plot area only: (400, 300) is inside it, (30, 300) lies in the
    // left margin, and x = 60 is the frame line itself.
    EXPECT_EQ(g.pixel(400, 300), QColor(0xAD, 0xD8, 0xE6));
    EXPECT_EQ(g.pixel(30, 300), QColor(Qt::white));
    EXPECT_EQ(g.pixel(60, 300), QColor(Qt::black));
    ASSERT_EQ(g.grc->thumbnail.size(), QSize(80, 80));
    // 800 x 600 fits as 80 x 60, centred: transparent bands above and below.
    EXPECT_EQ(g.grc->thumbnail.pixelColor(40, 2).alpha(), 0);
    EXPECT_EQ(g.grc->thumbnail.pixelColor(40, 40), QColor(0xAD, 0xD8, 0xE6));
    const std::string pdf = g.pdf();
    // The margins take 120 pixels of the width and 140 of the height, which leaves 680 x 460. The
    // fill is the same colour as on screen in fractions of 255: 173, 216 and 230 give 0.678, 0.847
    // and 0.902.
    EXPECT_TRUE(hasLine(pdf, "1 w 0.678 0.847 0.902 rg 0 0 0 RG 60 70 680 460 re B "));
}

TEST(GraphDrawPass, ObjectsOutsideThePlotAreaAreClipped)
{
    TestGraph g;
    g.bare();
    // The polygon's corners lie beyond the plot area of 240 x 220 units on all four sides, so only
    // clipping can keep the margins white.
    grobject &p = g.grc->grobjects.emplace_back();
    p.otyp = otype::Polygon;
    p.pointlistx = TpointList({-50, 300, 300, -50});
    p.pointlisty = TpointList({-50, -50, 300, 300});
    p.fillColor = 0xFFFF0000u;
    p.tag = 1;
    g.draw();
    // The plot area spans pixels 60 to 300 across and 70 to 290 down. The points probe one pixel
    // inside two opposite corners, then two pixels outside each of the four edges.
    EXPECT_EQ(g.pixel(61, 71), QColor(255, 0, 0));
    EXPECT_EQ(g.pixel(299, 289), QColor(255, 0, 0));
    EXPECT_EQ(g.pixel(58, 100), QColor(Qt::white));
    EXPECT_EQ(g.pixel(100, 68), QColor(Qt::white));
    EXPECT_EQ(g.pixel(302, 100), QColor(Qt::white));
    EXPECT_EQ(g.pixel(100, 292), QColor(Qt::white));
}

TEST(GraphDrawPass, UnusableViewportsOrBitmapsLeaveWhite)
{
    TestGraph g;
    adddot(g.grc, 10, 10, 2, colors::Black);
    g.grc->xscaleend = std::numeric_limits<double>::infinity();
    g.draw();
    // This is where the dot at world (10, 10) stands under the usual viewport, so white here means
    // that the pass drew no dot.
    EXPECT_EQ(g.pixel(70, 280), QColor(Qt::white));
    // The finite x range also replaces the infinite end set above, so the reversed y range is
    // tested by itself.
    g.setViewport(0, 240, 5, 1); // inverted
    g.draw();
    EXPECT_EQ(g.pixel(70, 280), QColor(Qt::white));
    g.grc->bitmap = nullptr; // a copy without a bitmap draws nothing
    grdraw(g.grc);
    g.grc->bitmap = &g.bitmap;
}

TEST(GraphDrawPass, EveryKindTogetherGivesValidDocuments)
{
    TestGraph g(640, 480, -1, 1, -1, 1);
    g.grc->grid = true;
    g.grc->colorscale = true;
    g.grc->colorscalemax = 1;
    g.grc->title = "All kinds";
    // The 16 symbols take the otype values 1 to 12 and then 24 to 27, spread from x = -0.9 to 0.6
    // so that they stand side by side.
    for (int k = 0; k < 16; ++k)
        addpointsymbol(g.grc, k < 12 ? otype(1 + k) : otype(24 + k - 12), -0.9 + 0.1 * k, 0.8, 2, 0xFF336699u);
    addline(g.grc, -1, -1, 1, 1, 1, colors::Black, TStrokeDash::Dot, -1);
    addhoribarline(g.grc, -0.5, 0.5, -0.8, 1, colors::Black, TStrokeDash::Solid);
    addvertbarline(g.grc, -0.5, 0.5, 0.8, 1, colors::Black, TStrokeDash::Solid);
    addbubble(g.grc, 0.5, -0.5, 0.1, colors::Black, 0xFFFFFF00u, false, 0);
    addrect(g.grc, -0.9, -0.9, -0.6, -0.3, 1, 0xFF00AA00u, true);
    addsector(g.grc, 10, 80, 0.5, 0, 0, 1, 0xFFFF8800u, TStrokeDash::Solid, false, true);
    addsector(g.grc, 0, 360, 0.2, -0.5, 0.3, 1, 0xFF8800FFu, TStrokeDash::Solid, false, false);
    addarc(g.grc, 0, 3, 0.7, 1, 0xFF0000FFu, TStrokeDash::Dash);
    addtext(g.grc, 0, 0, 3, colors::Black, "text", true);
    addtextrot(g.grc, 0.2, 0, 3, 1, colors::Black, "turned");
    addtextright(g.grc, 0.9, -0.2, 3, colors::Black, "right", true);
    addtextcenter(g.grc, 0.3, -0.9, 3, colors::Black, "centre", true);
    addtoplabel(g.grc, 1, 1, 10, colors::Black, "top");
    addrightlabel(g.grc, 1, 1, 10, colors::Black, "right");
    grobject &poly = g.grc->grobjects.emplace_back();
    poly.otyp = otype::Polyline;
    poly.pointlistx = TpointList({-1, -0.5, 0, 0.5});
    poly.pointlisty = TpointList({0, 0.5, 0, 0.5});
    poly.tag = 2;
    // The polygon starts as a copy of the finished polyline and changes only what differs. The
    // reference poly is not used after this call, because adding an object may move the existing
    // ones.
    grobject &gon = g.grc->grobjects.emplace_back(poly);
    gon.otyp = otype::Polygon;
    gon.transparent = true;
    gon.fillColor = 0xFF00FFFFu;
    // Only the validity of the documents is checked, with every object and decoration above
    // present at once; positions and colours are left to other tests.
    expectValidSvg(g.svg());
    expectValidPdf(g.pdf());
}

} // namespace drawpass_test
