/*
 * Runs the covariance analysis on the selected column pairs and spreads its outcome over three
 * tabs: formatted text, a scatter plot and a grid. execute() does the calculation once and stores
 * both the result and the columns in the form. columnsplot() and filltable() then only read that
 * stored state, so toggling the row labels redraws the plot without computing anything again. The
 * plot is guarded by result.ok, while the grid is filled only from a successful run.
 */
#include "univariate/ancovaUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
#include "graph/graphlabels.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QCheckBox>
#include <algorithm>

TancovaForm::TancovaForm(QWidget *owner) : TtestForm(owner, QStringLiteral("ancova.html"))
{
    setObjectName(QStringLiteral("ancovaForm"));
    setWindowTitle(QStringLiteral("One-way ANCOVA"));
    ancova_HTMLText = new platform::ResultText;
    ancova_HTMLText->setObjectName(QStringLiteral("ancova_HTMLText"));
    addtab(ancova_HTMLText, QStringLiteral("One-way ANCOVA"), "TabItemANCOVA");
    plotPanel = new TgraphPanel(this, 381, 346, 160);
    plotPanel->setObjectName(QStringLiteral("TabItemPlot"));
    labelsCheck = plotPanel->addoption(new QCheckBox(QStringLiteral("Row labels")));
    labelsCheck->setObjectName(QStringLiteral("labelsCheck"));
    connect(labelsCheck, &QCheckBox::toggled, this, &TancovaForm::columnsplot);
    addtab(plotPanel, QStringLiteral("Plot"));
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    addtab(TMSFMXGrid1, QStringLiteral("Groups"), "TabItemGroups");
    resize(541, 409);
}

void TancovaForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    // The stored result is replaced even when the analysis fails. From then on result.ok is false
    // and columnsplot() returns early, so a redraw cannot combine a failed result with older
    // columns.
    result = ancova(*taken);
    if (!result.ok) {
        platform::showError(result.error);
        return;
    }
    // The columns are kept because later redraws still need their row symbols and row names, which
    // the result does not hold.
    columns = std::move(taken);
    ancova_HTMLText->setmarkup(result.markup);
    columnsplot();
    filltable();
    show();
}

void TancovaForm::columnsplot()
{
    // The check box can be toggled before a run has succeeded, when columns may hold nothing to
    // read.
    if (!result.ok)
        return;
    plotPanel->beginplot([this] { columnsplot(); });
    grcontextP grc = plotPanel->graph();
    TarrayCol palette;
    makepalette(palette, int(result.groups.size()), grc->discretecolorscheme);
    grsetscale(grc);
    for (size_t i = 0; i < result.groups.size(); ++i) {
        const AncovaGroup &g = result.groups[i];
        // Both arrays start out as missing and keep the original row numbers, so an incomplete
        // pair leaves a gap and later labels still match their rows. Slot 0 is unused.
        TarrayD x(size_t(g.nall + 1), missingcode), y(size_t(g.nall + 1), missingcode);
        for (int l = 1; l <= g.nall; ++l) {
            if (ismissing(g.x[l]) || ismissing(g.y[l]))
                continue;
            x[l] = g.x[l];
            y[l] = g.y[l];
            addsymbol(grc, x[l], y[l], 1, columns->rowsymbols.value(l - 1), palette[i]);
        }
        plotrowlabels(grc, x, y, 0xFF0000FFu, columns->rownames, labelsCheck->isChecked(), false);
        // The line ends at the smallest and largest x present, even if y is missing there, so it
        // can reach past the plotted points. With intercept 1, slope 2 and x from 0 to 3 it runs
        // from (0, 1) to (3, 7).
        addline(grc, g.xmin, g.intercept + g.slope * g.xmin, g.xmax, g.intercept + g.slope * g.xmax, 1, palette[i],
                TStrokeDash::Solid, -1);
    }
    grautoscale(grc, true, true);
    plotPanel->endplot();
}

void TancovaForm::filltable()
{
    platform::ResultGrid &grid = *TMSFMXGrid1;
    const int k = int(result.groups.size());
    grid.beginupdate();
    grid.setsize(4, k + 1);
    grid.setcell(1, 0, QStringLiteral("Mean"));
    grid.setcell(2, 0, QStringLiteral("Adjusted mean"));
    grid.setcell(3, 0, QStringLiteral("Slope"));
    // 5 significant digits, or as many more as differing groups need (means
    // far from zero).
    // The means also to a thousandth of the smallest spread of a group's y.
    std::vector<double> means, adjusted, slopes, spreads;
    for (const AncovaGroup &g : result.groups) {
        means.push_back(g.meany);
        adjusted.push_back(g.adjustedmean);
        slopes.push_back(g.slope);
        spreads.push_back(stdevvec(g.y));
    }
    // Means and adjusted means are both in units of y, so one spread sets the rounding of both;
    // slopes have another unit and are formatted separately.
    const double spread = numfmt::jointspread(spreads);
    const QStringList meantexts = numfmt::spreadtexts(means, spread, 5, 2),
                      adjustedtexts = numfmt::spreadtexts(adjusted, spread, 5, 2),
                      slopetexts = numfmt::distincttexts(slopes, 5, 2);
    for (int i = 1; i <= k; ++i) {
        // Row 0 holds the headings, so group 1, stored at index 0, goes to row 1.
        grid.setcell(0, i, result.groups[size_t(i - 1)].name);
        grid.setcell(1, i, meantexts[i - 1]);
        grid.setcell(2, i, adjustedtexts[i - 1]);
        grid.setcell(3, i, slopetexts[i - 1]);
    }
    for (int r = 0; r <= k; ++r)
        for (int c = 0; c < 4; ++c)
            grid.setalignment(c, r, Qt::AlignLeading);
    grid.endupdate();
}
