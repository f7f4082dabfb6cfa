#pragma once
// Axes, ticks and grid lines: drawn by the drawing pass after the objects
// (drawaxes, when the graph's axes flag is set) and after layer 0 (drawgrid,
// when grid is set).

#include "graph/graphrecord.h"

#include <QRectF>
#include <QString>
#include <vector>

class TCanvas;

// A nice tick layout for [min, max] with at least `ticks` ticks: ticks stand at
// first, first + step, ... while below last. fail is 1 (and nothing else set)
// when min > max or ticks <= 1. decimals, useexp, intlabels and digits say how
// the labels are written (ticklabel): with 5 significant digits, or with as
// many more as it takes for neighbouring ticks inside [min, max] to read
// differently (ticks far from zero, such as 1000000.5 beside 1000001).
struct TickLayout {
    double first = 0, step = 0, last = 0;
    int fail = 1, decimals = 0;
    bool useexp = false, intlabels = false;
    int digits = 7; // the most significant digits of a label in fixed format
};
TickLayout ticklayout(double min, double max, int ticks);
void ticksteps(double min, double max, int ticks, double &first, double &step, double &last, int &fail,
               int &decimals, bool &useexp, bool &intlabels);

// The text of a tick value in the format ticksteps chose, "." as separator:
// fixed format switches to scientific beyond `digits` digits before the
// separator.
QString ticklabel(double v, int decimals, bool useexp, bool intlabels, int digits = 7);
QString ticklabel(double v, const TickLayout &layout);

// Widens the margins so that what stands in them keeps within the bitmap:
// the left one (grc->left, at least 60 pixels) for the labels left of the
// plot area and the vertical axis's title, which stands outside the widest
// of them; the top one (grc->top, at least 70) for the top margin labels;
// the right one (grc->right, at least 60) for the right margin labels and
// the colour scale. Rescales when one changes.
void fitmargins(grcontextP grc, const TCanvas &canvas);
void drawaxes(grcontextP grc, TCanvas &canvas);
// The pixel boxes of the tick labels drawaxes writes (none without axes).
std::vector<QRectF> ticklabelboxes(grcontextP grc, const TCanvas &canvas);
// The tick labels drawaxes writes, each with the value its tick stands at
// and the step between ticks, in the axis's units: on a log (logbase 10) or
// linearised (logbase 2) axis the power the label shows. For tests that the
// labels read as their ticks.
struct AxisTickLabel {
    bool horizontal = true;
    double value = 0, step = 0;
    int logbase = 0;
    QString text;
};
std::vector<AxisTickLabel> axisticklabels(grcontextP grc, const TCanvas &canvas);
void drawgrid(grcontextP grc, TCanvas &canvas);
