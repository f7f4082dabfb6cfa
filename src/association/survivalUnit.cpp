/*
 * Runs the survival computation on the selected columns and shows it on three tabs: a step plot, a
 * table of the steps and the test markup. execute is the way in: it fills the member result, which
 * columnsplot and fillgrid only read, so the assignment has to come before both. Later redraws of
 * the plot, from the check box or the panel's callback, reuse that stored result.
 */
#include "association/survivalUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphcolors.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QHeaderView>

TsurvivalForm::TsurvivalForm(QWidget *owner) : TtestForm(owner, QStringLiteral("survival.html"))
{
    setObjectName(QStringLiteral("survivalForm"));
    setWindowTitle(QStringLiteral("Survival analysis"));
    plotPanel = new TgraphPanel(this);
    censorCheck = plotPanel->addoption(new QCheckBox(QStringLiteral("Censoring marks")));
    censorCheck->setObjectName(QStringLiteral("censorCheck"));
    connect(censorCheck, &QCheckBox::toggled, this, &TsurvivalForm::columnsplot);
    addtab(plotPanel, QStringLiteral("Kaplan-Meier plot"), "TabItemPlot");
    TMSFMXGrid1 = new platform::ResultGrid;
    TMSFMXGrid1->setObjectName(QStringLiteral("TMSFMXGrid1"));
    addtab(TMSFMXGrid1, QStringLiteral("Kaplan-Meier table"), "TabItemTable");
    survival_HTMLText = new platform::ResultText;
    survival_HTMLText->setObjectName(QStringLiteral("survival_HTMLText"));
    survival_HTMLText->setContentsMargins(10, 10, 10, 10);
    addtab(survival_HTMLText, QStringLiteral("Tests"), "TabItemTests");
    resize(600, 440);
}

void TsurvivalForm::execute()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    // Computed into a local first, so a refused selection leaves the previous result, and the tabs
    // drawn from it, as they were.
    SurvivalResult computed;
    QString message;
    if (!computesurvival(*columns, computed, message)) {
        platform::showError(message);
        return;
    }
    result = std::move(computed);
    survival_HTMLText->setmarkup(survivalmarkup(result));
    columnsplot();
    fillgrid();
    show();
}

void TsurvivalForm::fillgrid()
{
    // The longest group sets the height. Two groups with 3 and 5 steps need 4 columns and 6 rows,
    // row 0 being the header.
    int rows = 0;
    for (const SurvivalGroup &g : result.groups)
        rows = std::max(rows, g.nt);
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(2 * int(result.groups.size()), rows + 1);
    for (int j = 0; j < int(result.groups.size()); ++j) {
        const SurvivalGroup &g = result.groups[size_t(j)];
        TMSFMXGrid1->setcell(2 * j, 0, QStringLiteral("t"));
        TMSFMXGrid1->setcell(2 * j + 1, 0, QStringLiteral("S"));
        for (int k = 1; k <= rows; ++k) {
            // t and S end at the group's own nt, so a shorter group gets empty cells below its
            // last step.
            TMSFMXGrid1->setcell(2 * j, k, k <= g.nt ? numfmt::gen(g.t[k], 4, 2) : QString());
            TMSFMXGrid1->setcell(2 * j + 1, k, k <= g.nt ? numfmt::gen(g.S[k], 4, 2) : QString());
        }
    }
    TMSFMXGrid1->endupdate();
}

// One step line per group carried on to its largest time, with a tick of
// 0.04 survival units at each censored time when asked.
void TsurvivalForm::columnsplot()
{
    // censorCheck is connected in the constructor, when result has no groups yet.
    if (result.groups.empty())
        return;
    if (plotPanel->beginplot([this] { columnsplot(); })) {
        grcontextP g = plotPanel->graph();
        g->xlabeltext = QStringLiteral("Time");
        g->ylabeltext = QStringLiteral("Survival probability");
        g->legend = true;
        g->discretecolorscheme = 1;
    }
    grcontextP grc = plotPanel->graph();
    const int curves = int(result.groups.size());
    grc->legendstringlist.clear();
    // legendcolors counts from 1 and leaves entry 0 unused, while colours and result.groups count
    // from 0.
    grc->legendcolors.assign(size_t(curves + 1), 0);
    TarrayCol colours;
    makepalette(colours, curves, grc->discretecolorscheme);
    grsetscale(grc);
    for (int j = 1; j <= curves; ++j) {
        const SurvivalGroup &g = result.groups[size_t(j - 1)];
        const TAlphaColor colour = colours[size_t(j - 1)];
        grc->legendstringlist.append(g.name);
        grc->legendcolors[size_t(j)] = colour;
        const bool tail = g.maxt > g.t[g.nt];
        // Element 0 is unused. Steps at 0, 5 and 8 with maxt 10 give size 7 and the points (0,S1)
        // (5,S1) (5,S2) (8,S2) (8,S3) (10,S3). Without a tail the last point is dropped. The step
        // at time 0 keeps nt at 1 or more, which the indices below rely on.
        TarrayD x(size_t(2 * g.nt + (tail ? 1 : 0))), y(x.size());
        for (int i = 1; i < g.nt; ++i) {
            x[size_t(2 * i - 1)] = g.t[i];
            y[size_t(2 * i - 1)] = g.S[i];
            x[size_t(2 * i)] = g.t[i + 1];
            y[size_t(2 * i)] = g.S[i];
        }
        x[size_t(2 * g.nt - 1)] = g.t[g.nt];
        y[size_t(2 * g.nt - 1)] = g.S[g.nt];
        if (tail) {
            x[size_t(2 * g.nt)] = g.maxt;
            y[size_t(2 * g.nt)] = g.S[g.nt];
        }
        addpolyline(grc, x, y, 2, colour, TStrokeDash::Solid, false);
        if (!censorCheck->isChecked())
            continue;
        for (int i = 1; i <= g.n; ++i)
            if (g.codes[i] == 0) {
                // A time censored at the same moment as an event takes the level after the drop,
                // since survivalat counts a step at that very time.
                const double s = survivalat(g, g.times[i]);
                addline(grc, g.times[i], s - 0.02, g.times[i], s + 0.02, 2, colour, TStrokeDash::Solid, -1);
            }
    }
    grautoscale(grc, true, false);
    plotPanel->endplot();
}
