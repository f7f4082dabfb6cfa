#pragma once
// A graph on a bitmap for the engine's tests, with helpers that cut the
// documents into lines and pick out what the objects wrote.

#include "documenttest.h"
#include "graph/graphUnit.h"

#include <QColor>
#include <QImage>
#include <string>
#include <vector>

namespace graphtest {

// A W x H bitmap. The default viewport makes world and pixel coordinates easy
// to relate: 360 x 360 pixels, x 0..240 and y 0..220, one pixel per unit, so
// world (x, y) lies at pixel (60 + x, 290 - y).
class TestGraph {
public:
    explicit TestGraph(int W = 360, int H = 360, double xs = 0, double xe = 240, double ys = 0, double ye = 220);
    ~TestGraph();
    TestGraph(const TestGraph &) = delete;
    TestGraph &operator=(const TestGraph &) = delete;

    void setViewport(double xs, double xe, double ys, double ye);
    // No frame, axes or title: the documents then hold only the objects.
    void bare();

    void draw() { grdraw(grc); }
    std::string svg() { return grsvgdocument(grc); }
    std::string pdf() { return grpdfdocument(grc); }
    // The lines the objects of layers 0..3 wrote, inside the clip to the
    // plot area or, for marks and texts, outside it.
    std::vector<std::string> svgObjects();
    std::vector<std::string> pdfObjects();
    QColor pixel(int x, int y) const { return bitmap.pixelColor(x, y); }

    QImage bitmap;
    grcontextP grc = nullptr;
};

using testsupport::countOf;
using testsupport::expectValidPdf;
using testsupport::expectValidSvg;
using testsupport::hasLine;
using testsupport::runTool;
using testsupport::splitLines;
using testsupport::toolAvailable;
using testsupport::writeTemp;

bool near(const QColor &a, const QColor &b, int tolerance = 8);

// The points of a Polyline or Polygon object as (x, y) pairs.
std::vector<std::pair<double, double>> corners(const grobject &o);

} // namespace graphtest
