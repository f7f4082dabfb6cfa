/*
 * Draws the cell means of a two-factor table as one line with symbols per level of one factor, and
 * builds the tab with the controls for it. The options live in the widgets themselves:
 * CellMeansPanel::plot() reads them at each call and passes them to columnsplot(). The redraw
 * callback given to cellmeanspanel() therefore has to lead back to plot() for a changed option to
 * show.
 */
#include "univariate/cellmeansplot.h"

#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>
#include <QVBoxLayout>

#include <cmath>

void columnsplot(TgraphPanel &panel, const CellMeans &means, bool categoriesA, bool flip,
                 Tprocedure replot)
{
    // Labels and legend are switched on only when beginplot() returns true; on other calls the
    // context keeps the settings it has.
    if (panel.beginplot(std::move(replot))) {
        grcontextP grc = panel.graph();
        grc->xlabels = true;
        grc->legend = true;
    }
    grcontextP grc = panel.graph();
    // The loop below appends to these lists, so without clearing them each redraw would add to the
    // names of the previous one.
    grc->xlabelstringlist.clear();
    grc->legendstringlist.clear();
    // With 2 levels of A and 3 of B, categoriesA gives 2 categories and 3 lines; otherwise 3
    // categories and 2 lines.
    const int k = categoriesA ? means.r : means.c, L = categoriesA ? means.c : means.r;
    const QStringList &categories = categoriesA ? means.anames : means.bnames;
    const QStringList &lines = categoriesA ? means.bnames : means.anames;
    TarrayCol palette;
    makepalette(palette, L, grc->discretecolorscheme);
    grsetscale(grc);
    grc->flipaxes = flip;
    grc->M = k;
    grc->legendcolors.assign(size_t(L + 1), 0);
    for (int l = 1; l <= L; ++l) {
        const TAlphaColor colour = palette[size_t(l - 1)];
        grc->legendstringlist << lines.value(l - 1);
        grc->legendcolors[size_t(l)] = colour;
        TarrayD series(size_t(k + 1), missingcode);
        for (int q = 1; q <= k; ++q) {
            // The table is indexed by A first whichever factor forms the lines, so the subscripts
            // swap roles here.
            const double mean = categoriesA ? means.meang[q][l] : means.meang[l][q];
            if (!std::isnan(mean))
                series[size_t(q)] = mean;
            grc->xlabelstringlist << categories.value(q - 1);
        }
        plotseriesline(grc, series, 1, colour, TStrokeDash::Solid, flip);
        const QString symbol = symbolname((l - 1) % 16);
        for (int q = 1; q <= k; ++q)
            if (!ismissing(series[size_t(q)]))
                addsymbol(grc, flip ? series[size_t(q)] : q, flip ? q : series[size_t(q)], 2, symbol, colour);
    }
    grautoscale(grc, true, true);
    grc->xlabeltext.clear();
    grc->ylabeltext.clear();
    // Replaces the automatic range of the category axis, leaving one unit free at either end: 3
    // categories sit at 1, 2 and 3 on an axis from 0 to 4. This must follow grautoscale(), and the
    // scale is then set again from the new limits.
    if (flip) {
        grc->yscalestart = 0;
        grc->yscaleend = k + 1;
        grc->xlabeltext = means.valuename;
    } else {
        grc->xscalestart = 0;
        grc->xscaleend = k + 1;
        grc->ylabeltext = means.valuename;
    }
    grsetscale(grc);
    panel.endplot();
}

void CellMeansPanel::plot(const CellMeans &means, Tprocedure replot) const
{
    columnsplot(*panel, means, ARadio->isChecked(), flipCheck->isChecked(), std::move(replot));
}

CellMeansPanel cellmeanspanel(QWidget *dialog, const Tprocedure &redraw)
{
    CellMeansPanel p;
    p.panel = new TgraphPanel(dialog, 381, 346, 160);
    p.panel->setObjectName(QStringLiteral("TabItemGraph"));
    p.flipCheck = p.panel->addoption(new QCheckBox(QStringLiteral("Flip axes")));
    p.flipCheck->setObjectName(QStringLiteral("flipCheck"));
    auto *order = p.panel->addoption(new QGroupBox(QStringLiteral("Factor order")));
    order->setObjectName(QStringLiteral("GroupBox1"));
    auto *layout = new QVBoxLayout(order);
    p.ARadio = new QRadioButton(QStringLiteral("Factor A"));
    p.ARadio->setObjectName(QStringLiteral("ARadio"));
    // Checked before the signals are connected, so building the tab does not trigger a redraw.
    p.ARadio->setChecked(true);
    p.BRadio = new QRadioButton(QStringLiteral("Factor B"));
    p.BRadio->setObjectName(QStringLiteral("BRadio"));
    layout->addWidget(p.ARadio);
    layout->addWidget(p.BRadio);
    QObject::connect(p.flipCheck, &QCheckBox::toggled, dialog, redraw);
    for (QRadioButton *radio : {p.ARadio, p.BRadio})
        QObject::connect(radio, &QRadioButton::toggled, dialog, [redraw](bool checked) {
            // Changing the choice toggles both buttons, one off and one on; reacting only to the
            // one switched on gives a single redraw.
            if (checked)
                redraw();
        });
    return p;
}
