#pragma once
// What the point-pattern windows share: the selected points with the
// two-column checks and their messages, the rectangle of the random
// patterns, and the small pieces of their windows.

#include "graph/graphrecord.h"
#include "spatial/csrcurves.h"
#include "spatial/pairintake.h"

#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

class QComboBox;
class QProgressBar;
class QToolButton;
class QWidget;
class TgraphPanel;
namespace platform {
class BackgroundTask;
class ResultGrid;
} // namespace platform

// The selection's complete pairs; false after showing the refusal, "Zero
// area" among them for points that all lie at one place. columns,
// when given, receives the selection itself (row names, groups, colours).
bool takepatternpoints(ColumnPairs &points, TcolumnsP *columns = nullptr);
// The points with the rectangle random patterns are drawn in; false (and
// nothing changed) after a refusal, the last being "Zero area".
bool takepatternrectangle(ColumnPairs &points, PatternRectangle &rectangle);

// The progress and stop of total random patterns in a background task.
std::function<bool(int done)> patternprogress(int total);

// The progress bar of a window's random patterns at the front of its button
// row; Compute waits while the task runs.
QProgressBar *patternprogressbar(QWidget *buttonRow, platform::BackgroundTask &task, QWidget *computeButton);
// Begins a plot against "Distance" (axes on, no x labels) and returns its graph.
grcontextP begindistanceplot(TgraphPanel *panel, Tprocedure replot);

QComboBox *patterncombo(const char *name, std::initializer_list<const char *> items, int chosen);
// A "Compute" button appended to the panel's option column.
QToolButton *patterncomputebutton(TgraphPanel *panel);
// A tab page named pagename filled by the grid TMSFMXGrid1.
QWidget *patterngridpage(const char *pagename, platform::ResultGrid *&grid);
// The spreads of the points' x and of their y: the range of each axis, or
// of the other where one has none (points on a line). Coordinates print to
// the digits of their axis's spread.
std::pair<double, double> placespreads(const ColumnPairs &points);
// Headers in row 0, column c holding (*columns[c])[1..rows] in general
// format with precision digits, or more where values differ, and for a
// column of places with spreads[c] above 0 the digits of that spread.
void fillpatterncolumns(platform::ResultGrid *grid, const QStringList &headers,
                        const std::vector<const TarrayD *> &columns, int rows, int precision,
                        const std::vector<double> &spreads = {});
