/*
 * Building blocks for windows that show spectra: result pages and value blocks, the opening of a
 * power plot, and the preparation of series and power matrices. takefilledseries gives a detrended
 * copy of a column, log2belowlargest turns powers into bounded logarithms in place, and
 * addcolourmap draws a matrix with matching axes and colour scale. Vectors and matrices are read
 * from index 1.
 */
#include "timeseries/spectrumparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphmatrix.h"
#include "graph/graphviewport.h"
#include "numlib/geometry.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QGridLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>

QWidget *resultgridpage(const char *page, const char *gridname, platform::ResultGrid *&grid)
{
    auto *w = named(new QWidget, page);
    auto *layout = new QVBoxLayout(w);
    layout->setContentsMargins(0, 0, 0, 0);
    grid = named(new platform::ResultGrid, gridname);
    layout->addWidget(grid);
    return w;
}

QWidget *spectrumnumberspage(platform::ResultGrid *&grid)
{
    return resultgridpage("TabItemNumbers", "TMSFMXGrid1", grid);
}

grcontextP beginspectrumplot(TgraphPanel *panel, Tprocedure replot)
{
    // Axes and labels are set only when beginplot returns true, the scale in both cases. The
    // caller adds its curves to the returned graph and closes with endplot.
    if (panel->beginplot(std::move(replot))) {
        grcontextP g = panel->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Frequency");
        g->ylabeltext = QStringLiteral("Power");
    }
    grcontextP grc = panel->graph();
    grsetscale(grc);
    return grc;
}

QWidget *captionedvalues(std::initializer_list<std::pair<const char *, std::pair<const char *, QLabel **>>> rows)
{
    auto *block = new QWidget;
    auto *grid = new QGridLayout(block);
    grid->setContentsMargins(0, 0, 0, 0);
    int row = 0;
    for (const auto &[caption, value] : rows) {
        grid->addWidget(new QLabel(QString::fromUtf8(caption)), row, 0);
        *value.second = named(new QLabel, value.first);
        grid->addWidget(*value.second, row++, 1);
    }
    return block;
}

void detrendonpositions(TarrayD &v, int n)
{
    // Row numbers stand in for times: n = 3 gives 1, 2, 3, with element 0 unused.
    TarrayD positions(n + 1);
    for (int i = 1; i <= n; ++i)
        positions[i] = i;
    detrendvec(positions, v, n);
}

bool takefilledseries(const Tcolumn &column, TarrayD &vec, QString &message)
{
    const int n = column.nall;
    if (n < 32) {
        message = QStringLiteral("At least 32 values must be given");
        return false;
    }
    // Takes n + 1 elements because element 0 is unused. Working on this copy leaves the column's
    // data as it was, and the gaps are filled before the trend is fitted to all n positions.
    vec.assign(column.vec.begin(), column.vec.begin() + n + 1);
    interpmissing(vec);
    detrendonpositions(vec, n);
    return true;
}

void log2belowlargest(TarrayDD &m, double octaves)
{
    double largest = 0;
    for (int r = 1; r < m.rows(); ++r)
        for (int c = 1; c < m.cols(); ++c)
            largest = std::max(largest, m[r][c]);
    // The floor hangs from the largest power, so the picture is the same in
    // any unit; with no power at all it hangs from 1.
    const double floor = (largest > 0 ? std::log2(largest) : 0) - octaves;
    for (int r = 1; r < m.rows(); ++r)
        for (int c = 1; c < m.cols(); ++c)
            m[r][c] = m[r][c] > 0 ? std::max(std::log2(m[r][c]), floor) : floor;
}

void addcolourmap(grcontextP grc, const TarrayDD &m, double x1, double y1, double x2, double y2, bool interpolate)
{
    // Starting from the infinities lets the first cell set both ends, even when all values are
    // negative, as logarithms can be.
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (int r = 1; r < m.rows(); ++r)
        for (int c = 1; c < m.cols(); ++c) {
            lo = std::min(lo, m[r][c]);
            hi = std::max(hi, m[r][c]);
        }
    addmatrix(grc, m, x1, y1, x2, y2, 0, NoMask, interpolate);
    grc->colorscale = true;
    grc->colorscalemin = lo;
    grc->colorscalemax = hi;
    // The axes end exactly at the map's rectangle, so no margin is left around it.
    grc->xscalestart = x1;
    grc->xscaleend = x2;
    grc->yscalestart = y1;
    grc->yscaleend = y2;
}
