/*
 * Checks the selected samples, passes them to maotau and shows the resulting curve as a plot and a
 * table. execute replaces arr only after every check has passed; compute then stores the result,
 * sets computed and refreshes both views. columnsplot and fillgrid read arr and result without
 * changing them, and return at once while computed is false. A change of gridCombo refills the
 * table from the stored result, with no new computation.
 */
#include "diversity/samprarefactUnit.h"

#include "diversity/rarefactionparts.h"
#include "graph/graphUnit.h"
#include "platform/colors.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QToolButton>

TsamprarefactForm::TsamprarefactForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("samprarefact.html"))
{
    setObjectName(QStringLiteral("samprarefactForm"));
    setWindowTitle(QStringLiteral("Sample rarefaction"));
    confCheck = addcheck("confCheck", QStringLiteral("95% confidence"), true);
    addoption(graphsetButton);
    TabItem2 = addresulttab(QStringLiteral("Numbers"), "TabItem2", rarefactionnumberspage(gridCombo, TMSFMXGrid1));
    // The page builder has just set TMSFMXGrid1 through its reference argument, so the inherited
    // pointer can only be pointed at the same grid after that call.
    TMSFMXGrid = TMSFMXGrid1;
    connect(gridCombo, &QComboBox::currentIndexChanged, this, &TsamprarefactForm::fillgrid);
}

// A refused selection leaves the window with its data and results.
void TsamprarefactForm::execute()
{
    TmyarrayP taken;
    if (!getarray(taken, false))
        return;
    if (taken->numrows < 2 || taken->numcolumns < 2) {
        platform::showError(QStringLiteral("Need at least two rows (taxa) and two columns (samples)"));
        return;
    }
    // A missing cell is no absence: it is refused rather than read as 0.
    for (const QString &refusal : {negativecountsrefusal(*taken), missingvaluesrefusal(*taken)})
        if (!refusal.isEmpty()) {
            platform::showError(refusal);
            return;
        }
    arr = std::move(taken);
    compute();
    show();
}

// Needs arr to be set, as it is dereferenced without a test; computed must be true before the two
// views are called, or they would draw nothing.
void TsamprarefactForm::compute()
{
    result = maotau(*arr);
    computed = true;
    columnsplot();
    fillgrid();
}

void TsamprarefactForm::columnsplot()
{
    if (!computed)
        return;
    if (beginplot()) {
        // These settings are made only when beginplot returns true; the y label is set on each
        // call because it follows confCheck.
        grc->axes = true;
        grc->xlabeltext = QStringLiteral("Samples");
    }
    const bool limits = confCheck->isChecked();
    grc->ylabeltext = limits ? QStringLiteral("Taxa (95% confidence)") : QStringLiteral("Taxa");
    grsetscale(grc);
    const int H = arr->numcolumns;
    TarrayD x(size_t(H) + 1, 0), lo = x, hi = x;
    for (int h = 1; h <= H; ++h) {
        x[size_t(h)] = h;
        // 95% limits of a normal distribution: a tau of 10 with a sigma of 2 gives 6.08 and 13.92.
        lo[size_t(h)] = result.tau[size_t(h)] - 1.96 * result.sigma[size_t(h)];
        hi[size_t(h)] = result.tau[size_t(h)] + 1.96 * result.sigma[size_t(h)];
    }
    addpolyline(grc, x, result.tau, 2, CurveRed, TStrokeDash::Solid, false);
    if (limits) {
        addpolyline(grc, x, lo, 2, colors::Blue, TStrokeDash::Solid, false);
        addpolyline(grc, x, hi, 2, colors::Blue, TStrokeDash::Solid, false);
    }
    grautoscale(grc, false, true);
    endplot();
}

void TsamprarefactForm::fillgrid()
{
    if (!computed)
        return;
    const int H = arr->numcolumns;
    // With "None" the error column is left out altogether, so stderrheader and shownerror, which
    // know only one and two sigma, are not asked.
    const bool witherrors = gridCombo->currentIndex() != 2;
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(witherrors ? 3 : 2, H + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("Samples"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("Taxa"));
    if (witherrors)
        TMSFMXGrid1->setcell(2, 0, stderrheader(*gridCombo));
    for (int h = 1; h <= H; ++h) {
        TMSFMXGrid1->setcell(0, h, QString::number(h));
        TMSFMXGrid1->setcell(1, h, numfmt::gen(result.tau[size_t(h)], 5, 2));
        if (witherrors)
            TMSFMXGrid1->setcell(2, h, numfmt::gen(shownerror(*gridCombo, result.sigma[size_t(h)]), 5, 2));
    }
    TMSFMXGrid1->endupdate();
}
