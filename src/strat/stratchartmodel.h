#pragma once
// The stratigraphic chart without its widgets: the chart-wide settings, its
// panels (each a column of the chart showing data against the shared level
// axis), and the scale and coordinate functions every drawing routine uses.
//
// Levels are depths (growing downwards, bottomlevel > toplevel) or heights
// (growing upwards, bottomlevel < toplevel); either way bottomlevel is drawn
// at the bottom of the plot area and toplevel at its top.

#include "numlib/records.h"
#include "platform/graphexport.h"

#include <QString>
#include <QStringList>
#include <vector>

// The panel kinds in the order of the kind list.
enum class PanelKind { Line, Dots, LineDots, Silhouette, Bars, Stacked, Spindle, Zones, Lithology };

// "Line", "Dots", "Line+dots", "Silhouette", "Bars", "Stacked", "Spindle",
// "Zones", "Lithology".
const QStringList &panelkindnames();

// Kinds drawn once per numeric data column, with ticks on their value axis.
inline bool iscurvekind(PanelKind k) { return k <= PanelKind::Bars; }

struct StratPanel {
    int graphwidth = 100;        // pixels on the chart; the last 20 are the gap to the next panel
    QString title;
    int depthcol = 0;            // level column, counted from 0 in the selection
    int datacol = 0, data2col = 0; // first and last data column
    PanelKind kind = PanelKind::Line;
    bool levelsleft = false, levelsright = false;
    // The texts of the "X start:" and "X end:" edits.
    QString xstarttext = QStringLiteral("0"), xendtext = QStringLiteral("100");
    // The value range across the plot area.
    double xstart = 0, xend = 100;
    // The texts the last reset wrote into the x edits: while an edit still
    // holds its text the exact range of the data stays in use (the text has
    // only 5 significant digits and would cut off the extreme values).
    QString resetxstarttext, resetxendtext;
};

struct StratChart {
    int leftmargin = 50, rightmargin = 10, topmargin = 40, botmargin = 40;
    int chartheight = 375;
    double bottomlevel = 0, toplevel = 0;
    bool depth = false;          // "Levels are depths"
    int levelticks = 11;         // "Level tick marks"
    QString fontname = QStringLiteral("Segoe UI");
    int fontsize = 9;
    // The selection the panels take their columns from; null while there is none.
    const Tcolumns *columns = nullptr;
    std::vector<StratPanel> panels;
    // The level scale of the last redraw.
    double valmin = 0, step = 0, valmax = 0;
    // The tick labels of the last redraw: each panel's level axis and value
    // axis that has them ("panel 1 levels", "panel 1 values", ...).
    std::vector<platform::DrawnAxis> drawnaxes;

    int chartwidth() const;
    // The canvas x of the left edge of panel g (from 0).
    int panelstart(int g) const;
};

// The level axis as drawn: the chart's geometry and its level range, a range
// with equal ends widened as SCALE widens one.
struct LevelFrame {
    int chartheight = 375, topmargin = 40, botmargin = 40;
    double bottomlevel = 0, toplevel = 0;
    bool depth = false;
};
LevelFrame levelframe(const StratChart &chart);

// A range with equal ends as SCALE widens it: v < 0 gives v to 0, 0 gives
// 0 to 1, v > 0 gives 0 to v. Other ranges are left as they are.
void widenrange(double &lo, double &hi);

// Axis scaling (the graphs' ticklayout: AS 96 with the step units 1, 1.5, 2,
// 2.5, 5, 7.5, 10): about N ticks from VALMIN by STEP to VALMAX covering
// FMN..FMX; the labels come from ticklabels. IFAULT = 1, with the outputs left as
// they were, for FMN > FMX, N <= 1 or a range that is not a finite number.
void SCALE(double FMN, double FMX, int N, double &VALMIN, double &STEP, double &VALMAX, int &IFAULT);

// The canvas y of level d.
double dconvert(const LevelFrame &f, double d);
// The level lies in the shown range.
bool levelinside(const LevelFrame &f, double d);
// Level d and value x of panel g (left edge startx) become canvas y and x.
void transpoint(const LevelFrame &f, const StratPanel &g, int startx, double &d, double &x);
// Level d in the shown range and value x in the panel's xstart..xend.
bool inside(const LevelFrame &f, const StratPanel &g, double d, double x);

// The extremes over all panels' level columns, in the order of the level
// mode: depths give the largest as bottoml and the smallest as topl, heights
// the reverse. Without levels (no selection, no panel, no number) the start
// values: -2147483647 and 2147483647 (depths), or the reverse (heights).
void bracketlevels(const StratChart &chart, double &bottoml, double &topl);
// Widens the chart's level range to take in all panels' levels.
void extendlevels(StratChart &chart);

// The values of a column at the rows of the selection (1 to numrows), in
// line with every other column; a "String" column has only missing values.
TarrayD columnbyrow(const Tcolumns &columns, const Tcolumn &column);
// The texts of a "String" column at the rows of the selection (1 to
// numrows; element 0 unused), empty where the column has no cell.
QStringList textsbyrow(const Tcolumns &columns, const Tcolumn &column);
bool istextcolumn(const Tcolumn &column);
