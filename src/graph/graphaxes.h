#pragma once
// Axes, ticks and grid lines: drawn by the drawing pass after the objects
// (drawaxes, when the graph's axes flag is set) and after layer 0 (drawgrid,
// when grid is set).

#include "graph/graphrecord.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class TCanvas;

// A nice tick layout for [min, max] with at least `ticks` ticks: ticks stand at
// first, first + step, ... while below last. fail is 1 (and nothing else set)
// when min > max or ticks <= 1.
struct TickLayout {
    double first = 0, step = 0, last = 0;
    int fail = 1;
};
TickLayout ticklayout(double min, double max, int ticks);

// The labels of an axis's tick values, in their order. Every label reads back
// as its tick's value (to a millionth of the step, the closest distance of two
// ticks when step is 0), so distinct ticks read distinctly, with the fewest
// digits that do so, in one format for the whole axis: fixed with one count
// of decimals, or scientific with one count of significant digits and two
// exponent digits ("-2.5E-05"; zero reads "0"), whichever writes the longest
// label shorter (fixed on a tie). "." is the separator.
QStringList ticklabels(const std::vector<double> &ticks, double step = 0);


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
