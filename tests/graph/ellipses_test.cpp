// Ellipses, confidence ellipses and coloured circles.
#include "graphtest.h"

#include <gtest/gtest.h>
#include <cmath>

namespace ellipses_test {

using namespace graphtest;

namespace {
constexpr TAlphaColor red = 0xFFFF0000u;

// The number after the first occurrence of key in text.
double numberAfter(const std::string &text, const std::string &key)
{
    const size_t at = text.find(key);
    return at == std::string::npos ? -1 : std::stod(text.substr(at + key.size()));
}

std::string svgText(const std::vector<std::string> &lines)
{
    std::string all;
    for (const std::string &l : lines)
        all += l + "\n";
    return all;
}
} // namespace

TEST(GraphEllipses, ConfidenceEllipseFollowsTheLevel)
{
    TestGraph g;
    g.bare();
    addellipse(g.grc, 100, 100, 1, 0.25, 0, 1, red, TStrokeDash::Solid, 3, false, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    const grobject &o = g.grc->grobjects[0];
    EXPECT_EQ(o.a1, 3);
    EXPECT_EQ(o.x1r, 1);
    EXPECT_EQ(o.y1r, 0.25);
    // R: sqrt(2 * 2 * qf(0.95, 2, 1)) = 28.248893783651 (F = 199.5, k = 798).
    std::string svg = g.svg();
    EXPECT_NEAR(numberAfter(svg, "rx=\""), 28.248893783651, 1e-9);
    EXPECT_NEAR(numberAfter(svg, "ry=\""), 28.248893783651 / 2, 1e-9);
    // R: sqrt(2 * 2 * qf(0.5, 2, 1)) = 2.44948974278318 (sqrt 6).
    g.grc->ellipselevel = 50;
    EXPECT_NEAR(numberAfter(g.svg(), "rx=\""), 2.44948974278318, 1e-9);
    // Autoscaling reaches the ellipse's extent at the level.
    grautoscale(g.grc, false, false);
    EXPECT_NEAR(g.grc->xscaleend - g.grc->xscalestart, 2 * 2.44948974278318, 1e-9);
}

TEST(GraphEllipses, DocumentsOfARotatedEllipse)
{
    TestGraph g;
    g.bare();
    addellipse(g.grc, 100, 50, 30, 10, 3.5, 1, red, TStrokeDash::Dash, 0, true, false);
    g.grc->filledpoly = true;
    // 3.5 radians is 200.535 degrees, written as -159.46... (R: 3.5 * 180 / pi - 360).
    EXPECT_EQ(svgText(g.svgObjects()),
              "<ellipse cx=\"0\" cy=\"0\" rx=\"30\" ry=\"10\" transform=\"translate(60,290),scale(1,-1),"
              "translate(100,50),rotate(-159.464771704212,0,0)\" stroke-width=\"1\" stroke=\"rgb(255,0,0)\" \n"
              "fill-opacity=\"0.25\" \n"
              "fill=\"rgb(255,0,0)\"\n"
              " stroke-dasharray=\"5,5\"\n"
              "/>\n");
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_TRUE(pdf[0].starts_with("q 1 0 0 RG 1 0 0 rg /GS1 gs ")) << pdf[0];
    EXPECT_TRUE(pdf[0].ends_with(" c B Q ")) << pdf[0];
    expectValidSvg(g.svg());
    expectValidPdf(g.pdf());
}

TEST(GraphEllipses, FillOnlyWhenPolygonsAreFilled)
{
    TestGraph g;
    g.bare();
    addellipse(g.grc, 100, 100, 30, 10, 0, 1, red, TStrokeDash::Solid, 0, false, false);
    addellipse(g.grc, 100, 100, 30, 10, 0, 1, red, TStrokeDash::Solid, 0, false, true); // never filled
    std::string svg = svgText(g.svgObjects());
    EXPECT_EQ(countOf(svg, "fill=\"none\""), 2);
    for (const std::string &line : g.pdfObjects())
        EXPECT_TRUE(line.ends_with(" c S Q ")) << line;
    g.grc->filledpoly = true;
    svg = svgText(g.svgObjects());
    EXPECT_EQ(countOf(svg, "fill=\"rgb(255,0,0)\""), 1);
    EXPECT_EQ(countOf(svg, "fill=\"none\""), 1);
}

TEST(GraphEllipses, PixelsOfTurnedEllipse)
{
    // Semi-axes 60 and 15 about world (120, 110), pixel (180, 180); turned a
    // quarter the long axis stands upright.
    for (const double angle : {0.0, 1.5707963267948966}) {
        TestGraph g;
        g.bare();
        g.grc->filledpoly = true;
        addellipse(g.grc, 120, 110, 60, 15, angle, 1, red, TStrokeDash::Solid, 0, false, false);
        g.draw();
        const bool upright = angle != 0;
        EXPECT_TRUE(near(g.pixel(180, 180), Qt::red));
        EXPECT_EQ(near(g.pixel(225, 180), Qt::red), !upright) << angle;
        EXPECT_EQ(near(g.pixel(180, 225), Qt::red), upright) << angle;
        EXPECT_TRUE(near(g.pixel(250, 250), Qt::white));
    }
}

// On a log y axis an ellipse reaching below zero neither drags the scale down
// to the log of zero nor vanishes: its outline is drawn in log units.
TEST(GraphEllipses, LogAxisKeepsThePointsScaleAndDrawsTheOutline)
{
    TestGraph g;
    g.bare();
    g.grc->logy = true;
    g.grc->filledpoly = true;
    adddot(g.grc, 1, 100, 1, colors::Black);
    adddot(g.grc, 3, 900, 1, colors::Black);
    addellipse(g.grc, 2, 500, 0.5, 600, 0, 1, red, TStrokeDash::Solid, 0, false, false);
    grautoscale(g.grc, false, false);
    EXPECT_NEAR(g.grc->yscalestart, 2, 1e-12); // log10(100)
    EXPECT_NEAR(g.grc->yscaleend, std::log10(900), 1e-12);
    g.draw();
    // The centre, log10(500) up the axis, and the lower end, run off to the
    // bottom, lie inside; beside the ellipse (x 2.6) is white.
    double x = 2, y = std::log10(500), below = 2.05, beside = 2.6, y2 = y;
    topixel(*g.grc, x, y);
    EXPECT_TRUE(near(g.pixel(int(x), int(y)), Qt::red));
    double bx = 2;
    topixel(*g.grc, bx, below);
    EXPECT_TRUE(near(g.pixel(int(bx), int(below)), Qt::red));
    topixel(*g.grc, beside, y2);
    EXPECT_TRUE(near(g.pixel(int(beside), int(y2)), Qt::white));
}

TEST(GraphEllipses, OutOfViewBoxIsSkipped)
{
    TestGraph g;
    g.bare();
    addellipse(g.grc, -50, 100, 20, 20, 0.7, 1, red, TStrokeDash::Solid, 0, false, false);
    addellipse(g.grc, 100, 300, 20, 20, 0, 1, red, TStrokeDash::Solid, 0, false, false);
    addcolcircle(g.grc, 500, 100, 10, 1, 1, false);
    EXPECT_TRUE(g.svgObjects().empty());
}

TEST(GraphEllipses, ColouredCircles)
{
    TestGraph g;
    g.bare();
    g.grc->colorscalemin = 0;
    g.grc->colorscalemax = 1;
    g.grc->filledpoly = true;
    addcolcircle(g.grc, 120, 110, 20, 1, 2, true);
    const grobject &o = g.grc->grobjects[0];
    EXPECT_EQ(o.x2, 120);
    EXPECT_EQ(o.y2, 110);
    EXPECT_EQ(o.Color, 0u);
    // The top of the cold-hot gradient is red.
    const std::string svg = svgText(g.svgObjects());
    EXPECT_NE(svg.find("translate(120,110),rotate(0,0,0)\" stroke-width=\"1\" stroke=\"rgb(255,0,0)\""),
              std::string::npos)
        << svg;
    EXPECT_NE(svg.find("fill-opacity=\"0.25\""), std::string::npos);
    const std::vector<std::string> pdf = g.pdfObjects();
    ASSERT_EQ(pdf.size(), 1u);
    EXPECT_TRUE(pdf[0].starts_with("q 1 0 -0 1 180 180 cm 1 0 0 RG 1 0 0 rg /GS1 gs -20 0 m")) << pdf[0];

    // Without colours the circle is black, and filled black.
    g.grc->colors = false;
    g.grc->grobjects[0].transparent = false;
    g.draw();
    EXPECT_TRUE(near(g.pixel(180, 180), Qt::black));
    EXPECT_TRUE(near(g.pixel(180, 205), Qt::white));
}

} // namespace ellipses_test
