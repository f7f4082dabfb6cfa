#pragma once
// Drawing the stratigraphic chart: the white background, and for every
// panel its title, level axis lines with ticks and labels, bottom axis with
// value ticks, and its content by the routine of its kind. Everything goes to
// one ChartOutput: the bitmap, and during an export the SVG or PDF document.

#include "strat/stratchartmodel.h"
#include "strat/stratchartoutput.h"

#include <QImage>
#include <QPointF>
#include <string>
#include <vector>

// Redraws the whole chart into bitmap, which takes the chart's size. With
// resetscale each panel's x range is taken from its data and written into
// its x texts; without it the x texts give the range (a text that is not a
// number keeps the panel's last range). In Svg or Pdf mode the result is the
// document, else empty. A panel whose columns lie beyond the selection gets
// the message "Mismatch between data selection and chart setup".
std::string redrawchart(StratChart &chart, QImage &bitmap, ChartOutput::Mode mode, bool resetscale);

// The number in the text of an x edit, read as any typed number (with
// either decimal separator); false for a text that is not one.
bool readxtext(QString text, double &value);

// What a curve routine needs to know of its panel: the level axis, the panel
// (with the value range as drawn) and the canvas x of its left edge.
struct CurvePanel {
    const LevelFrame &frame;
    const StratPanel &panel;
    int startx;
};

// The curve kinds, each for one data column: depths are the panel's levels
// sorted ascending (1..n) and vec the column's values in the same order.
// A sample is drawn where its level and value are present and inside the
// shown ranges.
void drawpolyline(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec);
void drawdots(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec);
void drawlinedots(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec);
void drawsilhouette(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec);
void drawbars(ChartOutput &out, const CurvePanel &p, const TarrayD &depths, const TarrayD &vec);

// The points of a path as the bitmap needs them: of each run of consecutive
// points within one of rowparts parts of a pixel row only the first, the
// leftmost, the rightmost and the last, in their order. A line through them,
// or a fill inside them, covers the pixels of the whole path up to a little
// shading; dense curves are drawn much faster. The documents keep every point.
std::vector<QPointF> pixelrowpath(const std::vector<QPointF> &pts, int rowparts);

// Pieces the panel kinds share.
// Level d and value v are present and inside the shown ranges.
bool visible(const CurvePanel &p, double d, double v);
// The canvas point of level d and value v, in single precision as the
// documents write path points.
QPointF pathpoint(const CurvePanel &p, double d, double v);
// The SVG path element of points first..last, then the attributes in tail.
void svgpath(ChartOutput &out, const std::vector<QPointF> &pts, int first, int last, std::string_view tail);
// The PDF lines of points first..last: the start point's line with front
// before it and " m ", then "x y l " for each further point.
void pdfpath(ChartOutput &out, const std::vector<QPointF> &pts, int first, int last, std::string_view front);
// The outline of r in the canvas stroke colour, one pixel wide.
void outlinerect(TCanvas &c, const QRectF &r);
// An opaque box filled with colour and outlined in black: on the canvas, as
// an SVG rect and as a PDF rectangle.
void chartbox(ChartOutput &out, const QRectF &r, TAlphaColor colour);
