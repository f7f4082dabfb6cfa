// Zone and lithology panels: the zone colours and boxes in every output,
// the lithology patterns, box widths and their limits.
#include "charttest.h"
#include "numlib/random.h"
#include "strat/stratchartzones.h"

#include <gtest/gtest.h>

namespace stratzones_test {

using namespace charttest;

namespace {

constexpr QRgb lightgray = 0xFFF0F0F0u, white = 0xFFFFFFFFu;

TAlphaColor rgb(int r, int g, int b) { return 0xFF000000u | r << 16 | g << 8 | b; }

// Levels 10, 20, 30 and a missing one with three zones (the rows in the
// order given), then a numeric column that a zone panel skips.
Tcolumns zoneRows(bool reversed)
{
    if (reversed)
        return selection({numbers("level", {NA, 30, 20, 10}), texts("zone", {"Danian", "Thanetian", "Selandian", "Danian"}),
                          numbers("x", {1, 2, 3, 4})});
    return selection({numbers("level", {10, 20, 30, NA}), texts("zone", {"Danian", "Selandian", "Thanetian", "Danian"}),
                      numbers("x", {1, 2, 3, 4})});
}

} // namespace

TEST(StratZones, ColoursByExactName)
{
    const struct {
        const char *name;
        TAlphaColor colour;
    } cases[] = {{"Danian", rgb(253, 180, 98)},
                 {"Hadean", rgb(174, 2, 126)},
                 {"Phanerozoic", rgb(154, 217, 221)},
                 {"Stage 10", rgb(230, 245, 201)},
                 {"Upper Pennnsylvanian", rgb(191, 208, 186)},
                 {"Upper Pennsylvanian", rgb(191, 208, 186)},
                 {"danian", colors::White},
                 {"Danian ", colors::White},
                 {"", colors::White}};
    for (const auto &c : cases)
        EXPECT_EQ(zonecolour(QString::fromLatin1(c.name)), c.colour) << c.name;
}

TEST(StratZones, BoxesBetweenConsecutiveLevels)
{
    Chart c(zoneRows(false), PanelKind::Zones);
    c.panel().data2col = 2;
    // Two boxes: 10 to 20 and 20 to 30 (y = 335 - level); the third name
    // would end at the missing level.
    const std::string svg = c.svg(true);
    EXPECT_EQ(linesStarting(svg, "<rect"),
              (std::vector<std::string>{
                  R"x(<rect width="100" height="10" x="50" y="315" fill="rgb(253,180,98)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x",
                  R"x(<rect width="100" height="10" x="50" y="305" fill="rgb(254,191,101)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x"}));
    const std::vector<std::string> names = linesStarting(svg, "<text transform=");
    ASSERT_EQ(names.size(), 2u);
    EXPECT_NE(names[0].find(R"x(,rotate(-90)" font-size="9" fill="rgb(0,0,0)" font-family="Arial">Danian</text>)x"),
              std::string::npos)
        << names[0];
    expectValidSvg(svg);

    const std::string pdf = c.pdf();
    EXPECT_EQ(linesStarting(pdf, "q 0 0 0 RG "),
              (std::vector<std::string>{"q 0 0 0 RG 0.992 0.706 0.384 rg 1 w 50 50 100 10 re b Q ",
                                        "q 0 0 0 RG 0.996 0.749 0.396 rg 1 w 50 60 100 10 re b Q "}));
    EXPECT_EQ(countOf(pdf, "(Selandian)Tj"), 1);
    expectValidPdf(pdf);

    // The rows in the reverse order draw the same chart.
    Chart r(zoneRows(true), PanelKind::Zones);
    r.panel().data2col = 2;
    EXPECT_EQ(r.svg(true), svg);
}

TEST(StratLitho, PatternsOfAHundredPixelBox)
{
    // A box 100 wide from y = 100 to 130: grain rows at 101, 107, 113, 119
    // (16 grains each, 100 / 6), coarse grain rows 8 apart; dash rows 102 to
    // 126 every 4 (12 dashes, 100 / 8); brick courses 102 to 122 every 5,
    // each a line and 12 joints, and the closing course at 127; cross rows
    // 102 to 126 every 6 with 8 of the 9 positions fitting.
    const struct {
        const char *code;
        size_t grains;
        double size;
        bool filled;
        size_t lines;
    } cases[] = {{"SST", 64, 2, true, 0},  {"CST", 64, 3, true, 0},  {"CGL", 48, 4, false, 0},
                 {"SLT", 64, 2, true, 84}, {"SLS", 64, 2, true, 66}, {"SHA", 0, 0, true, 84},
                 {"LST", 0, 0, true, 66},  {"IGN", 0, 0, true, 80},  {"MIS", 0, 0, true, 2},
                 {"XYZ", 0, 0, true, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code);
        const LithoPattern p = lithopattern(QLatin1String(c.code), 50, 100, 130, 100);
        EXPECT_EQ(p.grains.size(), c.grains);
        EXPECT_EQ(p.lines.size(), c.lines);
        if (c.grains) {
            EXPECT_EQ(p.grains[0].width(), c.size);
            EXPECT_EQ(p.filledgrains, c.filled);
        }
    }
    // A box 4 pixels high has no room for a grain row.
    EXPECT_TRUE(lithopattern(QStringLiteral("SST"), 50, 100, 104, 100).grains.empty());

    // Grains are shifted by the run-time generator: the first by
    // 4u - 2 across and 4v down from (53, 101).
    runtimegenerator().seed(99);
    const QPointF first = lithopattern(QStringLiteral("SST"), 50, 100, 130, 100).grains[0].center();
    RuntimeRandom same;
    same.seed(99);
    const double u = same.uniform(), v = same.uniform();
    EXPECT_DOUBLE_EQ(first.x(), 53 + 4 * u - 2);
    EXPECT_DOUBLE_EQ(first.y(), 101 + 4 * v);
}

TEST(StratLitho, WidthsFromTheSecondColumn)
{
    // Intervals 10-50, 50-90, 90-130, 130-170 with the widths 50, missing
    // (100), 250 (held at 100) and -20 (held at 0); rows at y = 335 - level.
    Chart c(selection({numbers("level", {10, 50, 90, 130, 170}), texts("rock", {"xyz", "xyz", "xyz", "xyz", "xyz"}),
                       numbers("width", {50, NA, 250, -20, 0})}),
            PanelKind::Lithology);
    c.panel().data2col = 2;
    const std::string svg = c.svg(true);
    const QImage &b = c.bitmap;
    EXPECT_EQ(b.pixel(75, 305), lightgray);
    EXPECT_EQ(b.pixel(125, 305), white) << "half the plot width";
    EXPECT_EQ(b.pixel(125, 265), lightgray) << "a missing width is the full width";
    EXPECT_EQ(b.pixel(125, 225), lightgray);
    EXPECT_EQ(b.pixel(155, 225), white) << "no wider than the plot";
    EXPECT_EQ(b.pixel(75, 185), white) << "a negative width draws no box";
    EXPECT_EQ(countOf(svg, "<rect"), 3) << "the boxes with a width, in the document too";

    // One column: every box is the full width.
    c.panel().data2col = 1;
    c.draw(ChartOutput::Screen);
    EXPECT_EQ(b.pixel(125, 305), lightgray);
}

// Every pattern goes into SVG and PDF as onto the bitmap: the box from y =
// 285 to 325 (levels 10 and 50), each grain (filled or outlined) and each
// line of the pattern; both documents validate.
TEST(StratLitho, PatternsInTheDocuments)
{
    const auto chart = [](const char *code) {
        return Chart(selection({numbers("level", {10, 50}), texts("rock", {code, ""})}), PanelKind::Lithology);
    };
    Chart plain = chart("XYZ"); // a box without a pattern
    const std::string plainsvg = plain.svg(true), plainpdf = plain.pdf();
    EXPECT_EQ(linesStarting(plainsvg, "<rect"),
              (std::vector<std::string>{
                  R"x(<rect width="100" height="40" x="50" y="285" fill="rgb(240,240,240)" stroke="black" stroke-width="1" fill-opacity="1.0"/>)x"}));
    EXPECT_EQ(countOf(plainpdf, "0.941 0.941 0.941 rg 1 w 50 50 100 40 re b Q"), 1);
    for (const char *code : {"SST", "CST", "CGL", "SLT", "SLS", "SHA", "LST", "IGN", "MIS"}) {
        SCOPED_TRACE(code);
        Chart c = chart(code);
        const LithoPattern p = lithopattern(QString::fromLatin1(code), 50, 285, 325, 100);
        const std::string svg = c.svg(true);
        EXPECT_EQ(countOf(svg, "<rect"), 1);
        EXPECT_EQ(size_t(countOf(svg, p.filledgrains ? R"(" fill="black" stroke="none"/>)"
                                                     : R"(" fill="none" stroke="black" stroke-width="1"/>)")),
                  p.grains.size());
        EXPECT_EQ(size_t(countOf(svg, "<ellipse")), p.grains.size());
        EXPECT_EQ(size_t(countOf(svg, "<line") - countOf(plainsvg, "<line")), p.lines.size());
        expectValidSvg(svg);
        const std::string pdf = c.pdf();
        // Four curves per grain, a path per line.
        EXPECT_EQ(size_t(countOf(pdf, " c ") - countOf(plainpdf, " c ")), 4 * p.grains.size());
        EXPECT_EQ(size_t(countOf(pdf, " l S") - countOf(plainpdf, " l S")), p.lines.size());
        expectValidPdf(pdf);
    }
}

TEST(StratLitho, CodesInAnyCaseAndBoxesBeyondTheChart)
{
    // A box from level 10 up to a level far above the chart, of a width far
    // beyond 100: cut at the plot area, its grains counted there.
    auto rows = [](const char *code) {
        return selection({numbers("level", {10, 1e12}), texts("rock", {code}), numbers("width", {1e300, 1})});
    };
    Chart upper(rows("SST"), PanelKind::Lithology), lower(rows("sst"), PanelKind::Lithology);
    upper.panel().data2col = lower.panel().data2col = 2;
    setrandomseed(-2);
    runtimegenerator().seed(5);
    upper.draw(ChartOutput::Screen);
    runtimegenerator().seed(5);
    lower.draw(ChartOutput::Screen);
    EXPECT_EQ(upper.bitmap, lower.bitmap);
    EXPECT_NE(upper.bitmap.pixel(100, 45), white) << "the box reaches the top of the plot area";
    EXPECT_EQ(upper.bitmap.pixel(100, 35), white) << "and stops there";
    const double next = randomuniform();
    setrandomseed(-2);
    EXPECT_EQ(randomuniform(), next) << "the shared generator is left alone";
}

} // namespace stratzones_test
