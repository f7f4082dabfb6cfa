#pragma once
// Polyline and polygon objects: the points of pointlistx and pointlisty in
// world coordinates, drawn where they fall (the plot-area clip cuts them).

#include "graph/graphrecord.h"

class TCanvas;

void drawpolyline(grcontextP grc, int index, TCanvas &canvas);
void drawpolygon(grcontextP grc, int index, TCanvas &canvas);
// A polygon object that need not be in the display list.
void drawpolygonobject(grcontextP grc, const grobject &o, TCanvas &canvas);
