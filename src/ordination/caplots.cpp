/*
 * Builds the option boxes and draws rows and columns according to the ticks at the time of the
 * call. addplotchecks has to run first, because the drawing functions dereference the boxes it
 * returns. The "Plot rows" and "Plot columns" ticks are not read here, so callers test those
 * themselves.
 */
#include "ordination/caplots.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "platform/formparts.h"

#include <QCheckBox>

namespace caplot {

constexpr TAlphaColor ColumnBlue = 0xFF0000FFu, RowBlack = 0xFF000000u;

Tplotchecks addplotchecks(TgraphPanel *panel, const std::function<void()> &replot)
{
    auto add = [&](const char *name, const QString &caption, bool ticked) {
        auto *box = panel->addoption(named(new QCheckBox(caption), name));
        // Set before connecting, so the initial tick does not call replot.
        box->setChecked(ticked);
        // The slot keeps its own copy of replot because it outlives this call; with panel as
        // context, the connection ends when the panel is destroyed.
        QObject::connect(box, &QCheckBox::toggled, panel, [replot] { replot(); });
        return box;
    };
    Tplotchecks c;
    c.rowsCheck = add("rowsCheck", QStringLiteral("Plot rows"), true);
    c.columnsCheck = add("columnsCheck", QStringLiteral("Plot columns"), true);
    c.labelsCheck = add("labelsCheck", QStringLiteral("Labels"), true);
    c.grouplabelsCheck = add("grouplabelsCheck", QStringLiteral("Group labels"), false);
    c.convexCheck = add("convexCheck", QStringLiteral("Convex hulls (rows)"), false);
    c.ellipseCheck = add("ellipseCheck", QStringLiteral("95% ellipses (rows)"), false);
    return c;
}

void plotrows(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data, const Tplotchecks &c)
{
    plotpointsymbols(grc, x, y, 1, data.rowsymbols, data.rowcolors, false);
    plotrowlabels(grc, x, y, RowBlack, data.rownames, c.labelsCheck->isChecked(), false);
}

void plotrowgroups(grcontextP grc, const TarrayD &x, const TarrayD &y, const Tmyarray &data, const Tplotchecks &c)
{
    if (c.convexCheck->isChecked())
        plotconvexhulls(grc, x, y, data.group1nums, data.numgroups1, data.rowcolors, false);
    if (c.ellipseCheck->isChecked())
        plotellipses(grc, x, y, data.group1nums, data.rowcolors, false);
    if (c.grouplabelsCheck->isChecked())
        plotgrouplabels(grc, x, y, data.group1nums, data.group1names, false);
}

void plotcolumns(grcontextP grc, const TarrayD &x, const TarrayD &y, const QStringList &names, const Tplotchecks &c)
{
    plotxydots(grc, x, y, ColumnBlue, false);
    // The labels tick is passed on as an argument, so this call is made either way, unlike the
    // group overlays, which are skipped when unticked.
    plotlabelsoffset(grc, x, y, ColumnBlue, names, 0, c.labelsCheck->isChecked(), false);
}

} // namespace caplot
