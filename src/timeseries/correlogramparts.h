#pragma once
// Pieces the correlogram dialogs share: the "Plot style" combo, the start of
// a redraw of a correlogram, a series drawn in the chosen style, and the
// "Numbers" pages of their grids. Values that a correlogram leaves
// undefined (NaN) are left out of the graph and shown as "NA".

#include "graph/graphrecord.h"
#include "numlib/arrays.h"

#include <QString>

class QComboBox;
class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

// "Plot style" with the combo plotCombo ("Line", "Bars", "Points") in the
// panel's option column; a change calls replot.
QComboBox *addplotstyle(TgraphPanel *panel, Tprocedure replot);

// Begins a redraw of the panel's graph (axes on, x labels off and the axis
// texts when it is new) and returns it, scaled.
grcontextP begincorrelogram(TgraphPanel *panel, Tprocedure replot, const QString &xtext, const QString &ytext);

// The colours of a series in the three styles.
struct SeriesColours {
    TAlphaColor line, bar, dot;
};
// values[1 ..] at x = offset + i - 1 in the style of plotCombo's index:
// a solid line, bar k of m, or dots.
void plotcorrelogram(grcontextP grc, const TarrayD &values, int offset, int style, int k, int m,
                     SeriesColours colours);
// The values with NaN as missingcode, for the series plots.
TarrayD plottable(const TarrayD &values);

