#pragma once
// The panel kinds that show text columns as intervals between consecutive
// levels. With the panel's levels sorted ascending (depths, 1..n) and the
// row of each (order[i] is the selection row of depths[i]), interval i runs
// from depths[i] to depths[i + 1] and takes the text (and width) of row
// order[i]; the last level starts no interval. An interval is drawn when its
// row has a text, both its levels are present and its starting level lies
// in the shown range.

#include "strat/stratchartdraw.h"

#include <QLineF>
#include <QRectF>
#include <QStringList>
#include <vector>

// The colour of a chronostratigraphic unit by its exact name (letter case
// and blanks count); white for a name not in the table.
TAlphaColor zonecolour(const QString &name);

// Zones: a box across the plot width in the colour of its name, outlined in
// black, with the name upright in it (also in SVG and PDF).
void drawzones(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const QStringList &texts,
               const TarrayD &order);

// The black marks of a lithology box: grains (ellipses, filled or outlined),
// and lines for dashes, bricks, crosses and the diagonals.
struct LithoPattern {
    std::vector<QRectF> grains;
    bool filledgrains = true;
    std::vector<QLineF> lines;
};

// The pattern of a rock code (upper case) in the box from canvas x left,
// BW wide, between y1 and y2 (y1 <= y2). Grains move a little at random
// (from the run-time generator) every time.
LithoPattern lithopattern(const QString &code, int left, double y1, double y2, double BW);

// Lithology: the "Data start" column holds the rock codes; with more than
// one column in the panel the next one holds each row's width as a
// percentage of the plot width (missing: 100; held to 0..100). Each box is
// light gray under its pattern and is cut at the plot area; SVG and PDF get
// the same boxes, grains and lines.
void drawlitho(ChartOutput &out, const CurvePanel &p, const Tcolumns &columns, const TarrayD &depths,
               const TarrayD &order);
