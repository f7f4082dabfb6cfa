#pragma once
// What every exported plot must show: each text and each circle of its SVG
// document whole inside the bitmap, measured in the graph's font as the
// drawing pass places them.

#include "graph/graphrecord.h"

#include <QRectF>
#include <string>
#include <vector>

namespace plottest {

// A text or circle of an SVG document and the box it covers.
struct SvgMark {
    std::string element;
    QRectF box;
    bool turned = false; // a text turned by a rotation
};
std::vector<SvgMark> svgmarks(const grcontext &grc, const std::string &svg);
// The marks of the graph's SVG that leave its bitmap by more than a pixel,
// one line each; empty when everything lies inside.
std::vector<std::string> outsidebitmap(grcontextP grc);

} // namespace plottest
