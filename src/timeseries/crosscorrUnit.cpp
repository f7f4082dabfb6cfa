/*
 * Dialog that correlates two selected columns at lags -cn to cn and shows the result as a graph
 * and a table. execute checks the selection, stores cn, the correlogram and the columns, then
 * draws, fills the grid and shows the window. The plot controls call columnsplot, which works from
 * the stored result without computing it again.
 */
#include "timeseries/crosscorrUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"
#include "timeseries/correlogramparts.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QTabWidget>

#include <algorithm>

TcrosscorrForm::TcrosscorrForm(QWidget *owner) : TtestForm(owner, QStringLiteral("crosscorr.html"))
{
    setObjectName(QStringLiteral("crosscorrForm"));
    setWindowTitle(QStringLiteral("Cross correlation"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    plotCombo = addplotstyle(TabItemPlot, [this] { columnsplot(); });
    confCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("p values")), "confCheck"));
    connect(confCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    TabItemPlot->addoption(new QLabel(QStringLiteral("Positive lags:")));
    lagLabel = TabItemPlot->addoption(named(new QLabel, "lagLabel"));
    lagLabel->setWordWrap(true);
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    resize(640, 460);
}

void TcrosscorrForm::execute()
{
    // The selection is held locally until it passes the checks, so a refused one leaves the
    // columns, cn and result of the last run in place.
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    if (taken->columnlist.size() != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return;
    }
    const Tcolumn &col1 = taken->columnlist[0], &col2 = taken->columnlist[1];
    if (col1.n < 5 || col2.n < 5) {
        platform::showError(QStringLiteral("Need at least five values"));
        return;
    }
    // Half the larger n, rounded down: 5 and 8 give cn = 4, thus nine lags from -4 to 4.
    cn = std::max(col1.n, col2.n) / 2;
    result = crosscorr(col1.vec, col2.vec, col1.nall, col2.nall, cn);
    lagLabel->setText(col2.name + QStringLiteral(" leads"));
    columns = std::move(taken);
    columnsplot();
    filltable();
    show();
}

// The y range stays within -1 .. 1.
void TcrosscorrForm::columnsplot()
{
    // The combo and the check box can ask for a plot before execute has stored any columns.
    if (!columns)
        return;
    grcontextP grc = begincorrelogram(TabItemPlot, [this] { columnsplot(); }, QStringLiteral("Lag"),
                                      QStringLiteral("Correlation"));
    // Entry 1 is drawn at x = -cn, which puts entry cn + 1, lag 0, at x = 0.
    plotcorrelogram(grc, result.r, -cn, plotCombo->currentIndex(), 1, 1, {0xFF0000FFu, 0xFF0000FFu, 0xFF000000u});
    if (confCheck->isChecked())
        plotseriesline(grc, plottable(result.p), -cn, 0xFFFF0000u, TStrokeDash::Solid, false);
    grautoscale(grc, false, true);
    grc->yscalestart = std::max(grc->yscalestart, -1.0);
    grc->yscaleend = std::min(grc->yscaleend, 1.0);
    grsetscale(grc);
    TabItemPlot->endplot();
}

void TcrosscorrForm::filltable()
{
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(0, 0);
    TMSFMXGrid1->setsize(3, 2 * cn + 2);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Lag"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Correlation"));
    TMSFMXGrid1->setcell(2, 0, QStringLiteral("p"));
    // Row 0 is the heading and row k holds entry k: with cn = 2, rows 1 to 5 show lags -2 to 2,
    // and lag 0 is in row 3.
    for (int k = 1; k <= 2 * cn + 1; ++k) {
        TMSFMXGrid1->setcell(0, k, QString::number(k - cn - 1));
        TMSFMXGrid1->setcell(1, k, numfmt::result(result.r[size_t(k)]));
        TMSFMXGrid1->setcell(2, k, numfmt::result(result.p[size_t(k)]));
    }
    TMSFMXGrid1->endupdate();
    for (int c = 0; c < 3; ++c)
        TMSFMXGrid1->setcolwidth(c, 150);
}
