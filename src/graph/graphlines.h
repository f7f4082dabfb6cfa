#pragma once
// Line objects (segments clipped to the viewport), horizontal and vertical
// error bars with end caps, and bubbles (circles of a given radius).

#include "graph/graphrecord.h"

class TCanvas;

// A segment; width in pixels, -1 for the graph's penwidth. Nothing is added
// when a coordinate is the missing value.
void addline(grcontextP grc, double x1, double y1, double x2, double y2, int tag, TAlphaColor colour,
             TStrokeDash style, double width);
// Many segments as one Segments object on layer tag, in one dash style, drawn
// in their order as the same segments each added by addline would be. Those
// with a missing coordinate are left out.
void addlineseries(grcontextP grc, std::vector<SeriesSegment> segments, int tag, TStrokeDash style);
// The Line object that segment k of a Segments object stands for.
grobject lineobject(const grobject &series, size_t k);
void addhoribarline(grcontextP grc, double x1, double x2, double y, int tag, TAlphaColor colour, TStrokeDash style);
void addvertbarline(grcontextP grc, double y1, double y2, double x, int tag, TAlphaColor colour, TStrokeDash style);
// A bubble on layer 1: radius r in x units, or in pixels when colormapped,
// when it is also filled with the gradient colour of value.
void addbubble(grcontextP grc, double x, double y, double r, TAlphaColor colour, TAlphaColor fillcolour,
               bool colormapped, double value);

// A Line, or a Segments object, which looks at its task's cancel flag every
// few thousand segments.
void drawline(grcontextP grc, int index, TCanvas &canvas);
void drawbarline(grcontextP grc, int index, TCanvas &canvas);
void drawbubble(grcontextP grc, int index, TCanvas &canvas);
