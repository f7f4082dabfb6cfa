// Point plotting by row and the series helpers.
#include "graphtest.h"

#include "graph/basketfile.h"
#include "platform/symbolimages.h"

#include <cmath>

#include <gtest/gtest.h>

namespace series_test {

using namespace graphtest;

namespace {
// A value equal to this code counts as missing, and its row is not plotted.
constexpr double NA = missingcode;
constexpr TAlphaColor blue = 0xFF0000FFu;

// The ends of a line in data coordinates. The defaulted comparison is exact, which suits the small
// whole numbers used below.
struct Seg {
    double x1, y1, x2, y2;
    bool operator==(const Seg &) const = default;
};

// Collects the line objects in the order they were added and passes over other kinds, so that
// stems can be checked without their dots.
std::vector<Seg> lines(grcontextP grc)
{
    std::vector<Seg> out;
    for (const grobject &o : grc->grobjects)
        if (o.otyp == otype::Line)
            out.push_back({o.x1, o.y1, o.x2, o.y2});
    return out;
}
} // namespace

TEST(GraphPoints, SymbolNamesSelectKinds)
{
    TestGraph g;
    const std::pair<const char *, otype> table[] = {
        {"Dot", otype::Dot},           {"Plus", otype::Cross},         {"Square", otype::Square},
        {"X", otype::Crossx},          {"Triangle", otype::Triangle},  {"O", otype::Circle},
        {"Diamond", otype::Diamond},   {"Dash", otype::Linesymbol},    {"Bar", otype::Bar},
        {"Fill square", otype::Filledsq}, {"Star", otype::Star},       {"Oval", otype::Oval},
        {"Fill triang", otype::Filledtri}, {"Inv. triang", otype::Invtri}, {"Fill inv. tri", otype::Fillinvtri},
        {"Fill diamond", otype::Filldiamond}};
    for (const auto &[name, kind] : table) {
        grclear(g.grc);
        addsymbol(g.grc, 3, 4, 2, name, blue);
        ASSERT_EQ(g.grc->grobjects.size(), 1u) << name;
        const grobject &o = g.grc->grobjects[0];
        EXPECT_EQ(o.otyp, kind) << name;
        EXPECT_EQ(o.x1, 3);
        EXPECT_EQ(o.y1, 4);
        EXPECT_EQ(o.tag, 2);
        EXPECT_EQ(o.Color, blue);
    }
    grclear(g.grc);
    addsymbol(g.grc, 1, 1, 2, "Image 8", blue);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    EXPECT_EQ(g.grc->grobjects[0].otyp, otype::Image);
    EXPECT_EQ(g.grc->grobjects[0].symbol, 8);
    // Names must match exactly, including case, and a name that does not match adds nothing. Image
    // numbers 0 and 9 are out of range; "Image 12" would pass as 1 if only its first digit were
    // read.
    for (const char *name : {"", "dot", "Image 9", "Image 0", "Image 12", "Dots"})
        addsymbol(g.grc, 1, 1, 2, name, blue);
    EXPECT_EQ(g.grc->grobjects.size(), 1u);
}

TEST(GraphPoints, RowsKeepTheirOwnNamesAndColours)
{
    TestGraph g;
    // Values and colours count from 1 with a filler at 0, whereas the names count from 0: row 4
    // uses colours[4] and the fourth name, "Star". Row 2 lacks y and row 3 lacks x, so rows 1 and
    // 4 remain, each with its own name and colour.
    const TarrayD x{0, 1, 2, NA, 4}, y{0, 10, NA, 30, 40};
    const TarrayCol colours{0, 0xFF000001u, 0xFF000002u, 0xFF000003u, 0xFF000004u};
    plotpointsymbols(g.grc, x, y, 1, {"Dot", "Plus", "Square", "Star"}, colours, false);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    EXPECT_EQ(g.grc->grobjects[0].otyp, otype::Dot);
    EXPECT_EQ(g.grc->grobjects[1].otyp, otype::Star);
    EXPECT_EQ(g.grc->grobjects[1].Color, 0xFF000004u);
    EXPECT_EQ(g.grc->grobjects[1].tag, 1);

    grclear(g.grc);
    // The last argument swaps the axes: row 4, (4, 40), is placed at (40, 4).
    plotpointsymbols(g.grc, x, y, 1, {"Dot", "Plus", "Square", "Star"}, colours, true);
    EXPECT_EQ(g.grc->grobjects[1].x1, 40);
    EXPECT_EQ(g.grc->grobjects[1].y1, 4);

    grclear(g.grc);
    plotxydots(g.grc, x, y, blue, true);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    EXPECT_EQ(g.grc->grobjects[0].otyp, otype::Dot);
    EXPECT_EQ(g.grc->grobjects[0].x1, 10);
    EXPECT_EQ(g.grc->grobjects[0].tag, 2);

    grclear(g.grc);
    // An array with nothing but the filler and a wholly empty one both mean no rows.
    plotxydots(g.grc, TarrayD{0}, TarrayD{0}, blue, false);
    plotxydots(g.grc, TarrayD{}, TarrayD{}, blue, false);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

// The second argument is the position of the first value, and a missing value still uses up its
// place: from 0, the values 5, NA and 7 give dots at 0 and 2.
TEST(GraphPoints, SeriesDotsLeaveGaps)
{
    TestGraph g;
    plotseriesdots(g.grc, {0, 5, NA, 7}, 0, blue, false);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    EXPECT_EQ(g.grc->grobjects[0].x1, 0);
    EXPECT_EQ(g.grc->grobjects[1].x1, 2);
    EXPECT_EQ(g.grc->grobjects[1].y1, 7);
    grclear(g.grc);
    plotseriesdots(g.grc, {0, 5}, 1, blue, true);
    EXPECT_EQ(g.grc->grobjects[0].x1, 5);
    EXPECT_EQ(g.grc->grobjects[0].y1, 1);
}

// A long scatter is one Points object, which must draw, export, scale and
// be filed exactly as its points added one by one: every symbol, a picture,
// a name that is no symbol, translucent colours, missing values and points
// beyond the viewport, on linear and on log axes.
TEST(GraphPoints, LongScatterIsOneSeriesActingAsItsPoints)
{
    // The images are installed by address, so this object must live until setSymbolImages(nullptr)
    // below has detached it.
    platform::SymbolImages images;
    images[2] = QImage(12, 12, QImage::Format_ARGB32);
    images[2].fill(QColor(0, 128, 255));
    platform::setSymbolImages(&images);
    constexpr int n = 1500;
    const QStringList names = {"Dot", "Plus", "Square", "X", "Triangle", "O", "Diamond", "Dash", "Bar",
                               "Fill square", "Star", "Oval", "Fill triang", "Inv. triang", "Fill inv. tri",
                               "Fill diamond", "Image 2", "none"};
    TarrayD x(n + 1), y(n + 1);
    TarrayCol colours(n + 1);
    QStringList rownames;
    for (int i = 1; i <= n; ++i) {
        // Rows divisible by 97 have no x. The others run from -5 to below 245, past both ends of a
        // 0 to 240 axis. The plot is swapped, so these x values lie on the vertical axis and the
        // log round also meets values below zero.
        x[i] = i % 97 == 0 ? NA : std::fmod(i * 7.37, 250) - 5;
        y[i] = std::fmod(i * 5.93, 230) + 1;
        // The product is cut to 24 bits and the alpha byte put on top: row 1 gives 0x80010307,
        // half translucent, and row 3 gives 0xFF030915, opaque.
        colours[i] = (i % 3 ? 0x80000000u : 0xFF000000u) + static_cast<TAlphaColor>(i) * 0x010307u % 0x1000000u;
        // Seven rows in a run share a name, and the 18 names repeat: rows 7 to 13 are "Plus". The
        // list counts from 0, so row i is read back as rownames[i - 1].
        rownames << names[(i / 7) % names.size()];
    }
    for (const bool log : {false, true}) {
        TestGraph series, single;
        for (TestGraph *g : {&series, &single}) {
            g->grc->logy = log;
            g->grc->symbolsize = 4; // marks large enough to be laid on the cores
        }
        plotpointsymbols(series.grc, x, y, 1, rownames, colours, true);
        ASSERT_EQ(series.grc->grobjects.size(), 1u);
        EXPECT_EQ(series.grc->grobjects[0].otyp, otype::Points);
        // The reference graph gets the same points in the same order, with the axes swapped by
        // hand. Order matters because translucent marks that overlap blend differently when drawn
        // in another sequence.
        for (int i = 1; i <= n; ++i)
            if (!ismissing(x[i]))
                addsymbol(single.grc, y[i], x[i], 1, rownames[i - 1], colours[i]);
        // Scaling comes before drawing, so the bitmaps and exports also depend on both forms
        // reporting the same extent.
        for (TestGraph *g : {&series, &single}) {
            grautoscale(g->grc, true, true);
            g->draw();
        }
        EXPECT_EQ(series.grc->xscalestart, single.grc->xscalestart);
        EXPECT_EQ(series.grc->yscaleend, single.grc->yscaleend);
        EXPECT_TRUE(series.bitmap == single.bitmap) << log;
        EXPECT_EQ(series.svgObjects(), single.svgObjects());
        EXPECT_EQ(series.pdf(), single.pdf());
        TbasketList files[2];
        // Copies go into the lists, as when a graph is put in the basket. Index 0 holds the series
        // and 1 the single points; equal bytes mean that the file does not show which form was
        // used.
        for (int k = 0; k < 2; ++k) {
            grcontextP copy = nullptr;
            grcopy((k ? single : series).grc, copy);
            files[k].emplace_back(copy);
        }
        EXPECT_EQ(basketfilebytes(files[0]), basketfilebytes(files[1])) << "filed as its points";
    }
    platform::setSymbolImages(nullptr);

    TestGraph dots;
    plotxydots(dots.grc, x, y, blue, false);
    ASSERT_EQ(dots.grc->grobjects.size(), 1u);
    // Only present rows are stored: 1500 / 97 gives 15 missing ones, which leaves 1485.
    EXPECT_EQ(dots.grc->grobjects[0].points->size(), size_t(n - n / 97));
    EXPECT_EQ(dots.grc->grobjects[0].tag, 2);
}

// Many segments held as one Segments object (a network's edges) must draw,
// export, scale and be filed exactly as the same segments added one by one
// as lines: widths of their own or the pen's, a dash style, translucent
// colours, missing ends and ends beyond the viewport, on linear and log
// axes, in colour and in black.
TEST(GraphSeries, ManySegmentsAreOneSeriesActingAsItsLines)
{
    constexpr int n = 1200;
    std::vector<SeriesSegment> segments;
    for (int i = 1; i <= n; ++i) {
        // x1 runs from -10 to below 250 and is missing in each 89th segment. Both y values stay
        // above zero, so the log round is about scaling and not about values that have no
        // logarithm.
        const double x1 = i % 89 == 0 ? NA : std::fmod(i * 7.37, 260) - 10;
        const double y1 = std::fmod(i * 5.93, 230) + 1, x2 = std::fmod(i * 3.11, 250) + 1;
        const double y2 = std::fmod(i * 2.71, 240) + 0.5;
        const TAlphaColor colour =
            (i % 3 ? 0x80000000u : 0xFF000000u) + static_cast<TAlphaColor>(i) * 0x010307u % 0x1000000u;
        // A width of -1 stands for the pen's. The other widths go from 0.5 to 2.9 in steps of 0.4
        // and never equal the pen width 2 set below, so mixing up the two kinds would change the
        // picture.
        segments.push_back({x1, y1, x2, y2, colour, i % 5 == 0 ? -1 : 0.5 + (i % 7) * 0.4});
    }
    struct Case {
        bool logy, colours;
        TStrokeDash style;
    };
    // The three rounds are linear in colour, log in colour with dashes, and linear in black.
    for (const Case c : {Case{false, true, TStrokeDash::Solid}, Case{true, true, TStrokeDash::Dash},
                         Case{false, false, TStrokeDash::Solid}}) {
        TestGraph series, single;
        for (TestGraph *g : {&series, &single}) {
            g->grc->logy = c.logy;
            g->grc->colors = c.colours;
            g->grc->penwidth = 2;
        }
        addlineseries(series.grc, segments, 1, c.style);
        ASSERT_EQ(series.grc->grobjects.size(), 1u);
        EXPECT_EQ(series.grc->grobjects[0].otyp, otype::Segments);
        // Segments with a missing end are passed on unfiltered, so addline and the series have to
        // treat them alike.
        for (const SeriesSegment &s : segments)
            addline(single.grc, s.x1, s.y1, s.x2, s.y2, 1, s.colour, c.style, s.width);
        for (TestGraph *g : {&series, &single}) {
            grautoscale(g->grc, true, true);
            g->draw();
        }
        EXPECT_EQ(series.grc->xscalestart, single.grc->xscalestart);
        EXPECT_EQ(series.grc->yscaleend, single.grc->yscaleend);
        // Compared whole, not printed: a difference shows thousands of lines.
        EXPECT_TRUE(series.bitmap == single.bitmap) << c.logy << c.colours;
        EXPECT_TRUE(series.svgObjects() == single.svgObjects()) << c.logy << c.colours;
        EXPECT_TRUE(series.pdf() == single.pdf()) << c.logy << c.colours;
        TbasketList files[2];
        for (int k = 0; k < 2; ++k) {
            grcontextP copy = nullptr;
            grcopy((k ? single : series).grc, copy);
            files[k].emplace_back(copy);
        }
        EXPECT_TRUE(basketfilebytes(files[0]) == basketfilebytes(files[1])) << "filed as its lines";
    }
}

// The line passes over a gap: with positions from 1, the values 1, NA and 3 give one segment from
// (1, 1) to (3, 3). A single present value has nothing to join and adds no object.
TEST(GraphSeries, LinesJoinThePresentValues)
{
    TestGraph g;
    plotseriesline(g.grc, {0, 1, NA, 3}, 1, blue, TStrokeDash::Dash, false);
    EXPECT_EQ(lines(g.grc), (std::vector<Seg>{{1, 1, 3, 3}}));
    EXPECT_EQ(g.grc->grobjects[0].style, TStrokeDash::Dash);
    EXPECT_EQ(g.grc->grobjects[0].width, -1);
    EXPECT_EQ(g.grc->grobjects[0].tag, 1);
    grclear(g.grc);
    plotseriesline(g.grc, {0, 1, 3}, 1, blue, TStrokeDash::Solid, true);
    EXPECT_EQ(lines(g.grc), (std::vector<Seg>{{1, 1, 3, 2}}));
    grclear(g.grc);
    plotseriesline(g.grc, {0, NA, 2}, 1, blue, TStrokeDash::Solid, false);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

TEST(GraphSeries, Bars)
{
    TestGraph g;
    const TarrayCol colours{0, 0xFF000001u, 0xFF000002u};
    // The three numbers are the first position, the number of this series and the count of series.
    // The bars at one position share a width of 0.5 centred on it: with two series, the first
    // takes 0.75 to 1.0 and the second 1.0 to 1.25; a lone series takes 0.75 to 1.25.
    plotseriesbars(g.grc, {0, 3, -2}, 1, 1, 2, colours, false);
    plotseriesbars(g.grc, {0, 4}, 1, 2, 2, colours, false);
    plotseriesbars(g.grc, {0, 5}, 1, 1, 1, colours, false);
    plotseriesbars(g.grc, {0, 5}, 1, 1, 1, colours, true);
    struct Box {
        double x1, y1, x2, y2;
        TAlphaColor c;
    };
    // Boxes are listed in the order of the calls, and the first call gives two. A box starts at
    // zero and ends at the value, so the bar for -2 has y2 below y1. The last one is swapped and
    // grows along x.
    const Box expected[] = {{0.75, 0, 1.0, 3, 0xFF000001u}, {1.75, 0, 2.0, -2, 0xFF000002u},
                            {1.0, 0, 1.25, 4, 0xFF000001u}, {0.75, 0, 1.25, 5, 0xFF000001u},
                            {0, 0.75, 5, 1.25, 0xFF000001u}};
    ASSERT_EQ(g.grc->grobjects.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const grobject &o = g.grc->grobjects[i];
        EXPECT_EQ(o.otyp, otype::Rec);
        EXPECT_DOUBLE_EQ(o.x1, expected[i].x1) << i;
        EXPECT_DOUBLE_EQ(o.y1, expected[i].y1) << i;
        EXPECT_DOUBLE_EQ(o.x2, expected[i].x2) << i;
        EXPECT_DOUBLE_EQ(o.y2, expected[i].y2) << i;
        EXPECT_EQ(o.Color, expected[i].c) << i;
        EXPECT_FALSE(o.transparent);
        EXPECT_EQ(o.tag, 1);
    }
}

TEST(GraphSeries, StepsAndStems)
{
    TestGraph g;
    // Each value is held for one unit from its position, and a riser joins it to the next: 2 from
    // 0 to 1, up to 5 at 1, then 5 from 1 to 2.
    plotseriessteps(g.grc, {0, 2, 5}, 0, blue, false);
    EXPECT_EQ(lines(g.grc), (std::vector<Seg>{{0, 2, 1, 2}, {1, 2, 1, 5}, {1, 5, 2, 5}}));
    grclear(g.grc);
    // A gap is not bridged here, unlike in plotseriesline: 4 keeps its position 2 and no riser
    // leads to it.
    plotseriessteps(g.grc, {0, 2, NA, 4}, 0, blue, false);
    EXPECT_EQ(lines(g.grc), (std::vector<Seg>{{0, 2, 1, 2}, {2, 4, 3, 4}}));
    grclear(g.grc);
    // Each present value gives a line from zero and then a dot at its end, so the objects
    // alternate and index 1 is the first dot.
    plotseriesstems(g.grc, {0, 2, NA, 4}, 1, blue, true);
    ASSERT_EQ(g.grc->grobjects.size(), 4u);
    EXPECT_EQ(lines(g.grc), (std::vector<Seg>{{0, 1, 2, 1}, {0, 3, 4, 3}}));
    EXPECT_EQ(g.grc->grobjects[1].otyp, otype::Dot);
    EXPECT_EQ(g.grc->grobjects[1].x1, 2);
    EXPECT_EQ(g.grc->grobjects[1].tag, 1);
}

TEST(GraphSeries, PolylinesAndAreas)
{
    TestGraph g;
    // A polyline without any present point is still added, with empty lists, whereas the area
    // functions at the end of this test add nothing.
    addpolyline(g.grc, {0, NA, NA}, {0, 1, 2}, 3, blue, TStrokeDash::Dot, false);
    ASSERT_EQ(g.grc->grobjects.size(), 1u);
    EXPECT_EQ(g.grc->grobjects[0].otyp, otype::Polyline);
    EXPECT_TRUE(g.grc->grobjects[0].pointlistx->empty());
    EXPECT_EQ(g.grc->grobjects[0].style, TStrokeDash::Dot);
    EXPECT_EQ(g.grc->grobjects[0].tag, 3);

    grclear(g.grc);
    addpolyline(g.grc, {0, 1, NA, 3}, {0, 10, 20, 30}, 1, blue, TStrokeDash::Solid, true);
    EXPECT_EQ(corners(g.grc->grobjects[0]), (std::vector<std::pair<double, double>>{{10, 1}, {30, 3}}));

    grclear(g.grc);
    // The outline is led back along zero to close the area: after the last point (3, 1) come (3,
    // 0) and (1, 0), below the last and the first point.
    addpolygon(g.grc, {0, 1, 2, 3}, {0, 2, 3, 1}, 0, blue, false);
    const grobject &p = g.grc->grobjects[0];
    EXPECT_EQ(p.otyp, otype::Polygon);
    EXPECT_EQ(corners(p), (std::vector<std::pair<double, double>>{{1, 2}, {2, 3}, {3, 1}, {3, 0}, {1, 0}}));
    EXPECT_EQ(p.fillColor, blue);
    EXPECT_TRUE(p.transparent);
    EXPECT_TRUE(p.nostroke);
    EXPECT_FALSE(p.force_nofill);

    grclear(g.grc);
    addpolygon(g.grc, {0, 1, 2, 3}, {0, 2, 3, 1}, 0, blue, true);
    EXPECT_EQ(corners(g.grc->grobjects[0]),
              (std::vector<std::pair<double, double>>{{2, 1}, {3, 2}, {1, 3}, {0, 3}, {0, 1}}));

    grclear(g.grc);
    // Positions count from 1 and the missing value is bridged, so the top edge runs straight from
    // (1, 4) to (3, 6) before the outline returns along zero.
    addsilhouette(g.grc, {0, 4, NA, 6}, 2, blue, false);
    EXPECT_EQ(corners(g.grc->grobjects[0]), (std::vector<std::pair<double, double>>{{1, 4}, {3, 6}, {3, 0}, {1, 0}}));
    grclear(g.grc);
    addsilhouette(g.grc, {0, 4, NA, 6}, 2, blue, true);
    EXPECT_EQ(corners(g.grc->grobjects[0]), (std::vector<std::pair<double, double>>{{4, 1}, {6, 3}, {0, 3}, {0, 1}}));

    grclear(g.grc);
    addsilhouette(g.grc, {0, NA}, 2, blue, false);
    addpolygon(g.grc, {0}, {0}, 2, blue, false);
    EXPECT_TRUE(g.grc->grobjects.empty());
}

} // namespace series_test
