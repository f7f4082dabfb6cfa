/*
 * Takes one column of 0/1 values from the selection and shows its Walsh power as a curve, a table
 * and two peak figures. execute validates and stores the series, then compute fills result and
 * passes it on to the labels, the plot and the grid. The drawing and table methods read result
 * alone, so it must be set before they run.
 */
#include "timeseries/walshUnit.h"

#include "analysis/columnintake.h"
#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "timeseries/spectrumparts.h"

#include <QLabel>

TwalshForm::TwalshForm(QWidget *owner) : TtestForm(owner, QStringLiteral("walsh.html"))
{
    setObjectName(QStringLiteral("walshForm"));
    setWindowTitle(QStringLiteral("Walsh-Hadamard transform"));

    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    TabItemPlot->addoption(
        captionedvalues({{"Peak sequency:", {"fLabel", &fLabel}}, {"Peak power:", {"powLabel", &powLabel}}}));
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    resize(620, 460);
}

void TwalshForm::execute()
{
    const TcolumnsP columns = takeonecolumn();
    if (!columns)
        return;
    // Missing values are dropped rather than filled, so the values after a gap move up.
    TarrayD present = presentvalues(columns->columnlist[0].vec);
    if (const QString refusal = walshrefusal(present); !refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // The members change only after the refusal test, so a rejected selection leaves the earlier
    // series and its result in place.
    vec = std::move(present);
    n = int(vec.size()) - 1;
    compute();
    show();
}

void TwalshForm::compute()
{
    result = walshspectrum(vec, n);
    fLabel->setText(numfmt::gen(result.peakseq, 4, 2));
    powLabel->setText(numfmt::gen(result.peakpower, 4, 2));
    columnsplot();
    filltable();
}

void TwalshForm::columnsplot()
{
    // The panel is handed this method as its callback, and the axis texts are set only when
    // beginplot returns true.
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Sequency");
        g->ylabeltext = QStringLiteral("Power");
    }
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    addpolyline(grc, result.xaxis, result.sequency, 2, 0xFF0000FFu, TStrokeDash::Solid, false);
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
}

void TwalshForm::filltable()
{
    const int m = result.N / 2;
    TMSFMXGrid1->beginupdate();
    // One heading row plus m + 1 sequencies: N = 8 gives m = 4 and 6 rows, from sequency 0 to 0.5.
    // Because the arrays start at 1, row r shows element r.
    TMSFMXGrid1->setsize(2, m + 2);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Sequency"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Power"));
    for (int r = 1; r <= m + 1; ++r) {
        TMSFMXGrid1->setcell(0, r, numfmt::gen(result.xaxis[r], 5, 2));
        TMSFMXGrid1->setcell(1, r, numfmt::gen(result.sequency[r], 5, 2));
    }
    TMSFMXGrid1->endupdate();
    TMSFMXGrid1->setcolwidth(0, 150);
    TMSFMXGrid1->setcolwidth(1, 150);
}
