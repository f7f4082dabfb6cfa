#pragma once
// The colour vocabulary of graphs: continuous gradients that turn a value into
// a colour, the discrete schemes that colour series and groups, the gray
// conversion used when a graph is drawn without colours, the names of the
// sixteen point symbols, and the colour-scale bar and legend drawn in the
// margins.

#include "graph/graphrecord.h"

#include <QString>
#include <QStringList>
#include <vector>

class TCanvas;

// The colour of value on the graph's gradient (colorscheme 0 "Cold-hot",
// 1 "Grayscale", 2 "Flame", 3 "Autumn", 4 "Correlation", 5 "Blue-yellow")
// over colorscalemin..colorscalemax; always opaque. The missing value (and a
// value that is not a number) gives white.
TAlphaColor gradientcolor(const grcontext &grc, double value);

// Fills colours[0..n-1] from a discrete scheme: 0 "Blue-yellow", 1 "Pastels",
// 2 "Primaries", 3 "Grays"; another scheme leaves them unchanged. The array
// grows to n entries when it is shorter.
void makepalette(TarrayCol &colours, int n, int scheme);

// Opaque gray of the mean of red, green and blue.
TAlphaColor colortogray(TAlphaColor c);

// The point symbols of the row attributes by index 0..15 ("Dot", "Plus", ...);
// empty for another index. symbolindex compares exactly and gives 0 for an
// unknown name.
QString symbolname(int index);
int symbolindex(const QString &name);
// The index of a symbol name, -1 for a name that is none of the sixteen.
int findsymbol(const QString &name);

// Drawn by the drawing pass when colorscale and legend are set. The colour
// scale stands in the right margin, which grows to hold its labels: the
// pixels it takes from the plot area's edge are colorscaleroom.
void drawcolorscale(grcontextP grc, TCanvas &canvas);
double colorscaleroom(const grcontext &grc, const TCanvas &canvas);
// The colour scale's ticks from its foot up, at nice values between its ends
// (about four of them; both ends where fewer than two nice values fall
// between), their labels and the step between them.
struct ColourTicks {
    std::vector<double> values;
    QStringList labels;
    double step = 0;
};
ColourTicks colorscaleticks(const grcontext &grc);
// The legend stands in the top margin, which grows to hold its rows: the
// pixels from the picture's top edge to the plot area that it takes, at a
// top margin of highest pixels at most (0 without entries).
void drawlegend(grcontextP grc, TCanvas &canvas);
double legendroom(const grcontext &grc, const TCanvas &canvas, double highest);
