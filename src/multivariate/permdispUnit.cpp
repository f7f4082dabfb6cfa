/*
 * Runs the dispersion test from a dialog and shows its outcome as an ANOVA table, a grid of pairs
 * and box plots. compute reads the controls into a plain input, lets permdisp work on it in the
 * background, and showresult takes the finished result. There the pairs, distances and labels move
 * into the form, where fillstringgrid and columnsplot find them again when a view or plot is
 * redrawn without a new run.
 */
#include "multivariate/permdispUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphUnit.h"
#include "multivariate/permanovaUnit.h"
#include "multivariate/permutationentry.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultview.h"

#include <QComboBox>
#include <QToolButton>

namespace permdispform {

// The ANOVA table: sums and mean squares with 6 digits, F and p with 4.
QString permdisptext(const Permdisp &r)
{
    // Only a finished test may be passed: msb and msw divide by their degrees of freedom, and
    // permdisp ends as zerovariance when dfw is 0. The total row adds the two rows above it, so 12
    // rows in 3 groups give 2 + 9 = 11 degrees of freedom.
    const ZAnova &a = r.anova;
    auto num = [](double v, int digits) { return numfmt::gen(v, digits, 2); };
    return QStringLiteral("<b>Test for equal multivariate dispersions</b><br><br><b><ind x=\"120\">Sum of sqrs<ind "
                          "x=\"210\">df<ind x=\"250\">Mean square<ind x=\"350\"><i>F</i><ind x=\"450\"><i>p</i> "
                          "(same)</b><br><b>Between groups:</b><ind x=\"120\">") +
           num(a.ssb, 6) + QStringLiteral("<ind x=\"210\">") + QString::number(a.dfb) + QStringLiteral("<ind x=\"250\">") +
           num(a.msb(), 6) + QStringLiteral("<ind x=\"350\">") + num(r.F, 4) + QStringLiteral("<ind x=\"450\">") +
           num(r.p, 4) + QStringLiteral("<br><b>Within groups:</b><ind x=\"120\">") + num(a.ssw, 6) +
           QStringLiteral("<ind x=\"210\">") + QString::number(a.dfw) + QStringLiteral("<ind x=\"250\">") +
           num(a.msw(), 6) + QStringLiteral("<br><b>Total:</b><ind x=\"120\">") + num(a.ssb + a.ssw, 6) +
           QStringLiteral("<ind x=\"210\">") + QString::number(a.dfb + a.dfw) + QStringLiteral("<br><br>");
}

} // namespace permdispform

using namespace permdispform;

TpermdispForm::TpermdispForm(QWidget *owner) : TdistancetestForm(owner, QStringLiteral("permdisp.html"))
{
    setObjectName(QStringLiteral("permdispForm"));
    setWindowTitle(QStringLiteral("Multivariate dispersion"));
    addtab(summarypage(), QStringLiteral("Summary"));
    addtab(pairwisetab(fpairitems(), pairwiseCombo, pairGrid), QStringLiteral("Pairwise"));
    boxPanel = new TgraphPanel(this, 545, 314, 170);
    boxPanel->setObjectName(QStringLiteral("TabItemPlot"));
    boxPanel->graphsetButton->setEnabled(false); // until a box plot exists
    addtab(boxPanel, QStringLiteral("Box plot"));
    finishcontrols();
    // Connected after pairwisetab has created the combo and added its items, so filling it does
    // not call fillstringgrid.
    connect(pairwiseCombo, &QComboBox::currentIndexChanged, this, &TpermdispForm::fillstringgrid);
    resize(715, 380);
}

QString TpermdispForm::refusal(const Tmyarray &a) const
{
    return grouprefusal(a, 6, QStringLiteral("At least 6 rows required"));
}

void TpermdispForm::compute()
{
    int P = 0;
    if (!beginrun(P))
        return;
    // The controls are read here, before the task starts; the task works on its own copy of the
    // input and touches no widget.
    const PermdispInput in = grouptestinput(*arr, *corrCombo, this, P);
    groupnames = arr->group1names;
    // The labels travel with the callback, so the box plots group the distances by the labels the
    // test was run on.
    task.start([in] { return permdisp(in); },
               [this, groups = in.groups](Permdisp r) { showresult(std::move(r), groups); });
}

void TpermdispForm::showresult(Permdisp r, std::vector<int> groups)
{
    switch (r.outcome) {
    case PermdispOutcome::distancefailed:
        platform::showError(QStringLiteral("Error in distance computation"));
        return endwithoutresult();
    // Reached with one row per group or with each group's distances alike within rounding, when F
    // has no within variance to divide by.
    case PermdispOutcome::zerovariance:
        TMSFMXHTMLText1->setmarkup(QStringLiteral("Zero within-group variance, test failed"));
        return;
    case PermdispOutcome::cancelled:
        return;
    case PermdispOutcome::done:
        break;
    }
    // Set before columnsplot below, which returns at once without it.
    hasresult = true;
    TMSFMXHTMLText1->setmarkup(permdisptext(r));
    pairs = std::move(r.pairs);
    z = std::move(r.z);
    grouporg = std::move(groups);
    setpairgrid(*pairGrid, groupnames);
    fillstringgrid();
    columnsplot();
}

void TpermdispForm::fillstringgrid()
{
    // Changing the combo before any pairs are stored leaves the grid alone.
    if (pairs.tests.k > 0)
        fillfpairgrid(*pairGrid, pairs, pairwiseCombo->currentIndex());
}

void TpermdispForm::columnsplot()
{
    if (!hasresult)
        return;
    // These defaults are set only when beginplot returns true; otherwise the settings already in
    // the graph stand.
    if (boxPanel->beginplot([this] { columnsplot(); })) {
        grcontextP grc = boxPanel->graph();
        grc->axes = true;
        grc->xlabels = true;
        grc->filledpoly = true;
        grc->ylabeltext = QStringLiteral("Dist. to centroid");
        grc->discretecolorscheme = 1;
    }
    grcontextP grc = boxPanel->graph();
    const int ng = int(groupnames.size());
    grc->xlabelstringlist = groupnames;
    // Position 0 is a filler, so that group g has its label at xlabelpos[g].
    grc->xlabelpos.assign(1, 0);
    grc->M = ng;
    TarrayCol colours;
    makepalette(colours, ng, grc->discretecolorscheme);
    grsetscale(grc);
    for (int g = 1; g <= ng; ++g) {
        // Values also start at 1 behind a filler, hence a size above 1 means at least one
        // distance; z and grouporg run in parallel from 0.
        TarrayD values(1, 0.0);
        for (size_t i = 0; i < z.size(); ++i)
            if (grouporg[i] == g)
                values.push_back(z[i]);
        grc->xlabelpos.push_back(g);
        if (values.size() > 1)
            plotboxplot(grc, values, g, 0.2, 0, false, false, false, colours[g - 1]); // rounded quartiles, whiskers to the extremes
    }
    grautoscale(grc, true, true);
    // Replaces the x range after autoscaling to leave one unit beside the outer boxes: 3 groups at
    // 1, 2 and 3 are drawn on 0 to 4.
    grc->xscalestart = 0;
    grc->xscaleend = ng + 1;
    grsetscale(grc);
    boxPanel->endplot();
    boxPanel->graphsetButton->setEnabled(true);
}
