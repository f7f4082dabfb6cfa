#include "graphtest.h"

#include <cmath>
#include <gtest/gtest.h>

namespace graphtest {

TestGraph::TestGraph(int W, int H, double xs, double xe, double ys, double ye)
    : bitmap(W, H, QImage::Format_ARGB32_Premultiplied)
{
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
std::vector<std::string> between(const std::vector<std::string> &lines, const std::string &open,
                                 const std::string &close)
{
    std::vector<std::string> out;
    bool inside = false;
    for (const std::string &l : lines) {
        if (!inside && l == open) {
            inside = true;
            continue;
        }
        if (inside && l == close)
            break;
        if (inside)
            out.push_back(l);
    }
    return out;
}
} // namespace

std::vector<std::string> TestGraph::svgObjects()
{
    return between(splitLines(svg()), R"svg(<g clip-path="url(#cliprect)">)svg", "</g>");
}

std::vector<std::string> TestGraph::pdfObjects()
{
    const int W = bitmap.width(), H = bitmap.height();
    const std::string clip = "q 60 70 " + std::to_string(W - 120) + " " + std::to_string(H - 140) + " re W n ";
    return between(splitLines(pdf()), clip, "Q ");
}

bool near(const QColor &a, const QColor &b, int tolerance)
{
    return std::abs(a.red() - b.red()) <= tolerance && std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance && std::abs(a.alpha() - b.alpha()) <= tolerance;
}

std::vector<std::pair<double, double>> corners(const grobject &o)
{
    std::vector<std::pair<double, double>> out;
    const size_t n = std::min(o.pointlistx->size(), o.pointlisty->size());
    for (size_t i = 0; i < n; ++i)
        out.push_back({(*o.pointlistx)[i], (*o.pointlisty)[i]});
    return out;
}

} // namespace graphtest
