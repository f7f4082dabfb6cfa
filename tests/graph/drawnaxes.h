#pragma once
// The tick labels a graph writes into its SVG document, each beside the value
// at its tick's place, for the tests of any dialog that draws axes.

#include "documenttest.h"
#include "graph/graphUnit.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace graphtest {

struct DrawnAxis {
    std::vector<std::string> labels;
    std::vector<double> ticks; // the value at each label's tick
};

// The horizontal axis's labels stand centred 16 pixels below the plot area,
// the vertical axis's end 8 pixels left of the axis with their baseline 4
// pixels below their tick; each shows the value there negated or as its
// absolute value where the graph says.
inline void drawnaxes(grcontextP grc, DrawnAxis &x, DrawnAxis &y)
{
    const auto shown = [](double v, bool negative, bool absolute) {
        v = negative ? -v : v;
        return absolute ? std::fabs(v) : v;
    };
    const double bottom = grc->top + grc->height; // the pixel row of yscalestart
    for (const testsupport::SvgText &t : testsupport::svgTexts(grsvgdocument(grc))) {
        if (t.anchor == "middle" && t.y == bottom + 16) {
            x.labels.push_back(t.text);
            x.ticks.push_back(shown(grc->xscalestart + (t.x - grc->left) / grc->scalex, grc->negativex,
                                    grc->absolutex || (grc->flipaxes && grc->absolutey)));
        } else if (t.anchor == "end" && t.x == grc->left - 8) {
            y.labels.push_back(t.text);
            y.ticks.push_back(shown(grc->yscalestart + (bottom - (t.y - 4)) / grc->scaley, grc->negativey,
                                    grc->absolutey));
        }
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
