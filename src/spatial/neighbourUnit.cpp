/*
 * Runs a nearest-neighbour analysis on the selected points and presents it as a histogram, a text
 * and a table. execute takes the points and hands over to compute, which fills result and
 * refreshes the three views from it. A new area or edge choice repeats the whole of compute, while
 * a new bin count only redraws the plot. hasresult gates the drawing, so columnsplot may be called
 * before there is anything to show.
 */
#include "spatial/neighbourUnit.h"

#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphhistogram.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QToolButton>
#include <QComboBox>
#include <QLabel>
#include <QSpinBox>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

TneighbourForm::TneighbourForm(QWidget *owner) : TtestForm(owner, QStringLiteral("neighbour.html"))
{
    setObjectName(QStringLiteral("neighbourForm"));
    setWindowTitle(QStringLiteral("Nearest neighbours analysis"));

    TabItemRose = named(new TgraphPanel(this, 360, 380), "TabItemRose");
    TabItemRose->addoption(new QLabel(QStringLiteral("Area estimation")));
    areaCombo = TabItemRose->addoption(patterncombo("areaCombo", {"Convex hull", "Smallest rectangle"}, 0));
    TabItemRose->addoption(new QLabel(QStringLiteral("Edge correction")));
    edgeCombo = TabItemRose->addoption(patterncombo("edgeCombo", {"None", "Wrap-around", "Donnelly"}, 1));
    TabItemRose->addoption(new QLabel(QStringLiteral("Bins:")));
    binsSpin = TabItemRose->addoption(named(new QSpinBox, "binsSpin"));
    binsSpin->setRange(1, 1000);
    addtab(TabItemRose, QStringLiteral("Plot"));

    TMSFMXHTMLText1 = named(new platform::ResultText, "TMSFMXHTMLText1");
    auto *stats = named(new QWidget, "TabItemStats");
    (new QVBoxLayout(stats))->addWidget(TMSFMXHTMLText1);
    stats->layout()->setContentsMargins(0, 0, 0, 0);
    addtab(stats, QStringLiteral("Statistics"));
    addtab(patterngridpage("TabItemDist", TMSFMXGrid1), QStringLiteral("Distances/directions"));

    // Connected last, after the combos have their items and the spin box its range, so that
    // setting them up starts no computation or redraw.
    for (QComboBox *combo : {areaCombo, edgeCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TneighbourForm::compute);
    connect(binsSpin, &QSpinBox::valueChanged, this, &TneighbourForm::columnsplot);
    resize(600, 480);
}

void TneighbourForm::execute()
{
    // The points go into a local first, so a refused selection leaves the previous points and
    // result in place.
    ColumnPairs taken;
    if (!takepatternpoints(taken))
        return;
    points = std::move(taken);
    compute();
    show();
}

void TneighbourForm::compute()
{
    // The combos can fire before execute has taken points, when n is still 0; a nearest neighbour
    // needs at least two.
    if (points.n < 2)
        return;
    NeighbourResult computed;
    if (!neighbouranalysis(points.x, points.y, points.n, NeighbourArea(areaCombo->currentIndex()),
                           NeighbourEdge(edgeCombo->currentIndex()), computed)) {
        platform::showError(QStringLiteral("Zero area"));
        return;
    }
    result = std::move(computed);
    hasresult = false; // no redraw while the bin count is set
    binsSpin->setValue(histbins(result.nearest.distance));
    hasresult = true;
    TMSFMXHTMLText1->setmarkup(neighbourtext(result));
    filltable();
    // Drawn explicitly, since setValue emits nothing when the bin count stays the same and
    // hasresult held back the redraw when it changed.
    columnsplot();
}

void TneighbourForm::filltable()
{
    fillpatterncolumns(TMSFMXGrid1, {QStringLiteral("Direction"), QStringLiteral("Distance")},
                       {&result.nearest.direction, &result.nearest.distance}, result.n, 6);
    TMSFMXGrid1->setcolwidth(0, 150);
    TMSFMXGrid1->setcolwidth(1, 150);
}

// The histogram of the distances with the Poisson nearest-neighbour density
// in counts per bin.
void TneighbourForm::columnsplot()
{
    if (!hasresult)
        return;
    if (TabItemRose->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemRose->graph();
        g->grid = false;
        g->axes = true;
        g->xlabeltext = QStringLiteral("Distance");
        g->ylabeltext = QStringLiteral("Frequency");
        g->title = QStringLiteral("Observed and expected nearest neighbour distances");
    }
    grcontextP grc = TabItemRose->graph();
    grsetscale(grc);
    double startbin = 0, endbin = missingcode;
    const int bins = binsSpin->value();
    plothistogram(grc, result.nearest.distance, 0, 1, 0, bins, startbin, endbin, false, false, false, false, false);
    TarrayD x(101), y(101);
    // Without a correction delta is sqrt(A/n)/2, so inverting it gives back the density: 25 points
    // on an area of 100 have delta 1, hence lambda 0.25. Donnelly's longer delta lowers lambda and
    // shifts the curve with it.
    const double lambda = std::pow(1 / (2 * result.delta), 2), w = (endbin - startbin) / bins;
    for (int k = 1; k <= 100; ++k) {
        x[k] = (k - 1) * endbin * 1.1 / 100;
        // The density times n and the bin width w gives the expected points per bin, the scale of
        // the histogram's bars.
        y[k] = result.n * w * 2 * lambda * std::numbers::pi * x[k] * std::exp(-lambda * std::numbers::pi * x[k] * x[k]);
    }
    addpolyline(grc, x, y, 2, 0xFF000000u, TStrokeDash::Solid, false);
    grautoscale(grc, true, true);
    TabItemRose->endplot();
}
