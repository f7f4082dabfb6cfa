/*
 * Shows the similarity matrix of the selected rows as three graphs and two tables. A run takes a
 * block and passes it to compute, which refills the shared views and then redraws each graph and
 * table from them. Choosing another index goes straight to compute with the block already held,
 * while a new plot style just redraws the correlogram. The drawing and table methods read the
 * views without changing them, so the views must be filled first.
 */
#include "timeseries/mantelcorrUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphmatrix.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"
#include "timeseries/correlogramparts.h"
#include "timeseries/spectrumparts.h"

#include <QComboBox>
#include <QLabel>
#include <QTabWidget>
#include <QToolButton>

namespace mantelcorrform {

// A graph tab whose paint box and "Graph settings" button carry the names given.
TgraphPanel *mantelgraphpanel(QWidget *dialog, const char *page, const char *paintbox, const char *button)
{
    auto *panel = named(new TgraphPanel(dialog, 419, 380), page);
    panel->PaintBox1->setObjectName(QLatin1String(paintbox));
    panel->graphsetButton->setObjectName(QLatin1String(button));
    return panel;
}

// Row k + 1 shows the number k beside values[k + 1], since the values start at index 1 while lags
// and frequencies start at 0. A count of 0 leaves the header row alone and reads nothing from
// values.
void fillmantelgrid(platform::ResultGrid *grid, const QString &first, const QString &second, const TarrayD &values, int count)
{
    grid->beginupdate();
    grid->setsize(0, 0);
    grid->setsize(2, count + 1);
    grid->setcell(0, 0, first);
    grid->setcell(1, 0, second);
    for (int k = 0; k < count; ++k) {
        grid->setcell(0, k + 1, QString::number(k));
        grid->setcell(1, k + 1, numfmt::result(values[size_t(k) + 1]));
    }
    grid->endupdate();
    grid->setcolwidth(0, 150);
    grid->setcolwidth(1, 150);
}

} // namespace mantelcorrform

using namespace mantelcorrform;

TmantelcorrForm::TmantelcorrForm(QWidget *owner) : TtestForm(owner, QStringLiteral("mantelcorr.html"))
{
    setObjectName(QStringLiteral("mantelcorrForm"));
    setWindowTitle(QStringLiteral("Mantel correlogram"));
    TabItemPlot = mantelgraphpanel(this, "TabItemPlot", "PaintBox1", "graphsetButton");
    plotCombo = addplotstyle(TabItemPlot, [this] { redrawcorr(); });
    TabItemPlot->addoption(new QLabel(QStringLiteral("Similarity index")));
    corrCombo = TabItemPlot->addoption(named(new QComboBox, "corrCombo"));
    fillsimindexcombo(*corrCombo, simindexlist::withoutmixed);
    // Connected after the list is filled, so that filling it does not start a computation.
    connect(corrCombo, &QComboBox::currentIndexChanged, this, [this] { compute(); });
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));
    TabItemSpectrum = mantelgraphpanel(this, "TabItemSpectrum", "PaintBox2", "graphsetbutton2");
    addtab(TabItemSpectrum, QStringLiteral("Spectrum"));
    addtab(resultgridpage("TabItemNumbers2", "TMSFMXGrid2", TMSFMXGrid2), QStringLiteral("Numbers"));
    TabItemScalogram = mantelgraphpanel(this, "TabItemScalogram", "PaintBox3", "graphsetbutton3");
    addtab(TabItemScalogram, QStringLiteral("Scalogram"));
    resize(640, 460);
}

void TmantelcorrForm::execute()
{
    // The block is checked in a local before it replaces arr, so a refused or too small selection
    // leaves the earlier block and its views in place.
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numrows < 2 || taken->numcolumns < 2) {
        platform::showError(QStringLiteral("At least 2 rows and 2 columns required"));
        return;
    }
    arr = std::move(taken);
    compute();
    show();
}

// A failing index has shown its message; the views and tables are cleared.
void TmantelcorrForm::compute()
{
    // The index list can change before a block has been taken.
    if (!arr)
        return;
    // The combo's position is looked up in the same list that filled it; another list would pair
    // it with the wrong index. The result needs no test here: a failure leaves M at 0, which the
    // calls below turn into tables with headers alone and a scalogram without a matrix.
    mantelcorrelogram(simindexat(simindexlist::withoutmixed, corrCombo->currentIndex()), arr->arr, arr->numrows,
                      arr->numcolumns, false, views);
    redrawcorr();
    filltable();
    redrawspec();
    specfilltable();
    redrawarch();
}

void TmantelcorrForm::redrawcorr()
{
    if (!arr)
        return;
    grcontextP grc = begincorrelogram(TabItemPlot, [this] { redrawcorr(); }, QStringLiteral("Lag"),
                                      QStringLiteral("Mean similarity"));
    plotcorrelogram(grc, views.r, 0, plotCombo->currentIndex(), 1, 1, {0xFF0000FFu, 0xFF0000FFu, 0xFF0000FFu});
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
}

void TmantelcorrForm::redrawspec()
{
    grcontextP grc = begincorrelogram(TabItemSpectrum, [this] { redrawspec(); }, QStringLiteral("Frequency"),
                                      QStringLiteral("Power"));
    plotseriesline(grc, views.specy, 0, 0xFF0000FFu, TStrokeDash::Solid, false);
    grautoscale(grc, false, true);
    TabItemSpectrum->endplot();
}

// The scalogram: separation 1 at the top, position along x.
void TmantelcorrForm::redrawarch()
{
    grcontextP grc = begincorrelogram(TabItemScalogram, [this] { redrawarch(); }, QStringLiteral("Position"),
                                      QStringLiteral("Distance"));
    const int M = views.M;
    if (M > 0) {
        addmatrix(grc, views.w2, 0, -M, M, 0, 0, NoMask, false);
        grc->colorscale = true;
        // The colour range comes from the similarity matrix before smoothing, not from the
        // smoothed values in w2.
        grc->colorscalemin = views.minsim;
        grc->colorscalemax = views.maxsim;
    } else {
        grc->colorscale = false;
    }
    grc->negativey = true;
    grc->xscalestart = 0;
    // At M = 0 the axes still span one unit, as a scale from 0 to 0 would have no width.
    // Separations run downwards as negative y: M = 20 gives x from 0 to 20 and y from -20 to 0.
    grc->xscaleend = std::max(M, 1);
    grc->yscalestart = -std::max(M, 1);
    grc->yscaleend = 0;
    grsetscale(grc);
    TabItemScalogram->endplot();
}

void TmantelcorrForm::filltable()
{
    // Lags 0 to M div 2, as correlogramfrom stores them: M = 9 gives 5 rows, lags 0 to 4. Cleared
    // views need the separate 0, because M / 2 + 1 would be 1 and read from an empty r.
    fillmantelgrid(TMSFMXGrid1, QStringLiteral("Lag"), QStringLiteral("Similarity"), views.r, views.M > 0 ? views.M / 2 + 1 : 0);
}

void TmantelcorrForm::specfilltable()
{
    // One row fewer than the correlogram, as spectrumfrom stores one power less than there are
    // lags: M = 9 gives frequencies 0 to 3.
    fillmantelgrid(TMSFMXGrid2, QStringLiteral("Frequency"), QStringLiteral("Power"), views.specy,
             views.M > 0 ? views.M / 2 : 0);
}
