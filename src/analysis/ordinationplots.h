#pragma once
// The 2D plots that the ordination dialogs share: the scatter of the rows on
// two axes with group decorations and biplot vectors, the bar plot of one
// axis's loadings with limits, and the scree plot with limits and the broken
// stick. Each draws into a graph that the dialog has cleared and scaled
// (grsetscale); the dialog then autoscales and draws it. Beside them the
// summary grid of eigenvalues that the principal components dialogs share,
// the page of their Summary tab, their graph tabs and the controls of their
// scatter tab.

#include "graph/graphrecord.h"
#include "numlib/records.h"

#include <QString>
#include <QWidget>
#include <functional>

class QCheckBox;
class QComboBox;
class QVBoxLayout;
class TgraphPanel;
namespace platform {
class ResultGrid;
}

namespace ordplot {

constexpr TAlphaColor Blue = 0xFF0000FFu, Green = 0xFF008000u, Black = 0xFF000000u, Red = 0xFFFF0000u;
constexpr TAlphaColor Cyan = 0xFF00FFFFu;

// The name of axis k (from 1) in grids, lists and axis labels.
QString axisname(int k);

// What the scatter shows beside the rows' symbols.
struct Tscatteroptions {
    bool ellipses = false, hulls = false, mst = false, rowlabels = false, grouplabels = false;
    bool symbols = true;
    TAlphaColor labelcolour = Blue;
};

// The distance of rows i and j (1-based) for the spanning tree.
using Trowdistance = std::function<double(int i, int j)>;

// The rows of data at (x[i], y[i]) in their symbols and colours, their row
// labels (always added, shown as rowlabels says), and the first group
// column's hulls, ellipses and labels; the spanning tree by distance.
void plotrowscatter(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data,
                    const Tscatteroptions &o, const Trowdistance &distance);

// The length of the longest biplot vector: 0.7 of the range of y[1..].
double biplotlength(const TarrayD &y);
// A line from the origin to (L vx[j], L vy[j]) with names[j - 1] at its end
// for every j; a vector with an undefined end (NaN) is left out. The names
// are in labelcolour, 0 for the vectors' colour.
void plotbiplotvectors(grcontextP grc, const TarrayD &vx, const TarrayD &vy, double L, const QStringList &names,
                       TAlphaColor colour, TAlphaColor labelcolour = 0);

// Bars of values[1..n] at x = 1..n labelled with names on the x axis, with
// the limits lo[j]..hi[j] as black bars when given (non-empty).
void plotloadingbars(grcontextP grc, const TarrayD &values, const QStringList &names, const TarrayD &lo,
                     const TarrayD &hi, TAlphaColor colour = Cyan);

// The broken-stick percentages of q components: (100 / q) sum_{k=i..q} 1/k.
TarrayD brokenstick(int q);
// The percentages[1..q] joined and dotted in blue, their limits when given,
// and with brokenstickline the broken stick in red dash-dot.
void plotscree(grcontextP grc, const TarrayD &percentages, const TarrayD &lo, const TarrayD &hi,
               bool brokenstickline);
// The x range 0..count + 1 after grautoscale; few categories get a tick each.
void setcategoryrange(grcontextP grc, int count, bool tickeach);
// The whole scree graph of a panel: axes titled "Component" and
// "Eigenvalue %", plotscree of the percentages (and limits), autoscaled over
// 0..q + 1 with a tick per component when few; replot redraws it.
void drawscree(TgraphPanel *panel, const TarrayD &percentages, const TarrayD &lo, const TarrayD &hi,
               bool brokenstickline, const std::function<void()> &replot);

// The scores grid: the row names down column 0, "PC k" (or heading(k))
// over column k and scores(k)[i] (5 digits) in row i, for rows 1..M and
// components 1..numcomp.
void fillscoregrid(platform::ResultGrid &g, const QStringList &rownames, int M, int numcomp,
                   const std::function<TarrayD(int k)> &scores, const std::function<QString(int k)> &heading = {});

// A number of a result grid in the general format with `digits` significant
// digits; "NA" when undefined.
QString gridnumber(double v, int digits);

// "PC" (or heading), "Eigenvalue" and "% variance" of components
// 1..numcomp (6 and 5 digits), with bootcolumns two more columns that hold
// the limits lo[k] and hi[k] of the percentages under "Eig 2.5%" and
// "Eig 97.5%" when they are given (non-empty) and stay empty otherwise.
// With limits, redrawn bootstrap replicates are counted in a row beneath.
void fillsummarygrid(platform::ResultGrid &g, const TarrayD &d, int numcomp, double total, bool bootcolumns,
                     const TarrayD &lo, const TarrayD &hi, const QString &heading = QStringLiteral("PC"),
                     int redrawn = 0);

// The page of the tab "Summary", named pagename: summaryGrid at the left,
// the column of options at its right (`width` pixels wide when given), which
// the caller fills and ends with a stretch.
QWidget *summarypage(platform::ResultGrid *&grid, QVBoxLayout *&column, const char *pagename, int width = 0);

// A caption above its control in a column of options.
void addlabelled(QVBoxLayout *column, const QString &caption, QWidget *control);

// A graph panel named tab whose paint box and settings button carry the
// given names; its bitmap starts at width x height when given.
TgraphPanel *graphtab(QWidget *dialog, const char *tab, const char *paintbox, const char *button, int width = 0,
                      int height = 0);

// The axis boxes and check boxes of a principal components scatter tab; a
// dialog or view holds them as its own members.
struct Tpcascattercontrols {
    QComboBox *pc1Combo = nullptr, *pc2Combo = nullptr;
    QCheckBox *ellipseCheck = nullptr, *convexCheck = nullptr, *mstCheck = nullptr, *labelsCheck = nullptr,
              *grouplabelsCheck = nullptr, *biplotCheck = nullptr, *triplotCheck = nullptr, *scaleCheck = nullptr;

    // Adds them to panel, the triplot check (disabled) only when asked, the
    // biplot check unless told otherwise. A change of any of them calls
    // redraw, of the scale check rescaled, both in the context of receiver.
    void addscattercontrols(TgraphPanel *panel, bool triplot, QObject *receiver, const std::function<void()> &redraw,
                            const std::function<void()> &rescaled, bool biplot = true);
    // The row scatter's options as the check boxes say.
    Tscatteroptions scatteroptions() const;
};

} // namespace ordplot
