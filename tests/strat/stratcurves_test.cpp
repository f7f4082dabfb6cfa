// The five curve kinds of a chart panel: what each writes into the SVG
// document and the PDF content stream, and what it leaves out.
#include "charttest.h"

#include <algorithm>
#include <sstream>
#include <gtest/gtest.h>

namespace stratcurves_test {

using namespace charttest;

namespace {

// Levels 10, 20, 30 with the values 5, 50, 25, given in the table in the
// order 20, 30, 10: the curve follows the levels, not the rows.
Tcolumns threeSamples()
{
    return selection({numbers("level", {20, 30, 10}), numbers("value", {50, 25, 5})});
}

} // namespace

TEST(StratCurves, LineThroughTheSamplesInLevelOrder)
{
    Chart c(threeSamples(), PanelKind::Line);
    EXPECT_EQ(linesStarting(c.svg(), "<path"),
              std::vector<std::string>{R"x(<path d="M 55 325 L 100 315 75 305" stroke="rgb(0,0,0)" fill="none" stroke-width="1"/>)x"});
    const std::vector<std::string> expected = {"0 0 0 RG 1 w 55 50 m ", "100 60 l ", "75 70 l ", "S "};
    EXPECT_EQ(run(streamLines(c.pdf()), "0 0 0 RG 1 w 55", 4), expected);
}

TEST(StratCurves, DotsAreCirclesOfRadiusTwo)
{
    Chart c(threeSamples(), PanelKind::Dots);
    EXPECT_EQ(linesStarting(c.svg(), "<circle"),
              (std::vector<std::string>{R"x(<circle cx="55" cy="325" r="2" fill="rgb(0,0,0)" stroke="none"/>)x",
                                        R"x(<circle cx="100" cy="315" r="2" fill="rgb(0,0,0)" stroke="none"/>)x",
                                        R"x(<circle cx="75" cy="305" r="2" fill="rgb(0,0,0)" stroke="none"/>)x"}));
    // Four Bezier quarters around (55, 50), the control points 0.551784
    // radii along the tangents (by hand).
    const std::string first = "q 0 0 0 rg 53 50 m 53 51.103568 53.896432 52 55 52 c 56.103568 52 57 51.103568 57 50 c "
                              "57 48.896432 56.103568 48 55 48 c 53.896432 48 53 48.896432 53 50 c f Q ";
    const std::vector<std::string> ellipses = linesStarting(c.pdf(), "q 0 0 0 rg ");
    ASSERT_EQ(ellipses.size(), 3u);
    EXPECT_EQ(ellipses[0], first);
}

TEST(StratCurves, LineAndDotsWritesThePathBeforeTheCircles)
{
    Chart c(threeSamples(), PanelKind::LineDots);
    const std::vector<std::string> lines = splitLines(c.svg());
    std::vector<char> order;
    for (const std::string &l : lines)
        if (l.rfind("<path", 0) == 0 || l.rfind("<circle", 0) == 0)
            order.push_back(l[1]);
    EXPECT_EQ(order, (std::vector<char>{'p', 'c', 'c', 'c'}));
}

TEST(StratCurves, SilhouetteClosesAlongTheLeftEdge)
{
    Chart c(threeSamples(), PanelKind::Silhouette);
    EXPECT_EQ(linesStarting(c.svg(), "<path"),
              std::vector<std::string>{
                  R"x(<path d="M 50 325 L 55 325 100 315 75 305 50 305" stroke="none" fill="rgb(0,0,0)" fill-opacity="0.25"/>)x"});
    const std::vector<std::string> expected = {"q 0 0 0 rg /GS1 gs 50 50 m ", "55 50 l ", "100 60 l ", "75 70 l ",
                                               "50 70 l ", "f Q "};
    EXPECT_EQ(run(streamLines(c.pdf()), "q 0 0 0 rg /GS1 gs", 6), expected);
    // Translucent on the bitmap: black at alpha 64 over white.
    EXPECT_NEAR(qGray(c.bitmap.pixel(60, 317)), 191, 3);
}

TEST(StratCurves, BarsReachFromTheLeftEdge)
{
    Chart c(selection({numbers("level", {10, 20}), numbers("value", {5, 0})}), PanelKind::Bars);
    // A value at the start of the range gives a bar of width 0, still written.
    EXPECT_EQ(linesStarting(c.svg(), "<rect"),
              (std::vector<std::string>{
                  R"x(<rect width="5" height="4" x="50" y="323" fill="rgb(0,0,0)" stroke="black" stroke-width="1" fill-opacity="0.5"/>)x",
                  R"x(<rect width="0" height="4" x="50" y="313" fill="rgb(0,0,0)" stroke="black" stroke-width="1" fill-opacity="0.5"/>)x"}));
    EXPECT_EQ(linesStarting(c.pdf(), "q 0 0 0 RG"),
              (std::vector<std::string>{"q 0 0 0 RG 0 0 0 rg /GS1 gs 1 w 50 48 5 4 re b Q ",
                                        "q 0 0 0 RG 0 0 0 rg /GS1 gs 1 w 50 58 0 4 re b Q "}));
}

TEST(StratCurves, SamplesOutsideTheRangesOrMissingAreLeftOut)
{
    // Level 400 lies above the shown levels, the value 150 beyond the panel's
    // range; a missing value and a missing level are no samples.
    Tcolumns data = selection({numbers("level", {10, 400, 20, 30, NA, 40}), numbers("value", {5, 50, 150, NA, 60, 25})});
    Chart line(data, PanelKind::Line);
    EXPECT_EQ(linesStarting(line.svg(), "<path"),
              std::vector<std::string>{R"x(<path d="M 55 325 L 75 295" stroke="rgb(0,0,0)" fill="none" stroke-width="1"/>)x"});
    Chart dots(data, PanelKind::Dots);
    EXPECT_EQ(linesStarting(dots.svg(), "<circle").size(), 2u);
    Chart bars(data, PanelKind::Bars);
    EXPECT_EQ(linesStarting(bars.svg(), "<rect").size(), 2u);
    // The silhouette closes at the first and last present levels, 10 and
    // 400 (the level above the range lies beyond the plot area).
    Chart silhouette(data, PanelKind::Silhouette);
    EXPECT_EQ(linesStarting(silhouette.svg(), "<path"),
              std::vector<std::string>{
                  R"x(<path d="M 50 325 L 55 325 75 295 50 -65" stroke="none" fill="rgb(0,0,0)" fill-opacity="0.25"/>)x"});
}

TEST(StratCurves, FewerThanTwoVisibleSamplesDrawNoLine)
{
    for (const Tcolumns &data : {selection({numbers("level", {10, 20}), numbers("value", {5, 500})}),
                                 selection({numbers("level", {10, 20}), numbers("value", {500, 600})})}) {
        Chart c(data, PanelKind::Line);
        EXPECT_EQ(countOf(c.svg(), "<path"), 0);
        // A path starts on a line of its own; the axes are single lines.
        const std::vector<std::string> stream = streamLines(c.pdf());
        EXPECT_EQ(std::count_if(stream.begin(), stream.end(), [](const std::string &l) { return l.ends_with(" m "); }), 0);
    }
    // With no visible sample a silhouette is the line between its closing points.
    Chart s(selection({numbers("level", {10, 20}), numbers("value", {500, 600})}), PanelKind::Silhouette);
    EXPECT_EQ(linesStarting(s.svg(), "<path"),
              std::vector<std::string>{
                  R"x(<path d="M 50 325 L 50 315" stroke="none" fill="rgb(0,0,0)" fill-opacity="0.25"/>)x"});
}

TEST(StratCurves, LongCurvesAreCutIntoPieces)
{
    // 30,002 visible samples: the first piece holds points 0 to 30000, the
    // second restarts at point 30000 and ends at point 30001. Levels in
    // steps of 1/128 keep every coordinate exact in single precision.
    Tcolumn levels = numbers("level", {}), values = numbers("value", {});
    const int n = 30002;
    for (int i = 1; i <= n; ++i) {
        levels.vec.push_back(i / 128.0);
        values.vec.push_back(i % 100);
    }
    levels.nall = levels.n = values.nall = values.n = n;
    Tcolumns data = selection({levels, values});

    Chart line(data, PanelKind::Line);
    const std::vector<std::string> paths = linesStarting(line.svg(), "<path");
    ASSERT_EQ(paths.size(), 2u);
    // The points of a path element: the numbers of its d attribute in pairs.
    auto points = [](const std::string &path) {
        const size_t from = path.find('"') + 1, to = path.find('"', from);
        std::istringstream in(path.substr(from, to - from));
        int count = 0;
        for (std::string token; in >> token;)
            count += token != "M" && token != "L";
        return count / 2;
    };
    EXPECT_EQ(points(paths[0]), 30001);
    EXPECT_EQ(points(paths[1]), 2);
    // Point 30000 is sample 30001: level 30001/128 = 234.3828125, value 1;
    // point 30001 has level 234.390625 and value 2.
    EXPECT_NE(paths[0].find(R"( 51 100.6171875" stroke=)"), std::string::npos);
    EXPECT_EQ(paths[1], R"x(<path d="M 51 100.6171875 L 52 100.609375" stroke="rgb(0,0,0)" fill="none" stroke-width="1"/>)x");

    const std::vector<std::string> stream = streamLines(line.pdf());
    const auto start = std::find(stream.begin(), stream.end(), "0 0 0 RG 1 w 51 40.0078125 m ");
    ASSERT_NE(stream.end() - start, 0);
    ASSERT_GE(stream.end() - start, 30005);
    EXPECT_EQ(*(start + 30000), "51 274.3828125 l ");
    EXPECT_EQ(*(start + 30001), "S ");
    EXPECT_EQ(*(start + 30002), "51 274.3828125 m ");
    EXPECT_EQ(*(start + 30003), "52 274.390625 l ");
    EXPECT_EQ(*(start + 30004), "S ");

    // Each piece of a silhouette is a unit of its own.
    Chart silhouette(data, PanelKind::Silhouette);
    EXPECT_EQ(linesStarting(silhouette.svg(), "<path").size(), 2u);
    const std::string pdf = silhouette.pdf();
    EXPECT_EQ(linesStarting(pdf, "q 0 0 0 rg /GS1 gs").size(), 2u);
    EXPECT_EQ(countOf(pdf, "f Q "), 2);
}

TEST(StratCurves, TheBitmapDrawsDensePathsThroughFewerPoints)
{
    // Points in quarter rows of their own are all kept; of a run in one
    // quarter row the leftmost and rightmost are kept in their order
    // between its first and last point.
    const std::vector<QPointF> path = {{5, 10.1}, {9, 10.3}, {2, 10.6}, {6, 10.8}, {7, 11.1}, {7.5, 12}};
    EXPECT_EQ(pixelrowpath(path, 4), path);
    const std::vector<QPointF> run = {{5, 10.01}, {1, 10.02}, {4, 10.03}, {8, 10.04}, {3, 10.05}, {6, 10.06}, {2, 10.3}};
    EXPECT_EQ(pixelrowpath(run, 4), (std::vector<QPointF>{{5, 10.01}, {1, 10.02}, {8, 10.04}, {6, 10.06}, {2, 10.3}}));

    // A dense wiggly curve drawn through all its points and through the
    // kept ones looks the same.
    std::vector<QPointF> dense;
    for (int i = 0; i < 20000; ++i)
        dense.emplace_back(40 + 30 * std::sin(i * 0.003) + (i % 7) * 0.8, 10 + i * 0.0125);
    std::vector<QPointF> kept = pixelrowpath(dense, 4);
    EXPECT_LT(kept.size(), dense.size() / 4);
    QImage all(100, 270, QImage::Format_ARGB32_Premultiplied), few = all;
    for (auto [image, points] : {std::pair{&all, &dense}, std::pair{&few, &kept}}) {
        image->fill(Qt::white);
        TCanvas c(*image);
        c.drawPolyline(points->data(), static_cast<int>(points->size()));
    }
    int differ = 0;
    for (int y = 0; y < all.height(); ++y)
        for (int x = 0; x < all.width(); ++x)
            differ += std::abs(qGray(all.pixel(x, y)) - qGray(few.pixel(x, y))) > 96;
    EXPECT_LT(differ, all.width() * all.height() / 200);
}

TEST(StratCurves, DotsAndBarsOnTheBitmapAreTheCanvasShapes)
{
    // Dots are copied from stamps and bar outlines filled as bands: a dot
    // centred on a quarter pixel, and a bar, look as the canvas draws them.
    const struct {
        PanelKind kind;
        double level, value;
    } cases[] = {{PanelKind::Dots, 10.25, 30.75}, {PanelKind::Bars, 10.3, 30.6}};
    for (const auto &k : cases) {
        SCOPED_TRACE(static_cast<int>(k.kind));
        Chart c(selection({numbers("level", {k.level}), numbers("value", {k.value})}), k.kind);
        c.draw(ChartOutput::Screen);
        QImage own(c.bitmap.size(), QImage::Format_ARGB32_Premultiplied);
        own.fill(Qt::white);
        {
            TCanvas canvas(own);
            const double x = 50 + k.value, y = 335 - k.level;
            if (k.kind == PanelKind::Dots) {
                canvas.fillEllipse(QRectF(x - 2, y - 2, 4, 4));
            } else {
                const QRectF bar(50, y - 2, x - 50, 4);
                canvas.fillColor = 0x80000000u;
                canvas.fillRect(bar);
                canvas.drawRect(bar);
            }
        }
        // Only the corner pixels of a bar differ: the canvas stroke shades
        // them less exactly than the bands, whose coverage is the geometric
        // one. (The panel's axis lies below the shapes.)
        int shaded = 0;
        for (int y = 316; y < 332; ++y)
            for (int x = 45; x < 90; ++x) {
                const int d = std::abs(qGray(c.bitmap.pixel(x, y)) - qGray(own.pixel(x, y)));
                EXPECT_LE(d, 64) << x << " " << y;
                shaded += d > 4;
            }
        EXPECT_LE(shaded, 12);
    }
}

} // namespace stratcurves_test
