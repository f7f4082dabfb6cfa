#pragma once
// Axes, ticks and grid lines: drawn by the drawing pass after the objects
// (drawaxes, when the graph's axes flag is set) and after layer 0 (drawgrid,
// when grid is set).

#include "graph/graphrecord.h"
#include "platform/graphexport.h"

#include <QRectF>
#include <QString>
#include <QStringList>
#include <vector>

class TCanvas;

// A nice tick layout for [min, max] with at least `ticks` ticks: ticks stand at
// at(0) = first, at(1), ... while below last. fail is 1 (and nothing else set)
// when min > max or ticks <= 1. A range within the rounding of its values'
// last digits is one value, widened to reach 0 (widenflatrange).
struct TickLayout {
    double first = 0, step = 0, last = 0;
    int fail = 1;
    int count = 0; // at(0) .. at(count - 1), the last at last
    // Tick k: first + k * step as the decimal it stands for (tickvalue).
    double at(double k) const;
    // at(0) .. at(count - 1), at most ticklimit of them; none on a failure.
    std::vector<double> positions() const;
};
constexpr int ticklimit = 100000;
// ticklayout for at least `ticks` ticks, or for more (ten more at most) where
// fewer than two of its ticks fall inside [min, max].
TickLayout ticklayoutinside(double min, double max, int ticks);
TickLayout ticklayout(double min, double max, int ticks);
// first + k * step for a step of a few decimal digits (a nice step) and a
// first tick on its multiples: the double nearest the decimal value, worked
// out in whole multiples of the step's last digit, so that a tick far from 0
// is the decimal its label shows and never a sum of rounded steps. Any other
// step: first + k * step.
double tickvalue(double first, double step, double k);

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
// The tick labels of the graph as drawn, each with the value its tick stands
// at and the step between ticks, in the axis's units (on a log or linearised
// axis the power the label shows): those drawaxes writes ("horizontal axis",
// "vertical axis"), the colour scale's ("colour scale") and the texts of the
// plot's own scales (addticktext, "scale texts"), measured at the graph's
// font on its bitmap (none without one). For tests that the labels read as
// their ticks.
std::vector<platform::DrawnAxis> axisticklabels(grcontextP grc);
void drawgrid(grcontextP grc, TCanvas &canvas);
