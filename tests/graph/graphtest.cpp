/*
 * Sets up a drawing context on an in-memory bitmap for tests and turns its SVG or PDF output into
 * comparable lines. The constructor creates the context and applies the viewport; tests then add
 * objects through grc and read them back as pixels, whole documents or object lines. Both
 * object-line methods share one helper, which changes the context's display settings only while
 * the document is made.
 */
#include "graphtest.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace graphtest {

TestGraph::TestGraph(int W, int H, double xs, double xe, double ys, double ye)
    : bitmap(W, H, QImage::Format_ARGB32_Premultiplied)
{
    // The context works on the bitmap member, which is built before this body runs and outlives
    // the grfree call in the destructor.
    grc = grinit(&bitmap, nullptr, nullptr);
    setViewport(xs, xe, ys, ye);
}

TestGraph::~TestGraph() { grfree(grc); }

void TestGraph::setViewport(double xs, double xe, double ys, double ye)
{
    grc->xscalestart = xs;
    grc->xscaleend = xe;
    grc->yscalestart = ys;
    grc->yscaleend = ye;
    grsetscale(grc);
}

void TestGraph::bare()
{
    grc->frame = false;
    grc->axes = false;
    grc->title.clear();
}

namespace {

// The lines the objects of the layers wrote: the document of the graph with
// nothing drawn around the layers, from the first clip to the end, without
// the lines that switch the clip to the plot area on and off (marks and
// texts are drawn outside it).
std::vector<std::string> objectLines(grcontextP grc, bool pdf)
{
    const bool frame = grc->frame, axes = grc->axes, legend = grc->legend, colorscale = grc->colorscale;
    const QString title = grc->title;
    grc->frame = grc->axes = grc->legend = grc->colorscale = false;
    grc->title.clear();
    const std::vector<std::string> lines = splitLines(pdf ? grpdfdocument(grc) : grsvgdocument(grc));
    grc->frame = frame;
    grc->axes = axes;
    grc->legend = legend;
    grc->colorscale = colorscale;
    grc->title = title;
    const int W = grc->bitmap->width(), H = grc->bitmap->height();
    // Must match a whole line, trailing space included: a 360 x 360 bitmap gives "q 60 70 240 220
    // re W n ".
    const std::string open = pdf ? "q 60 70 " + std::to_string(W - 120) + " " + std::to_string(H - 140) + " re W n "
                                 : R"svg(<g clip-path="url(#cliprect)">)svg";
    const std::string close = pdf ? "Q " : "</g>", end = pdf ? "endstream" : "</svg>";
    std::vector<std::string> out;
    // Without an opening clip line, find returns the end and the result is empty.
    auto line = std::find(lines.begin(), lines.end(), open);
    for (; line != lines.end() && *line != end; ++line)
        if (*line != open && *line != close && !line->empty())
            out.push_back(*line);
    return out;
}

} // namespace

std::vector<std::string> TestGraph::svgObjects() { return objectLines(grc, false); }

std::vector<std::string> TestGraph::pdfObjects() { return objectLines(grc, true); }

bool near(const QColor &a, const QColor &b, int tolerance)
{
    // Each channel is compared separately and the limit is inclusive: with tolerance 8, red 100
    // matches 108 but not 109.
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::vector<std::pair<double, double>> corners(const grobject &o)
{
    std::vector<std::pair<double, double>> out;
    // Both lists must exist; if their lengths differ, the unpaired tail is dropped.
    const size_t n = std::min(o.pointlistx->size(), o.pointlisty->size());
    for (size_t i = 0; i < n; ++i)
        out.push_back({(*o.pointlistx)[i], (*o.pointlisty)[i]});
    return out;
}

} // namespace graphtest
