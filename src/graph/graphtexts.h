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
// PDF counterparts.
void rotatedtext(grcontextP grc, TCanvas &canvas, double x, double y, double angle, const QString &text);

// The margin labels stand this many pixels off the plot area.
constexpr double marginlabelgap = 6;
// The pixels from the plot area's edge to the far end of the widest margin
// label of a kind (Toplabel or Rightlabel) as drawmarginlabel places them; 0
// without such labels. The margins grow to hold them (fitmargins).
double marginlabelroom(const grcontext &grc, const TCanvas &canvas, otype kind);

// Draw routine of the text kinds on layers 0 to 3, and of the margin labels.
void drawtextobject(grcontextP grc, int index, TCanvas &canvas);
void drawmarginlabel(grcontextP grc, int index, TCanvas &canvas);
// The margin labels of a kind (Toplabel or Rightlabel) are drawn for every
// step-th index from 1: where neighbours would meet at the graph's font and
// turn, the step grows until they keep apart, as tick labels do.
int marginlabelstep(grcontextP grc, TCanvas &canvas, otype kind);
