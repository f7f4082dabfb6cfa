#pragma once
// Text objects: horizontal texts starting at, ending at or centred on their
// point (Txt, TxtRight, TxtCenter), texts turned by the graph's
// vertfontrotation (TxtRot), and numbered labels in the top and right margins
// (Toplabel, Rightlabel, drawn after the axes and only on layer 10).

#include "graph/graphrecord.h"

class TCanvas;

// A text added with visible off is not kept: it would never be drawn.
void addtext(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text, bool visible);
void addtextright(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text,
                  bool visible);
void addtextcenter(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text,
                   bool visible);
// A centred text labelling a tick of a scale the plot draws itself (the
// radar chart's rings): it keeps the tick's value and the scale's step, and
// is read with the axes' tick labels (axisticklabels).
void addticktext(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text, double value,
                 double step);
// A label of the plot's own frame, such as the percentages of a ternary
// grid: a Txt marked by pin 1, drawn wherever its point lies on the bitmap,
// in the margin too, and left in place by the label de-overlap.
void addframelabel(grcontextP grc, double x, double y, int layer, TAlphaColor colour, const QString &text);
void addtextrot(grcontextP grc, double x, double y, int layer, int pin, TAlphaColor colour, const QString &text);
// Label number index of count.
void addtoplabel(grcontextP grc, double index, double count, int layer, TAlphaColor colour, const QString &text);
void addrightlabel(grcontextP grc, double index, double count, int layer, TAlphaColor colour, const QString &text);

// Text in the canvas fill colour turned by angle degrees (clockwise on the
// screen) about its top-left corner placed at pixel (x, y), with its SVG and
// PDF counterparts; size: the canvas font's size in pixels, where it is not
// the graph's.
void rotatedtext(grcontextP grc, TCanvas &canvas, double x, double y, double angle, const QString &text,
                 double size = 0);

// The margin labels stand this many pixels off the plot area.
constexpr double marginlabelgap = 6;
// The pixels from the plot area's edge to the far end of the widest margin
// label of a kind (Toplabel or Rightlabel) as drawmarginlabel places them; 0
// without such labels. The margins grow to hold them (fitmargins).
double marginlabelroom(const grcontext &grc, const TCanvas &canvas, otype kind);

// Draw routine of the text kinds on layers 0 to 3, and of the margin labels.
void drawtextobject(grcontextP grc, int index, TCanvas &canvas);
// A margin label, in the canvas's font of size pixels.
void drawmarginlabel(grcontextP grc, int index, TCanvas &canvas, double size);
// Every margin label is drawn, whole. Where neighbours would meet at the
// graph's font and turn, they are drawn in a smaller font, down to
// marginlabelfloor pixels (6 points on a 96 dpi screen); a picture that
// gives each label marginlabelpitch pixels along its margin keeps the
// graph's font (the tree windows grow their picture so, and scroll).
constexpr double marginlabelfloor = 8;
double marginlabelsize(grcontextP grc, TCanvas &canvas, otype kind);
// The pixels along the margin that one label line takes in the given font
// and pixel size, the space to its neighbour included.
double marginlabelpitch(const QString &font, double size);
// The length in pixels of a picture whose plot area gives count labels in a
// row along a margin (or a tree's count tips) that pitch at the graph's
// font, its least margins besides; at least the minimum given. Without a
// graph, the minimum.
int marginlabellength(const grcontext *grc, int count, int minimum);
