// Tick layout, tick label texts, axes, label strings and the grid.
#include "drawnaxes.h"
#include "graphtest.h"

#include "graph/graphcanvas.h"
#include "graph/graphcolors.h"
#include "platform/numberformat.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

namespace axes_test {

using namespace graphtest;

struct TickCase {
    double min, max;
    int ticks;
    double first, step, last;
};

TEST(GraphAxes, TickStepsTable)
{
    // Worked by hand from the rule: raw step (max - min)/(ticks - 1) raised to
    // the next of 1, 1.5, 2, 2.5, 5, 7.5, 10 times a power of ten.
    const TickCase cases[] = {
        {0, 1, 11, 0, 0.1, 1},
        {0, 5, 11, 0, 0.5, 5},
        {3, 3, 5, 0, 0.75, 3},     // degenerate: [0, 3]
        {-2, -2, 5, -2, 0.5, 0},   // degenerate: [-2, 0]
        {0, 0, 3, 0, 0.5, 1},      // degenerate at zero: [0, 1]
        {0, 2000, 11, 0, 200, 2000},
        {-7, 13, 6, -10, 5, 15},
        {0, 0.0002, 5, 0, 0.00005, 0.0002},
        {0, 2e-5, 5, 0, 5e-6, 2e-5},
        {0, 3e6, 4, 0, 1e6, 3e6},
    };
    for (const TickCase &c : cases) {
        const TickLayout t = ticklayout(c.min, c.max, c.ticks);
        const std::string what = std::to_string(c.min) + ".." + std::to_string(c.max);
        EXPECT_EQ(t.fail, 0) << what;
        EXPECT_NEAR(t.first, c.first, 1e-12 * std::max(1.0, std::fabs(c.last))) << what;
        EXPECT_NEAR(t.step, c.step, 1e-12 * std::max(1.0, std::fabs(c.step))) << what;
        EXPECT_NEAR(t.last, c.last, 1e-12 * std::max(1.0, std::fabs(c.last))) << what;
    }
}

TEST(GraphAxes, TickStepsRefusesBadInput)
{
    EXPECT_EQ(ticklayout(0, 1, 1).fail, 1);
    EXPECT_EQ(ticklayout(5, 1, 11).fail, 1);
    EXPECT_EQ(ticklayout(0, std::numeric_limits<double>::infinity(), 11).fail, 1);
    EXPECT_EQ(ticklayout(-1e308, 1e308, 11).fail, 1); // the range overflows
    // Near the largest doubles (ranges of 1.5e308): ticks that are numbers
    // only, at least two, their labels numbers, where the sums of the ends
    // and the steps passed the largest double and every tick read "NA".
    for (const auto &[lo, hi] : {std::pair{0.0, 1.5e308}, std::pair{-1.5e308, 0.0}, std::pair{1e308, 1.7e308}}) {
        const std::vector<double> at = ticklayout(lo, hi, 11).positions();
        ASSERT_GE(at.size(), 2u) << lo << " " << hi;
        for (const double v : at)
            EXPECT_TRUE(std::isfinite(v)) << lo << " " << hi;
        for (const QString &label : ticklabels(at))
            EXPECT_NE(label, QStringLiteral("NA")) << lo << " " << hi;
    }
    // A colour scale whose end is no number labels the ends that are.
    grcontext grc;
    grc.colorscalemin = -std::numeric_limits<double>::infinity();
    grc.colorscalemax = 3;
    EXPECT_EQ(colorscaleticks(grc).labels, QStringList{QStringLiteral("3")});
    grc.colorscalemin = grc.colorscalemax = std::numeric_limits<double>::quiet_NaN();
    EXPECT_TRUE(colorscaleticks(grc).labels.isEmpty());
    // An absurd tick count still ends at once.
    const TickLayout t = ticklayout(0, 1, 2000000000);
    EXPECT_EQ(t.fail, 0);
    EXPECT_EQ(t.first, 0);
    EXPECT_NEAR(t.last, 1, 1e-9);
}

namespace {

// The ticks first, first + step, ... up to last, added up as the axes add them.
std::vector<double> addedticks(double first, double step, double last)
{
    std::vector<double> ticks;
    for (double v = first; v <= last + 1e-9 * step; v += step)
        ticks.push_back(v);
    return ticks;
}

std::vector<std::string> texts(const QStringList &list)
{
    std::vector<std::string> out;
    for (const QString &s : list)
        out.push_back(s.toStdString());
    return out;
}

} // namespace

// Each label shows its tick's value in the fewest digits that do so, one
// format for the whole axis. Expected texts worked by hand: the fewest
// decimals (fixed) or significant digits (scientific) with which every tick
// is written exactly, in the format whose longest label is shorter, and
// fixed for ticks of up to seven digits before the point.
TEST(GraphAxes, TickLabelsShowTheirTicks)
{
    const struct {
        const char *what;
        std::vector<double> ticks;
        QStringList labels;
    } cases[] = {
        {"x 1e-5 ending just above 0", addedticks(-2.5e-5, 5e-6, 0),
         {"-2.5E-05", "-2.0E-05", "-1.5E-05", "-1.0E-05", "-5.0E-06", "0"}},
        {"x 1e-9", addedticks(-2.5e-9, 5e-10, 0), {"-2.5E-09", "-2.0E-09", "-1.5E-09", "-1.0E-09", "-5.0E-10", "0"}},
        {"x 1e-12", addedticks(-3e-12, 1e-12, 0), {"-3E-12", "-2E-12", "-1E-12", "0"}},
        {"northings every 2.5 m", addedticks(6499990, 2.5, 6500000),
         {"6499990.0", "6499992.5", "6499995.0", "6499997.5", "6500000.0"}},
        {"quarters at 1e6", addedticks(999997.75, 0.25, 999998.5), {"999997.75", "999998.00", "999998.25", "999998.50"}},
        {"2000.0 to 2000.1", addedticks(2000, 0.025, 2000.1),
         {"2000.000", "2000.025", "2000.050", "2000.075", "2000.100"}},
        {"3e-8 mol/L", addedticks(2.9e-8, 5e-10, 3.05e-8), {"2.90E-08", "2.95E-08", "3.00E-08", "3.05E-08"}},
        {"one tick at -1.05e8", {-1.05e8}, {"-1.05E+08"}},
        {"constant at -1e8 widened to 0", addedticks(-1e8, 2.5e7, 0),
         {"-1.0E+08", "-7.5E+07", "-5.0E+07", "-2.5E+07", "0"}},
        {"negative and positive", addedticks(-10, 5, 15), {"-10", "-5", "0", "5", "10", "15"}},
        {"tenths added up", addedticks(0, 0.1, 0.3), {"0.0", "0.1", "0.2", "0.3"}},
        {"millions", addedticks(0, 1e6, 3e6), {"0", "1000000", "2000000", "3000000"}},
        // radar rings of 2e5 read as the same values on an axis stepping by 75000 (not "2E+05")
        {"rings of 2e5", addedticks(2e5, 2e5, 6e5), {"200000", "400000", "600000"}},
        {"steps of 75000", addedticks(75000, 75000, 6e5),
         {"75000", "150000", "225000", "300000", "375000", "450000", "525000", "600000"}},
        {"thousands", addedticks(0, 5000, 20000), {"0", "5000", "10000", "15000", "20000"}},
        {"far from zero in units", addedticks(1e9 + 1, 1, 1e9 + 3), {"1000000001", "1000000002", "1000000003"}},
        {"hundredths", addedticks(0, 0.002, 0.01), {"0.000", "0.002", "0.004", "0.006", "0.008", "0.010"}},
        {"thousandths", addedticks(0, 2e-4, 1e-3), {"0", "2E-04", "4E-04", "6E-04", "8E-04", "1E-03"}},
        {"1E+07 and beyond", addedticks(0, 5e6, 2e7), {"0", "5.0E+06", "1.0E+07", "1.5E+07", "2.0E+07"}},
    };
    for (const auto &c : cases) {
        const QStringList labels = ticklabels(c.ticks);
        EXPECT_EQ(labels, c.labels) << c.what;
        testsupport::expectLabelsShowTicks(texts(labels), c.ticks, c.what);
    }
    // The step given decides how close a label must read, not the ticks
    // left in the range: one tick at 0.25 of a step of 0.05.
    EXPECT_EQ(ticklabels({0.25}, 0.05), QStringList{"0.25"});
}

// The labels a graph draws on both axes over the ranges of data that used
// to read alike ("0.0" six times at x 1e-5) or apart from their ticks
// ("6499993" at 6499992.5): each reads as the value at its tick's place.
TEST(GraphAxes, DrawnLabelsShowTheirTicks)
{
    const struct {
        double lo, hi;
    } ranges[] = {{-2.64e-5, 1e-7}, {-2.64e-9, 1e-11}, {-2.64e-12, 1e-14}, {6499989, 6500001},
                  {999997.6, 999998.6}, {2000, 2000.1}, {2.9e-8, 3.1e-8}, {-1.05e8 - 2, -1.05e8 + 2},
                  {-100000003, -99999990}};
    for (const auto &r : ranges) {
        const std::string what = std::to_string(r.lo) + ".." + std::to_string(r.hi);
        TestGraph g(480, 360, r.lo, r.hi, r.lo, r.hi);
        DrawnAxis x, y;
        drawnaxes(g.grc, x, y);
        EXPECT_GE(x.labels.size(), 2u) << what;
        EXPECT_GE(y.labels.size(), 2u) << what;
        testsupport::expectLabelsShowTicks(x.labels, x.ticks, "x " + what);
        testsupport::expectLabelsShowTicks(y.labels, y.ticks, "y " + what);
    }
}

// Ranges far from 0 beside a small spread (Julian dates of one night, 4.4e11
// + 2) and a tiny one ending at 0 (a dendrogram's distances x 1e-12): the
// vertical axis shows every tick of the layout in its range, labelled by
// hand from the rule (the raw step (max - min) / 10 raised to a nice step,
// the first tick a multiple of it), where ticks added up step by step
// drifted from their decimals and the labels followed them
// ("2455000.1242500003"), or a range within 1e-10 of its values or ending
// at 0 was taken as flat and lost its labels.
TEST(GraphAxes, TicksFarFromZeroAreTheDecimalsTheyShow)
{
    const struct {
        double lo, hi;
        QStringList labels;
    } cases[] = {
        {2455000.1229, 2455000.1239,
         {"2455000.1229", "2455000.1230", "2455000.1231", "2455000.1232", "2455000.1233", "2455000.1234",
          "2455000.1235", "2455000.1236", "2455000.1237", "2455000.1238", "2455000.1239"}},
        {439999999998, 440000000002,
         {"439999999998.0", "439999999998.5", "439999999999.0", "439999999999.5", "440000000000.0",
          "440000000000.5", "440000000001.0", "440000000001.5", "440000000002.0"}},
        {-2.5e-12, 0,
         {"-2.50E-12", "-2.25E-12", "-2.00E-12", "-1.75E-12", "-1.50E-12", "-1.25E-12", "-1.00E-12", "-7.50E-13",
          "-5.00E-13", "-2.50E-13", "0"}},
    };
    for (const auto &c : cases) {
        const std::string what = c.labels.front().toStdString();
        TestGraph g(360, 360, 0, 1, c.lo, c.hi);
        DrawnAxis x, y;
        drawnaxes(g.grc, x, y);
        QStringList shown;
        for (const std::string &label : y.labels)
            shown << QString::fromStdString(label);
        EXPECT_EQ(shown, c.labels) << what;
        // The layout's ticks in the range are the doubles the labels read as.
        const TickLayout t = ticklayout(c.lo, c.hi, 11);
        std::vector<double> inside;
        for (const double v : t.positions())
            if (v >= c.lo && v <= c.hi)
                inside.push_back(v);
        ASSERT_EQ(inside.size(), size_t(c.labels.size())) << what;
        for (size_t k = 0; k < inside.size(); ++k) {
            double read = 0;
            ASSERT_TRUE(numfmt::parse(c.labels[qsizetype(k)], read, '.'));
            EXPECT_EQ(inside[k], read) << what << " tick " << k;
        }
        EXPECT_EQ(ticklabels(inside, t.step), c.labels) << what;
    }
}

// Grid lines stand at whole units from -7300000002 to -7299999999, 60 pixels
// apart, where the multiples of the unit passed the 32-bit integers.
TEST(GraphAxes, GridLinesFarFromZero)
{
    TestGraph g(360, 360, -7300000002, -7299999998, -7300000002, -7299999998);
    g.grc->grid = true;
    g.grc->axes = false;
    const std::string svg = g.svg();
    for (const int px : {60, 120, 180, 240})
        EXPECT_TRUE(hasLine(svg, "<line x1=\"" + std::to_string(px) + R"s(" y1="70" x2=")s" + std::to_string(px) +
                                      R"s(" y2="290" stroke-width="0.75" stroke="gray" stroke-dasharray="5,5" />)s"))
            << px;
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="60" y1="290" x2="300" y2="290" stroke-width="0.75" stroke="gray" stroke-dasharray="5,5" />)s"));
}

TEST(GraphAxes, MantissaAndExponent)
{
    double m;
    int e;
    mantexp(-0.034, m, e);
    EXPECT_NEAR(m, -3.4, 1e-12);
    EXPECT_EQ(e, -2);
    mantexp(0, m, e);
    EXPECT_EQ(m, 0);
    EXPECT_EQ(e, 0);
    mantexp(98765, m, e);
    EXPECT_NEAR(m, 9.8765, 1e-12);
    EXPECT_EQ(e, 4);
}

namespace {
// The unit square on a 360 x 360 bitmap: x 0..1 at pixels 60..300, y 0..1 at
// pixels 290..70.
struct UnitGraph : TestGraph {
    UnitGraph() : TestGraph(360, 360, 0, 1, 0, 1) {}
};
} // namespace

TEST(GraphAxes, TicksAndTitlesInTheDocuments)
{
    UnitGraph g;
    g.grc->xlabeltext = "Length & width";
    g.grc->ylabeltext = "Count";
    const std::string svg = g.svg();
    // Eleven x ticks: ten steps of 0.1 add up to just below 1, so the last
    // tick is drawn.
    EXPECT_EQ(countOf(svg, R"s(y2="295")s"), 11);
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="84" y1="290" x2="84" y2="295" stroke-width="1" stroke="black"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="60" y="306" font-size="11" text-anchor="middle" fill="black" font-family="Arial">0.0</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="84" y="306" font-size="11" text-anchor="middle" fill="black" font-family="Arial">0.1</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="300" y="306" font-size="11" text-anchor="middle" fill="black" font-family="Arial">1.0</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="180" y="325" font-size="11" text-anchor="middle" fill="black" font-family="Arial">Length &#38; width</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="55" y1="268" x2="60" y2="268" stroke-width="1" stroke="black"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="52" y="272" font-size="11" text-anchor="end" fill="black" font-family="Arial">0.1</text>)s"));
    EXPECT_NE(svg.find(R"s(<text transform="translate(20,)s"), std::string::npos);
    EXPECT_NE(svg.find(R"s(),rotate(-90)" font-size="11" fill="rgb(0,0,0)" font-family="Arial">Count</text>)s"),
              std::string::npos);
    // The frame serves as the axes: no separate axis lines.
    EXPECT_FALSE(hasLine(svg, R"s(<line x1="60" y1="70" x2="60" y2="290" stroke-width="1" stroke="black"/>)s"));

    const std::string pdf = g.pdf();
    EXPECT_TRUE(hasLine(pdf, "0 0 0 RG 1 w 84 70 m 84 65 l S "));
    EXPECT_TRUE(hasLine(pdf, "0 0 0 RG 1 w 55 92 m 60 92 l S "));
    EXPECT_NE(pdf.find("0 0 0 rg BT /F1 11 Tf 0 1 -1 0 20 "), std::string::npos) << "a text turned by -90 degrees";
}

TEST(GraphAxes, AxisLinesWithoutFrameAndCentred)
{
    UnitGraph g;
    g.grc->frame = false;
    g.grc->novertaxis = true;
    std::string svg = g.svg();
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="60" y1="290" x2="300" y2="290" stroke-width="1" stroke="black"/>)s"));
    EXPECT_FALSE(hasLine(svg, R"s(<line x1="60" y1="70" x2="60" y2="290" stroke-width="1" stroke="black"/>)s"));
    EXPECT_EQ(svg.find(R"s(text-anchor="end")s"), std::string::npos) << "no y tick labels";

    // Wide enough for labels from -0.8 to 0.8 every 0.2.
    TestGraph wide(480, 360, -1, 1, -1, 1);
    wide.grc->frame = false;
    wide.grc->centerAx = true;
    svg = wide.svg();
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="240" y1="70" x2="240" y2="290" stroke-width="1" stroke="black"/>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="60" y1="180" x2="420" y2="180" stroke-width="1" stroke="black"/>)s"));
    EXPECT_TRUE(hasLine(wide.pdf(), "0 0 0 RG 1 w 240 290 m 240 70 l 60 180 m 420 180 l S "));
    // Ticks hang from the centred axes; the zero labels are left out.
    EXPECT_TRUE(hasLine(svg, R"s(<text x="276" y="196" font-size="11" text-anchor="middle" fill="black" font-family="Arial">0.2</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="232" y="162" font-size="11" text-anchor="end" fill="black" font-family="Arial">0.2</text>)s"));
    EXPECT_EQ(svg.find(">0.0</text>"), std::string::npos);
}

TEST(GraphAxes, LabelOptions)
{
    // Wide enough for eleven labels of four characters.
    TestGraph g(480, 360, -1, 1, -1, 1);
    g.grc->negativex = true;
    g.grc->absolutey = true;
    const std::string svg = g.svg();
    EXPECT_TRUE(hasLine(svg, R"s(<text x="96" y="306" font-size="11" text-anchor="middle" fill="black" font-family="Arial">0.8</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="384" y="306" font-size="11" text-anchor="middle" fill="black" font-family="Arial">-0.8</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="52" y="272" font-size="11" text-anchor="end" fill="black" font-family="Arial">0.8</text>)s"));

    TestGraph lg(480, 360, 0, 2, 0, 3);
    lg.grc->logx = true;
    lg.grc->linearizey = true;
    const std::string logsvg = lg.svg();
    EXPECT_NE(logsvg.find(">1.0</text>"), std::string::npos);
    EXPECT_NE(logsvg.find(">10.0</text>"), std::string::npos);  // 10^1
    EXPECT_NE(logsvg.find(">1.6</text>"), std::string::npos);   // 10^0.2
    EXPECT_NE(logsvg.find(">4.0</text>"), std::string::npos);   // 2^2 on the y axis
}

// Values below 1 on a log axis keep their first significant digit: with the
// ticks' one decimal 10^-3 would read "0.0".
TEST(GraphAxes, LogAxisLabelsBelowOneShowTheirValue)
{
    UnitGraph g;
    g.setViewport(-3, 0, -3, 0); // ticks every 0.5 from -3 to 0: one decimal
    g.grc->logx = true;
    g.grc->logy = true;
    const std::string svg = g.svg();
    for (const char *label : {">0.001</text>", ">0.003</text>", ">0.01</text>", ">0.03</text>", ">0.1</text>",
                              ">0.3</text>"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
    EXPECT_EQ(svg.find(">0.0</text>"), std::string::npos);

    // Non-positive values sit at 10^-10 on a log axis; such labels are short.
    g.setViewport(-10, 0, -10, 0);
    const std::string deep = g.svg();
    for (const char *label : {">1.0E-10</text>", ">1.0E-06</text>", ">0.0001</text>", ">0.01</text>"})
        EXPECT_NE(deep.find(label), std::string::npos) << label;
}

TEST(GraphAxes, MinimalTickCountOneLeavesOnlyTheTitle)
{
    UnitGraph g;
    g.grc->mintick = 1;
    g.grc->xlabeltext = "X title";
    const std::string svg = g.svg();
    EXPECT_EQ(countOf(svg, R"s(y2="295")s"), 0);
    EXPECT_NE(svg.find(">X title</text>"), std::string::npos);
}

TEST(GraphAxes, CategoryLabelStrings)
{
    UnitGraph g;
    g.setViewport(0, 4, -2, 1);
    g.grc->xlabels = true;
    g.grc->M = 3;
    g.grc->xlabelstringlist = {"short", "a label of more than twenty characters", "third"};
    g.grc->xlabeltext = "not shown";
    const std::string svg = g.svg();
    EXPECT_NE(svg.find(">a label of more than</text>"), std::string::npos) << "cut to 20 characters";
    EXPECT_EQ(svg.find("more than twenty"), std::string::npos);
    EXPECT_EQ(svg.find("not shown"), std::string::npos) << "no x ticks and no x title";
    EXPECT_EQ(countOf(svg, R"s(text-anchor="middle")s"), 0);
    EXPECT_NE(svg.find(R"s(),rotate(-90)" font-size="11" fill="rgb(0,0,0)" font-family="Arial">short</text>)s"),
              std::string::npos);

    g.grc->xlabels = false;
    g.grc->ylabels = true;
    g.grc->N = 2;
    g.grc->ylabelstringlist = {"top", "next"};
    // String i stands at y = 1 - i: "top" at 0 (pixel 143.33), "next" at -1.
    const std::string ysvg = g.svg();
    EXPECT_TRUE(hasLine(ysvg, R"s(<text x="57" y="146.333333333333" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="end">top</text>)s"));
    EXPECT_EQ(ysvg.find(R"s(<line x1="55")s"), std::string::npos) << "no y ticks";

    g.grc->ylabels = false;
    g.grc->xlabels = true;
    g.grc->flipaxes = true;
    g.grc->xlabelpos = {0, 0.5, -1.5, 0};
    // Flipped: the x strings go down the left side at their positions, the x
    // axis gets ticks and the y title. The left margin widens to hold the
    // longest string 4 pixels from the picture's edge, the strings ending 3
    // pixels left of the plot area.
    g.grc->ylabeltext = "flipped title";
    const std::string fsvg = g.svg();
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont("Segoe UI", 11);
    const int right = static_cast<int>(std::ceil(4 + canvas.textWidth("a label of more than") + 3)) - 3;
    EXPECT_TRUE(hasLine(fsvg, R"s(<text x=")s" + std::to_string(right) + R"s(" y="99.6666666666667" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="end">short</text>)s"))
        << right;
    EXPECT_NE(fsvg.find(">flipped title</text>"), std::string::npos);
    EXPECT_NE(fsvg.find(R"s(text-anchor="middle")s"), std::string::npos);
}

TEST(GraphAxes, TernaryCornerLabelsOnly)
{
    UnitGraph g;
    g.grc->ternary = true;
    g.grc->ternarylabel1 = "A";
    g.grc->ternarylabel2 = "B";
    g.grc->ternarylabel3 = "C";
    const std::string svg = g.svg();
    EXPECT_TRUE(hasLine(svg, R"s(<text x="180" y="96" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="middle">A</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="60" y="293" font-size="11" fill="rgb(0,0,0)" font-family="Arial" text-anchor="end">B</text>)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<text x="300" y="293" font-size="11" fill="rgb(0,0,0)" font-family="Arial">C</text>)s"));
    EXPECT_EQ(countOf(svg, "<line"), 0);
    EXPECT_TRUE(hasLine(g.pdf(), "0 0 0 rg BT /F1 11 Tf 300 67 Td (C)Tj ET "));
}

TEST(GraphAxes, GridLines)
{
    UnitGraph g;
    g.grc->grid = true;
    g.grc->axes = false;
    const std::string svg = g.svg();
    // Mantissas 0 and 1 become 0 and 10 at exponent -1: lines at 0.1 .. 1.0.
    EXPECT_EQ(countOf(svg, R"s(stroke-dasharray="5,5" />)s"), 20);
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="84" y1="70" x2="84" y2="290" stroke-width="0.75" stroke="gray" stroke-dasharray="5,5" />)s"));
    EXPECT_TRUE(hasLine(svg, R"s(<line x1="60" y1="70" x2="300" y2="70" stroke-width="0.75" stroke="gray" stroke-dasharray="5,5" />)s"));
    // In PDF the grid saves and restores the graphics state inside the clip.
    const std::vector<std::string> lines = splitLines(g.pdf());
    const auto clip = std::find(lines.begin(), lines.end(), "q 60 70 240 220 re W n ");
    ASSERT_LT(clip + 23, lines.end());
    EXPECT_EQ(clip[1], "q ");
    EXPECT_EQ(clip[2], "[5] 0 d 0.75 w 0.5 0.5 0.5 RG 84 290 m 84 70 l S ");
    EXPECT_EQ(clip[22], "Q ");
    EXPECT_EQ(clip[23], "Q ");

    // A top edge of 5 over a bottom edge of 1: no horizontal line at the top.
    g.setViewport(1, 5, 1, 5);
    const std::string top = g.svg();
    EXPECT_EQ(countOf(top, R"s(stroke-dasharray="5,5" />)s"), 4 + 3);
    g.grc->polargrid = true;
    EXPECT_EQ(countOf(g.svg(), "stroke-dasharray"), 0);
}

TEST(GraphAxes, GridLiesAboveLayerZeroAndBelowTheOthers)
{
    UnitGraph g;
    g.grc->grid = true;
    addrect(g.grc, 0, 0, 1, 1, 0, 0xFF00FF00u, false);
    addrect(g.grc, 0.15, 0, 0.25, 1, 1, 0xFFFF0000u, false);
    const std::vector<std::string> svg = g.svgObjects();
    ASSERT_EQ(svg.size(), 22u);
    EXPECT_TRUE(svg[0].starts_with("<rect"));
    EXPECT_TRUE(svg[1].starts_with("<line"));
    EXPECT_TRUE(svg[21].starts_with("<rect"));
    g.draw();
    EXPECT_EQ(g.pixel(108, 150), QColor(0xFF, 0, 0)) << "grid line at 0.2 hidden under the layer-1 bar";
    EXPECT_NE(g.pixel(84, 150), QColor(0, 0xFF, 0)) << "grid line at 0.1 over the layer-0 rectangle";
}

namespace {

// The tick labels of one axis in a graph's SVG document, in order along the
// axis, as extents [from, to] in pixels about their tick: upright x labels by
// their width, turned ones and y labels by their height.
std::vector<std::pair<double, double>> ticklabelextents(grcontextP grc, const std::string &svg, bool horizontal)
{
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont("Segoe UI", 11);
    std::vector<DrawnLabel> x, y;
    drawnlabels(grc, svg, x, y);
    std::vector<std::pair<double, double>> extents;
    for (const DrawnLabel &l : horizontal ? x : y) {
        const QString text = QString::fromStdString(l.text);
        const double size = horizontal && !l.turned ? canvas.textWidth(text) : canvas.textHeight(text);
        extents.push_back({l.at - size / 2, l.at + size / 2});
    }
    std::sort(extents.begin(), extents.end());
    return extents;
}

struct CrowdedAxis {
    int W, H;
    double xs, xe, ys, ye;
};

} // namespace

// Neighbouring tick labels keep clear of each other by a few pixels at any
// size: the step grows where the minimal tick count would crowd them (error
// bars from -0.75 to 0, a matrix of 2000 columns, a low bitmap).
TEST(GraphAxes, TickLabelsNeverRunIntoEachOther)
{
    const CrowdedAxis cases[] = {
        {392, 360, -0.8, 0.2, 0, 1},   {250, 360, -0.75, 0, 0, 1},   {392, 360, 0, 2000, -30, 0},
        {800, 600, 0, 2000, -30, 0},   {250, 300, -1e6, 1e6, 0, 1},  {392, 360, 0.0012, 0.0019, 0, 1},
        {392, 190, 0, 1, -1.5, 10.5},  {300, 200, 0, 1, 0, 1e5},
    };
    for (const CrowdedAxis &c : cases) {
        TestGraph g(c.W, c.H, c.xs, c.xe, c.ys, c.ye);
        const std::string svg = g.svg();
        for (const bool horizontal : {true, false}) {
            const auto extents = ticklabelextents(g.grc, svg, horizontal);
            const std::string what = std::to_string(c.W) + "x" + std::to_string(c.H) + (horizontal ? " x" : " y") +
                                     " from " + std::to_string(horizontal ? c.xs : c.ys);
            EXPECT_GE(extents.size(), 2u) << what;
            for (size_t i = 1; i < extents.size(); ++i)
                EXPECT_GE(extents[i].first - extents[i - 1].second, 3.99) << what << ", label " << i;
        }
    }
}

namespace {

// A tick label as the SVG places it: its text, the world value where it
// stands on its axis and its extent along the axis in pixels.
struct PlacedLabel {
    QString text;
    double at, from, to;
};

std::vector<PlacedLabel> placedlabels(TestGraph &g, bool horizontal)
{
    const std::string svg = g.svg();
    const grcontext &grc = *g.grc;
    const double bottom = grc.top + grc.height;
    const auto extents = ticklabelextents(g.grc, svg, horizontal);
    std::vector<DrawnLabel> x, y;
    drawnlabels(g.grc, svg, x, y);
    std::vector<PlacedLabel> labels;
    for (const DrawnLabel &l : horizontal ? x : y) {
        const double at = horizontal ? grc.xscalestart + (l.at - grc.left) / grc.scalex
                                     : grc.yscalestart + (bottom - l.at) / grc.scaley;
        labels.push_back({QString::fromStdString(l.text), at, 0, 0});
    }
    std::sort(labels.begin(), labels.end(), [&](const PlacedLabel &a, const PlacedLabel &b) {
        return horizontal ? a.at < b.at : a.at > b.at;
    });
    for (size_t i = 0; i < labels.size() && i < extents.size(); ++i) {
        labels[i].from = extents[i].first;
        labels[i].to = extents[i].second;
    }
    return labels;
}

} // namespace

// Ranges far from zero (1e6 + N(0, 1), UTM northings, Unix times of three
// days, 1e9 + a few units), a tiny one, and a minimal tick count of 2: each
// axis gets at least two tick labels inside its range, no two alike, each
// reading the value where it stands (to a tenth of the range) and clear of
// its neighbours.
TEST(GraphAxes, TickLabelsTellTicksApartAnywhere)
{
    const struct {
        double lo, hi;
        int ticks;
    } cases[] = {{1e6 - 2.9, 1e6 + 3.1, 11}, {5512340, 5512870, 11}, {1.7e9, 1.7e9 + 3 * 86400, 11},
                 {1e9 + 0.5, 1e9 + 6.5, 11},  {-2e-16, 3e-16, 11},     {0.3, 0.7, 2}};
    for (const auto &c : cases) {
        TestGraph g(400, 360, c.lo, c.hi, c.lo, c.hi);
        g.grc->mintick = g.grc->mintick2 = c.ticks;
        for (const bool horizontal : {true, false}) {
            const std::vector<PlacedLabel> labels = placedlabels(g, horizontal);
            const std::string what = std::to_string(c.lo) + (horizontal ? " x" : " y");
            EXPECT_GE(labels.size(), 2u) << what;
            for (size_t i = 0; i < labels.size(); ++i) {
                double value = 0;
                EXPECT_TRUE(numfmt::parse(labels[i].text, value, '.')) << what << ": " << labels[i].text.toStdString();
                EXPECT_NEAR(value, labels[i].at, 0.1 * (c.hi - c.lo)) << what << ": " << labels[i].text.toStdString();
                EXPECT_GE(labels[i].at, c.lo - 1e-9 * (c.hi - c.lo)) << what;
                EXPECT_LE(labels[i].at, c.hi + 1e-9 * (c.hi - c.lo)) << what;
                if (i > 0) {
                    EXPECT_NE(labels[i].text, labels[i - 1].text) << what << ": " << labels[i].text.toStdString();
                    EXPECT_GE(labels[i].from - labels[i - 1].to, 3.99) << what << ": " << labels[i].text.toStdString();
                }
            }
        }
    }
}

namespace {

// An upper bound of a text's advance at font size fs, from the advance widths
// of DejaVu Sans (the canvas's stand-in font) and Arial (the documents' font),
// the larger of the two rounded up: digits 0.636 / 0.556 em, "." 0.318 /
// 0.278, "-" 0.361 / 0.333, "E" 0.632 / 0.667, "+" 0.838 / 0.584; any other
// character counts a full em.
double widthbound(const QString &text, double fs)
{
    double em = 0;
    for (const QChar c : text)
        em += c.isDigit() ? 0.64 : c == '.' ? 0.32 : c == '-' ? 0.37 : c == 'E' ? 0.67 : c == '+' ? 0.84 : 1.0;
    return em * fs;
}

} // namespace

// The vertical axis's title stands left of its widest tick label in the SVG
// (a turned text reaches from its baseline 0.93 em up to the left and 0.24 em
// down to the right, the ascent and descent of both fonts), and every label
// stays inside the picture, also where long negative labels need more room
// than the usual margin.
TEST(GraphAxes, VerticalTitleKeepsClearOfTheTickLabels)
{
    const struct {
        double ys, ye;
        QString title;
    } cases[] = {{-0.1, 0.05, "NMDS 2"}, {-0.075, 0.075, "Similarity"}, {-1234.5, -1000, "Depth"},
                 {-2e-5, 1e-5, "Residual"}, {0, 1, "Count"}};
    const QRegularExpression ticklabel(R"re(<text x="([-0-9.e]+)" y="[-0-9.e]+" font-size="11" text-anchor="end" fill="black" font-family="Arial">([^<]*)</text>)re");
    const QRegularExpression title(R"re(<text transform="translate\(([-0-9.e]+),[-0-9.e]+\),rotate\(-90\)" font-size="11" fill="rgb\(0,0,0\)" font-family="Arial">([^<]*)</text>)re");
    for (const auto &c : cases) {
        TestGraph g(400, 360, 0, 1, c.ys, c.ye);
        g.grc->ylabeltext = c.title;
        const QString svg = QString::fromStdString(g.svg());
        const auto t = title.match(svg);
        ASSERT_TRUE(t.hasMatch()) << c.title.toStdString();
        const double titleleft = t.captured(1).toDouble() - 0.93 * 11, titleright = t.captured(1).toDouble() + 0.24 * 11;
        EXPECT_GE(titleleft, 0) << c.title.toStdString();
        int labels = 0;
        for (auto m = ticklabel.globalMatch(svg); m.hasNext(); ++labels) {
            const auto found = m.next();
            const double labelleft = found.captured(1).toDouble() - widthbound(found.captured(2), 11);
            EXPECT_GT(labelleft, titleright) << c.title.toStdString() << ": " << found.captured(2).toStdString();
        }
        EXPECT_GE(labels, 2) << c.title.toStdString();
    }
}

// Row labels left of the plot area stay inside the picture: the margin grows
// for the widest of them.
TEST(GraphAxes, LeftMarginHoldsTheWidestRowLabel)
{
    TestGraph g(400, 360, 0, 4, -2, 1);
    g.grc->ylabels = true;
    g.grc->N = 2;
    g.grc->ylabelstringlist = {"a row label of twenty", "b"};
    const QString svg = QString::fromStdString(g.svg());
    const QRegularExpression label(R"re(<text x="([-0-9.e]+)" y="[-0-9.e]+" font-size="11" fill="rgb\(0,0,0\)" font-family="Arial" text-anchor="end">a row label of twent</text>)re");
    const auto m = label.match(svg);
    ASSERT_TRUE(m.hasMatch());
    QImage scratch(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(scratch);
    canvas.setFont("Segoe UI", 11);
    EXPECT_GE(m.captured(1).toDouble() - canvas.textWidth("a row label of twent"), 0);
}

} // namespace axes_test
