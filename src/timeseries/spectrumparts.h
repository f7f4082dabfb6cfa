#pragma once
// Pieces the spectrum dialogs share: their "Numbers" page and the start of
// a redraw of their graph of power against frequency.

#include "graph/graphrecord.h"
#include "numlib/records.h"

#include <QString>
#include <initializer_list>
#include <utility>

class QLabel;
class QWidget;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

// A page of the given name holding one result grid of the given name.
QWidget *resultgridpage(const char *page, const char *gridname, platform::ResultGrid *&grid);

// The page "TabItemNumbers" holding the one result grid "TMSFMXGrid1".
QWidget *spectrumnumberspage(platform::ResultGrid *&grid);

// Begins a redraw of the panel's graph (axes on and the axis texts
// "Frequency" and "Power" when it is new) and returns it, scaled; the
// caller adds its lines and ends with endplot.
grcontextP beginspectrumplot(TgraphPanel *panel, Tprocedure replot);

// A block of caption labels beside the value labels they name, one row each
// ("Peak power:" beside powLabel); the value labels are made here.
QWidget *captionedvalues(std::initializer_list<std::pair<const char *, std::pair<const char *, QLabel **>>> rows);

// v[1..n] less its least-squares straight line on the positions 1..n.
void detrendonpositions(TarrayD &v, int n);
// The column's rows (gaps counted) with the gaps filled (the nearest value at
// the ends, linear inside) and the straight line removed; false with
// "At least 32 values must be given" for fewer than 32 rows.
bool takefilledseries(const Tcolumn &column, TarrayD &vec, QString &message);

// The powers of m as their log2, none below octaves under the largest's:
// a power of 0 (or a rounding-sized negative) at that floor. Without any
// power every cell is at -octaves.
void log2belowlargest(TarrayDD &m, double octaves);
// m as a colour map over the rectangle (x1, y1)-(x2, y2) (row 1 at the
// top), the colour scale spanning its values and the view on the rectangle.
void addcolourmap(grcontextP grc, const TarrayDD &m, double x1, double y1, double x2, double y2, bool interpolate);
