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
// when min > max or ticks <= 1. decimals, useexp and intlabels say how the
// labels are written (ticklabel).
void ticksteps(double min, double max, int ticks, double &first, double &step, double &last, int &fail,
               int &decimals, bool &useexp, bool &intlabels);

// The text of a tick value in the format ticksteps chose, "." as separator.
QString ticklabel(double v, int decimals, bool useexp, bool intlabels);

// Widens the left margin (grc->left, at least 60 pixels) so that the labels
// left of the plot area and the vertical axis's title, which stands outside
// the widest of them, keep within the bitmap; rescales when it changes.
void fitleftmargin(grcontextP grc, const TCanvas &canvas);
void drawaxes(grcontextP grc, TCanvas &canvas);
// The pixel boxes of the tick labels drawaxes writes (none without axes).
std::vector<QRectF> ticklabelboxes(grcontextP grc, const TCanvas &canvas);
void drawgrid(grcontextP grc, TCanvas &canvas);
