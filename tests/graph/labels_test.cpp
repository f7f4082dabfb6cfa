// Row and group labels and the label de-overlap.
#include "graphtest.h"

#include "graph/graphaxes.h"
#include "graph/graphcanvas.h"

#include <gtest/gtest.h>

namespace labels_test {

using namespace graphtest;

namespace {
constexpr double NA = missingcode;

// Text width and height in pixels in the graph's font.
QSizeF textsize(const grcontext &grc, const QString &text)
{
    QImage image(10, 10, QImage::Format_ARGB32_Premultiplied);
    TCanvas canvas(image);
    canvas.setFont(grc.font, grc.fontsize);
    return {canvas.textWidth(text), canvas.textHeight(text)};
}
} // namespace

TEST(GraphLabels, RowLabelsSkipMissingRowsAndKeepTheirNames)
{
    TestGraph g;
    plotrowlabels(g.grc, {0, 1, NA, 3}, {0, 10, 20, 30}, 0xFF0000FFu, {"a", "b", "c"}, true, false);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    const grobject &o = g.grc->grobjects[1];
    EXPECT_EQ(o.otyp, otype::Txt);
    EXPECT_EQ(o.text, "c");
    EXPECT_EQ(o.x1, 3);
    EXPECT_EQ(o.x1r, 3);
    EXPECT_EQ(o.y1r, 30);
    EXPECT_EQ(o.tag, 2);
    EXPECT_TRUE(o.visible);

    // Hidden labels would never be drawn: they are not kept.
    grclear(g.grc);
    plotrowlabels(g.grc, {0, 1, NA, 3}, {0, 10, 20, 30}, 0xFF0000FFu, {"a", "b", "c"}, false, false);
    EXPECT_TRUE(g.grc->grobjects.empty());

    grclear(g.grc);
    plotlabelsoffset(g.grc, {0, 1, 2}, {0, 10, 20}, 0xFF0000FFu, {"a", "b", "c", "d"}, 2, true, true);
    ASSERT_EQ(g.grc->grobjects.size(), 2u);
    EXPECT_EQ(g.grc->grobjects[0].text, "c");
    EXPECT_EQ(g.grc->grobjects[1].text, "d");
    EXPECT_EQ(g.grc->grobjects[1].x1, 20);
    EXPECT_TRUE(g.grc->grobjects[1].visible);
}

TEST(GraphLabels, GroupLabelsAtTheCentroids)
{
    TestGraph g;
    const TarrayD x{0, 1, 3, NA, 10, 20}, y{0, 2, 4, 5, 6, 8};
    const TarrayI groups{0, 1, 1, 1, 3, 3};
    plotgrouplabels(g.grc, x, y, groups, {"one", "two", "three"}, false);
    ASSERT_EQ(g.grc->grobjects.size(), 2u); // group 2 has no points
    const grobject &a = g.grc->grobjects[0], &b = g.grc->grobjects[1];
    EXPECT_EQ(a.otyp, otype::TxtCenter);
    EXPECT_EQ(a.text, "one");
    EXPECT_EQ(a.x1, 2);
    EXPECT_EQ(a.y1, 3);
    EXPECT_EQ(a.tag, 3);
    EXPECT_EQ(a.Color, 0xFFFF0000u);
    EXPECT_TRUE(a.visible);
    EXPECT_EQ(b.text, "three");
    EXPECT_EQ(b.x1, 15);

    grclear(g.grc);
    plotgrouplabels(g.grc, x, y, groups, {"one", "two", "three"}, true);
    EXPECT_EQ(g.grc->grobjects[1].x1, 7);
    EXPECT_EQ(g.grc->grobjects[1].y1, 15);
}

TEST(GraphLabels, SingleLabelStartsRightOfItsPoint)
{
    // World (100, 100) is pixel (160, 190); the text starts at (164, 186).
    TestGraph g;
    addtext(g.grc, 100, 100, 2, colors::Black, "label", true);
    g.draw();
    EXPECT_EQ(g.grc->grobjects[0].x1, 104);
    EXPECT_EQ(g.grc->grobjects[0].y1, 104);
    EXPECT_EQ(g.grc->grobjects[0].x1r, 100);
}

TEST(GraphLabels, LabelsNearTheRightAndTopEdges)
{
    TestGraph g;
    addtext(g.grc, 239, 100, 2, colors::Black, "right", true);
    addtext(g.grc, 100, 218, 2, colors::Black, "top", true);
    g.draw();
    const double tw = textsize(*g.grc, "right").width();
    // Its text ends 4 pixels left of the plot area's right edge (pixel 300).
    EXPECT_EQ(g.grc->grobjects[0].x1, static_cast<int>(300 - tw - 4) - 60);
    // Its centre row is the top of the plot area, pixel 70.
    EXPECT_EQ(g.grc->grobjects[1].y1, 220);
}

TEST(GraphLabels, TwoLabelsOfOnePoint)
{
    TestGraph g;
    addtext(g.grc, 100, 100, 2, colors::Black, "first", true);
    addtext(g.grc, 100, 100, 2, colors::Black, "second", true);
    g.draw();
    const int w = static_cast<int>(textsize(*g.grc, "first").width());
    const int h = static_cast<int>(textsize(*g.grc, "first").height());
    // The first moves left of the point (candidate b); the second stays.
    EXPECT_EQ(g.grc->grobjects[0].x1, 100 - w - 4);
    EXPECT_EQ(g.grc->grobjects[0].y1, 220 - (190 - h / 2) + 70);
    EXPECT_EQ(g.grc->grobjects[1].x1, 104);
    EXPECT_EQ(g.grc->grobjects[1].y1, 104);
    // The pass starts again from the anchors: a second drawing gives the same.
    g.draw();
    EXPECT_EQ(g.grc->grobjects[0].x1, 100 - w - 4);
    // Fixed labels are left where they are.
    g.grc->grobjects[0].x1 = 50;
    g.grc->fixedlabels = true;
    g.draw();
    EXPECT_EQ(g.grc->grobjects[0].x1, 50);
}

TEST(GraphLabels, OnlyVisibleTextsInViewTakePart)
{
    TestGraph g;
    addtext(g.grc, 100, 100, 2, colors::Black, "moved", true);
    addtext(g.grc, 100, 100, 2, colors::Black, "hidden", false); // not kept
    addtextright(g.grc, 30, 180, 2, colors::Black, "right", true);
    addtextcenter(g.grc, 200, 30, 2, colors::Black, "centre", true);
    addtext(g.grc, 300, 100, 2, colors::Black, "outside", true);
    addframelabel(g.grc, 100, 100, 2, colors::Black, "frame");
    g.draw();
    // No obstacle: the row label keeps its start beside its point; texts of
    // the other kinds stay where they are, as do texts out of view and the
    // frame's labels.
    ASSERT_EQ(g.grc->grobjects.size(), 5u);
    EXPECT_EQ(g.grc->grobjects[0].x1, 104);
    for (int i = 1; i < 5; ++i) {
        EXPECT_EQ(g.grc->grobjects[i].x1, g.grc->grobjects[i].x1r) << i;
        EXPECT_EQ(g.grc->grobjects[i].y1, g.grc->grobjects[i].y1r) << i;
    }
}

// The box a text of these kinds covers on the bitmap where it is drawn now.
static QRectF drawnbox(const grcontext &grc, const grobject &o)
{
    const QSizeF size = textsize(grc, o.text);
    const double w = size.width(), h = size.height();
    double x = o.x1, y = o.y1;
    topixel(grc, x, y);
    switch (o.otyp) {
    case otype::TxtRight: return QRectF(x - w, y - h / 2, w, h);
    case otype::TxtCenter: return QRectF(x - w / 2, y - h / 2, w, h);
    case otype::TxtRot: return QRectF(x - h / 2 - 2, y - 2 - w, h, w); // reading upwards
    default: return QRectF(x, y - h / 2, w, h);
    }
}

// Centred and right-aligned texts that meet (ring values of a radar chart,
// labels of thin pie sectors) and texts turned upright that meet (the row
// names of a mosaic's thin rows) are moved apart like row labels.
TEST(GraphLabels, TextsOfEveryKindThatMeetAreMovedApart)
{
    TestGraph g;
    addtextcenter(g.grc, 100, 100, 2, colors::Black, "1.25", true);
    addtextcenter(g.grc, 106, 100, 2, colors::Black, "1.50", true);
    addtextright(g.grc, 200, 160, 2, colors::Black, "Wetland", true);
    addtextright(g.grc, 200, 157, 2, colors::Black, "Water", true);
    addtextrot(g.grc, 20, 10, 2, 0, colors::Black, "Blond");
    addtextrot(g.grc, 20, 16, 2, 0, colors::Black, "Hirsute");
    const std::vector<grobject> &o = g.grc->grobjects;
    for (size_t i = 0; i < o.size(); i += 2)
        ASSERT_TRUE(drawnbox(*g.grc, o[i]).intersects(drawnbox(*g.grc, o[i + 1]))) << "they meet where added";
    g.draw();
    for (size_t i = 0; i < o.size(); i += 2)
        EXPECT_FALSE(drawnbox(*g.grc, o[i]).adjusted(1, 1, -1, -1).intersects(drawnbox(*g.grc, o[i + 1])))
            << o[i].text.toStdString() << " / " << o[i + 1].text.toStdString();
    EXPECT_EQ(std::make_pair(o[5].x2, o[5].y2), std::make_pair(20.0, 16.0)) << "the turned text's anchor";
    // Drawn again from the anchors, they land at the same places.
    const std::vector<grobject> first = o;
    g.draw();
    for (size_t i = 0; i < o.size(); ++i)
        EXPECT_EQ(std::make_pair(o[i].x1, o[i].y1), std::make_pair(first[i].x1, first[i].y1)) << i;
}

// Labels at the corners of the viewport and a pile of 150 at one point: the
// drawn labels lie inside the plot area, none meets another, outside the
// plot area (tick labels, axis titles) the picture is that of the graph
// without labels, and a line at its foot counts the labels left out.
TEST(GraphLabels, RowLabelsStayInsideThePlotAreaAndApart)
{
    auto graph = [](TestGraph &g, bool labels) {
        g.grc->axes = true;
        g.grc->xlabeltext = "Axis 1";
        g.grc->ylabeltext = "Axis 2";
        if (!labels)
            return;
        TarrayD x{0, 0, 240, 0, 240}, y{0, 0, 0, 220, 220};
        QStringList names(4, QStringLiteral("Corner label"));
        for (int i = 0; i < 150; ++i) {
            x.push_back(120);
            y.push_back(110);
            names << QStringLiteral("Species %1").arg(i + 1);
        }
        plotrowlabels(g.grc, x, y, colors::Black, names, true, false);
    };
    TestGraph plain, labelled;
    graph(plain, false);
    graph(labelled, true);
    plain.draw();
    labelled.draw();
    const QRectF plotarea(60, 70, 240, 220);
    std::vector<QRectF> drawn;
    for (const grobject &o : labelled.grc->grobjects)
        if (!o.thinned)
            drawn.push_back(drawnbox(*labelled.grc, o));
    EXPECT_GE(drawn.size(), 6u) << "the corners and a few around the pile";
    EXPECT_LT(drawn.size(), 40u) << "not the whole pile";
    for (size_t i = 0; i < drawn.size(); ++i) {
        EXPECT_TRUE(plotarea.contains(drawn[i])) << i;
        for (size_t j = i + 1; j < drawn.size(); ++j)
            EXPECT_FALSE(drawn[i].adjusted(1, 1, -1, -1).intersects(drawn[j])) << i << " meets " << j;
    }
    int differ = 0, foot = 0;
    const int H = plain.bitmap.height();
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < plain.bitmap.width(); ++x)
            if (!plotarea.adjusted(1, 1, -1, -1).contains(QPointF(x, y)))
                (y >= H - 20 ? foot : differ) += plain.bitmap.pixel(x, y) != labelled.bitmap.pixel(x, y);
    EXPECT_EQ(differ, 0) << "pixels outside the plot area changed by the labels";
    EXPECT_GT(foot, 0) << "no note of the labels left out";
    // The documents leave the thinned labels out as the screen does, and
    // name how many in the note.
    const std::string svg = labelled.svg();
    EXPECT_EQ(countOf(svg, "Species "), static_cast<int>(drawn.size()) - 4);
    EXPECT_NE(svg.find(">Not labelled for want of room: " + std::to_string(154 - drawn.size()) + " of 154 labels</text>"),
              std::string::npos);
}

// With the axes through the origin the tick labels stand inside the plot
// area: labels at and around the origin keep clear of them.
TEST(GraphLabels, RowLabelsKeepClearOfCentredTickLabels)
{
    TestGraph g(360, 360, -120, 120, -110, 110);
    g.grc->axes = true;
    g.grc->centerAx = true;
    TarrayD x{0}, y{0};
    QStringList names;
    for (int i = 0; i < 40; ++i) {
        x.push_back(-56 + 16 * (i % 8));
        y.push_back(-24 + 12 * (i / 8));
        names << QStringLiteral("Taxon%1").arg(i);
    }
    plotrowlabels(g.grc, x, y, colors::Black, names, true, false);
    g.draw();
    TCanvas canvas(g.bitmap);
    canvas.setFont(g.grc->font, g.grc->fontsize);
    const std::vector<QRectF> ticks = ticklabelboxes(g.grc, canvas);
    ASSERT_GE(ticks.size(), 4u);
    int shown = 0;
    for (const grobject &o : g.grc->grobjects) {
        if (o.thinned)
            continue;
        ++shown;
        for (const QRectF &tick : ticks)
            EXPECT_FALSE(drawnbox(*g.grc, o).adjusted(1, 1, -1, -1).intersects(tick)) << o.text.toStdString();
    }
    EXPECT_GE(shown, 5);
}

TEST(GraphLabels, AtMost200LabelsAreMoved)
{
    for (const int n : {200, 201}) {
        TestGraph g(1200, 1200, 0, 1080, 0, 1060);
        for (int i = 0; i < n; ++i)
            addtext(g.grc, 20 + (i % 10) * 100, 20 + (i / 10) * 50, 2, colors::Black, "x", true);
        g.draw();
        int moved = 0;
        for (const grobject &o : g.grc->grobjects)
            moved += o.x1 != o.x1r;
        EXPECT_EQ(moved, n == 200 ? 200 : 0) << n;
    }
}

TEST(GraphLabels, PlacementEndsWithHugeTexts)
{
    // Big texts crowded under the top of a small bitmap push each other
    // about; the placement still ends, and unplaced labels stay at their
    // anchors.
    TestGraph g(200, 200, 0, 80, 0, 60);
    g.grc->fontsize = 80;
    for (int i = 0; i < 30; ++i)
        addtext(g.grc, 40 + i % 3, 58, 2, colors::Black, "WWWW", true);
    g.draw();
    for (const grobject &o : g.grc->grobjects)
        EXPECT_TRUE(std::isfinite(o.x1));
}

TEST(GraphLabels, PlacementTable)
{
    // Two labels of width 20 at one anchor (100, 100), text height 10.
    LabelTable t(2);
    const std::vector<int> widths{0, 20, 20};
    for (int l = 1; l <= 2; ++l) {
        t.ax[l] = 100;
        t.ay[l] = 100;
        t.lx[l] = 104;
        t.ly[l] = 96;
    }
    const LabelBoundsList canvas(3, {1, 1, 400, 400});
    int result = -1;
    testlabelposition(104, 96, 1, result, widths, t, canvas, 10);
    EXPECT_EQ(result, 2);
    result = -1;
    testlabelposition(0, 96, 1, result, widths, t, canvas, 10); // off the canvas
    EXPECT_EQ(result, -1);
    placelabels(widths, t, canvas, 10);
    EXPECT_EQ(t.lx[1], 76); // candidate b: 100 - 20 - 4
    EXPECT_EQ(t.ly[1], 95);
    EXPECT_EQ(t.lx[2], 104);
    EXPECT_EQ(t.ly[2], 96);
}

TEST(GraphLabels, LogAxesPlaceTheDrawnPositions)
{
    // x from 10^0 to 10^3 over 240 pixels: 80 pixels a decade, so the 4
    // pixels to the right of the anchor are 0.05 decades.
    TestGraph g(360, 360, 0, 3, 0, 220);
    g.grc->logx = true;
    addtext(g.grc, 100, 100, 2, colors::Black, "log", true);
    g.draw();
    EXPECT_NEAR(g.grc->grobjects[0].x1, std::pow(10.0, 2.05), 1e-9);
    EXPECT_EQ(g.grc->grobjects[0].y1, 104);
}

} // namespace labels_test
