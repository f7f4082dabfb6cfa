/*
 * Shows the autocorrelations of one or more selected columns as a correlogram and a table. execute
 * has autocorrcolumns do the computing in the foreground, stores the columns and their result
 * together, then draws, fills the grid and shows the window. Later changes of plot style or
 * confidence band redraw from the stored result without computing again. Entry j of the result
 * belongs to column j - 1 of the list, so the two must be replaced together.
 */
#include "timeseries/autocorrUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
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
#include <QTabWidget>

TautocorrForm::TautocorrForm(QWidget *owner) : TtestForm(owner, QStringLiteral("autocorr.html"))
{
    setObjectName(QStringLiteral("autocorrForm"));
    setWindowTitle(QStringLiteral("Autocorrelation"));
    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    plotCombo = addplotstyle(TabItemPlot, [this] { columnsplot(); });
    confCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("95% confidence")), "confCheck"));
    connect(confCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    resize(640, 460);
}

void TautocorrForm::execute()
{
    TcolumnsP taken;
    if (!getcolumns(taken))
        return;
    QString message;
    Autocorrelograms computed;
    // Works into local variables, so a refusal leaves the earlier columns and their matching
    // result untouched.
    if (!autocorrcolumns(*taken, computed, message)) {
        platform::showError(message);
        return;
    }
    columns = std::move(taken);
    result = std::move(computed);
    columnsplot();
    filltable();
    show();
}

// One colour per column from the graph's discrete scheme; the band dashed
// in green above and below zero.
void TautocorrForm::columnsplot()
{
    // Empty until the first successful execute, though the plot controls may already call this.
    if (!columns)
        return;
    grcontextP grc = begincorrelogram(TabItemPlot, [this] { columnsplot(); }, QStringLiteral("Lag"),
                                      QStringLiteral("Correlation"));
    const int m = int(columns->columnlist.size());
    grc->legend = m != 1;
    // Names are appended on each redraw, so without clearing they would pile up.
    grc->legendstringlist.clear();
    // Colours are stored from slot 1, names and palette from 0; hence the extra slot and the j - 1
    // below.
    grc->legendcolors.assign(size_t(m) + 1, 0);
    TarrayCol palette;
    makepalette(palette, m, grc->discretecolorscheme);
    for (int j = 1; j <= m; ++j) {
        const TAlphaColor c = palette[size_t(j) - 1];
        grc->legendstringlist << columns->columnlist[size_t(j) - 1].name;
        grc->legendcolors[size_t(j)] = c;
        plotcorrelogram(grc, result.r[size_t(j)], 0, plotCombo->currentIndex(), j, m, {c, c, c});
        if (confCheck->isChecked()) {
            // A copy, because the signs are flipped in place for the lower line while the table
            // needs the positive values.
            TarrayD band = result.band[size_t(j)];
            plotseriesline(grc, band, 0, 0xFF008000u, TStrokeDash::Dash, false);
            for (size_t k = 1; k < band.size(); ++k)
                band[k] = -band[k];
            plotseriesline(grc, band, 0, 0xFF008000u, TStrokeDash::Dash, false);
        }
    }
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
}

// Has no test of its own for missing columns, so it may be called only after execute has stored
// them.
void TautocorrForm::filltable()
{
    const int m = int(columns->columnlist.size());
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(0, 0);
    // A lag column and two for each series: with m = 2 there are five, and the second series takes
    // columns 3 and 4.
    TMSFMXGrid1->setsize(2 * m + 1, result.cmax + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Lag"));
    // Row p holds lag p - 1, down to the longest correlogram.
    for (int p = 1; p <= result.cmax; ++p)
        TMSFMXGrid1->setcell(0, p, QString::number(p - 1));
    for (int j = 1; j <= m; ++j) {
        TMSFMXGrid1->setcell(2 * j - 1, 0, QStringLiteral("Correlation"));
        TMSFMXGrid1->setcell(2 * j, 0, QStringLiteral("Confidence"));
        // Each series stops at its own length; the rows below are not written for a shorter one.
        for (int p = 1; p <= result.lengths[size_t(j)]; ++p) {
            TMSFMXGrid1->setcell(2 * j - 1, p, numfmt::result(result.r[size_t(j)][size_t(p)]));
            TMSFMXGrid1->setcell(2 * j, p, numfmt::result(result.band[size_t(j)][size_t(p)]));
        }
    }
    TMSFMXGrid1->endupdate();
}
