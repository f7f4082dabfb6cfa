/*
 * Shared drawing steps of the correlogram dialogs: a style combo whose change runs the caller's
 * replot, the start of a redraw, and one series drawn as a line, bars or dots. A caller begins the
 * graph first and then draws into the context it gets back.
 */
#include "timeseries/correlogramparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/resultgrid.h"

#include <QComboBox>
#include <QLabel>
#include <QVBoxLayout>

#include <cmath>

QComboBox *addplotstyle(TgraphPanel *panel, Tprocedure replot)
{
    panel->addoption(new QLabel(QStringLiteral("Plot style")));
    auto *combo = panel->addoption(named(new QComboBox, "plotCombo"));
    combo->addItems({QStringLiteral("Line"), QStringLiteral("Bars"), QStringLiteral("Points")});
    QObject::connect(combo, &QComboBox::currentIndexChanged, panel, [replot = std::move(replot)] { replot(); });
    return combo;
}

grcontextP begincorrelogram(TgraphPanel *panel, Tprocedure replot, const QString &xtext, const QString &ytext)
{
    // The axis settings are made only when beginplot returns true, so a later redraw keeps what
    // the graph has by then.
    if (panel->beginplot(std::move(replot))) {
        grcontextP g = panel->graph();
        g->axes = true;
        g->xlabels = false;
        g->xlabeltext = xtext;
        g->ylabeltext = ytext;
    }
    grcontextP grc = panel->graph();
    grsetscale(grc);
    return grc;
}

void plotcorrelogram(grcontextP grc, const TarrayD &values, int offset, int style, int k, int m,
                     SeriesColours colours)
{
    const TarrayD shown = plottable(values);
    // The styles follow the combo's item order; an index other than 1 or 2, such as the -1 of no
    // selection, draws a line.
    if (style == 1)
        plotseriesbars(grc, shown, offset, k, m, TarrayCol(shown.size(), colours.bar), false);
    else if (style == 2)
        plotseriesdots(grc, shown, offset, colours.dot, false);
    else
        plotseriesline(grc, shown, offset, colours.line, TStrokeDash::Solid, false);
}

TarrayD plottable(const TarrayD &values)
{
    TarrayD shown(values);
    for (double &v : shown)
        if (std::isnan(v))
            v = missingcode;
    return shown;
}

