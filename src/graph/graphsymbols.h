#pragma once
// Point-symbol objects: sixteen shapes (dot, cross, square, ...) drawn at a
// fixed pixel size scaled by the graph's symbolsize, and the Image kind, one
// of the eight row-symbol pictures.

#include "graph/graphrecord.h"

#include <string>
#include <string_view>
#include <vector>

class DocText;
class TCanvas;

void adddot(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addcross(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addsquare(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addcrossx(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addtriangle(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addcircle(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void adddiamond(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addlinesymbol(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addbar(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addfilledsq(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addstar(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addoval(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addfilledtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addinvtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addfillinvtri(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
void addfilldiamond(grcontextP grc, double x, double y, int layer, TAlphaColor colour);
// A point symbol of any of the sixteen shape kinds.
void addpointsymbol(grcontextP grc, otype kind, double x, double y, int layer, TAlphaColor colour);
// Picture number image (1 to 8); the colour is kept but not drawn.
void addimage(grcontextP grc, double x, double y, int layer, int image, TAlphaColor colour);

// Many points as one Points object on a layer, drawn in their order as the
// same points each added by itself would be.
void addpointseries(grcontextP grc, std::vector<SeriesPoint> points, int layer);
// A Points object as the point objects it stands for, in its order.
std::vector<grobject> pointobjects(const grobject &series);

// The kinds of a single point symbol (Points, a series of them, is none).
bool ispointsymbolkind(otype kind);
// In PDF each shape the point symbols of a graph take is defined once, as a
// form named P and the kind's number, and each symbol places it: the forms of
// the shapes the display list shows.
std::vector<PdfForm> pdfsymbolforms(const grcontext &grc);
// One of the sixteen shapes at pixel (x, y) of a canvas at symbol size
// `size` (the graph's symbolsize), stamped as a graph's symbols are; outlines
// take the canvas's thickness and dash.
void stamppointsymbol(TCanvas &canvas, otype kind, double x, double y, double size, TAlphaColor colour);
// Draw routine of the point kinds, Image and Points included.
void drawpointsymbol(grcontextP grc, int index, TCanvas &canvas);

// The PDF path of an axis-parallel ellipse in page coordinates, drawn from
// four cubic curves inside "q" ... "Q": stroked, filled, both or used as a
// clip; linewidth is written unless it is 1, the translucent state when
// opacity is not empty, and transform (a "cm" operator) first when given.
std::string pdfellipse(double cx, double cy, double rx, double ry, bool stroke, bool fill, bool clip,
                       std::string_view strokecolour, std::string_view fillcolour, double linewidth,
                       std::string_view opacity, std::string_view transform);
// The two ends of such a painted path: "q ", the transform, the line width,
// the colours and the translucent state; and the painting operator and "Q ".
void pdfpathstyle(DocText &t, bool stroke, bool fill, std::string_view strokecolour,
                  std::string_view fillcolour, double linewidth, std::string_view opacity, std::string_view transform);
void pdfpathpaint(DocText &t, bool stroke, bool fill, bool clip);
