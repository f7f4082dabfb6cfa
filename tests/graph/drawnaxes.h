#pragma once
// The tick labels a graph writes into its SVG document, each beside the value
// at its tick's place, for the tests of any dialog that draws axes.

#include "documenttest.h"
#include "graph/graphUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>
#include <vector>

namespace graphtest {

struct DrawnAxis {
    std::vector<std::string> labels;
    std::vector<double> ticks; // the value at each label's tick
};

// A tick label in an SVG document: its text, the pixel of its tick along
// the axis (x on the horizontal axis, y on the vertical one), and whether it
// stands turned, reading upwards.
struct DrawnLabel {
    std::string text;
    double at;
    bool turned;
};

// The horizontal axis's labels stand centred 16 pixels below the plot area,
// or turned with their baseline 4 pixels right of the tick, ending 7 pixels
// below the plot area; the vertical axis's end 8 pixels left of the axis with
// their baseline 4 pixels below their tick.
inline void drawnlabels(grcontextP grc, const std::string &svg, std::vector<DrawnLabel> &x, std::vector<DrawnLabel> &y)
{
    const double bottom = grc->top + grc->height; // the pixel row of yscalestart
    for (const testsupport::SvgText &t : testsupport::svgTexts(svg)) {
        if (t.anchor == "middle" && t.y == bottom + 16)
            x.push_back({t.text, t.x, false});
        else if (t.anchor == "end" && t.x == grc->left - 8)
            y.push_back({t.text, t.y - 4, false});
    }
    static const std::regex turned(
        R"re(<text transform="translate\(([-0-9.e]+),([-0-9.e]+)\),rotate\(-90\)" font-size="[^"]*" text-anchor="end" fill="black" font-family="Arial">([^<]*)</text>)re");
    for (auto it = std::sregex_iterator(svg.begin(), svg.end(), turned); it != std::sregex_iterator(); ++it)
        if (std::stod((*it)[2]) == bottom + 7)
            x.push_back({(*it)[3], std::stod((*it)[1]) - 4, true});
}

// Each label beside the value at its tick's place, negated or as its
// absolute value where the graph says.
inline void drawnaxes(grcontextP grc, DrawnAxis &x, DrawnAxis &y)
{
    const auto shown = [](double v, bool negative, bool absolute) {
        v = negative ? -v : v;
        return absolute ? std::fabs(v) : v;
    };
    std::vector<DrawnLabel> xs, ys;
    drawnlabels(grc, grsvgdocument(grc), xs, ys);
    const double bottom = grc->top + grc->height; // as drawn

    for (const DrawnLabel &l : xs) {
        x.labels.push_back(l.text);
        x.ticks.push_back(shown(grc->xscalestart + (l.at - grc->left) / grc->scalex, grc->negativex,
                                grc->absolutex || (grc->flipaxes && grc->absolutey)));
    }
    for (const DrawnLabel &l : ys) {
        y.labels.push_back(l.text);
        y.ticks.push_back(shown(grc->yscalestart + (bottom - l.at) / grc->scaley, grc->negativey,
                                grc->absolutey && !grc->flipaxes));
    }
}

// Every tick label of the graph's axes reads as its tick's value and no two
// read alike; at least `atleast` labels in all.
inline void expectaxesshowticks(grcontextP grc, const std::string &what, size_t atleast = 2)
{
    DrawnAxis x, y;
    drawnaxes(grc, x, y);
    EXPECT_GE(x.labels.size() + y.labels.size(), atleast) << what;
    testsupport::expectLabelsShowTicks(x.labels, x.ticks, what + " x");
    testsupport::expectLabelsShowTicks(y.labels, y.ticks, what + " y");
}

} // namespace graphtest
