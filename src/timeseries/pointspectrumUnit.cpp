/*
 * Checks one column of event times, has its spectrum computed in the background and shows the
 * outcome as a plot and a table. Accepted times go sorted into vec and N, which compute() copies
 * into the task; the task's completion handler stores result and then refreshes both views.
 * Redrawing works from that stored result, so switching between R and phase or hiding the level
 * needs no new simulations, whereas changing the gamma shape or the wrapping correction goes back
 * through compute().
 */
#include "timeseries/pointspectrumUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "numlib/descriptive.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"
#include "timeseries/spectrumparts.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QRadioButton>

#include <algorithm>
#include <cmath>

TpointspectrumForm::TpointspectrumForm(QWidget *owner) : TtestForm(owner, QStringLiteral("pointspectrum.html"))
{
    setObjectName(QStringLiteral("pointspectrumForm"));
    setWindowTitle(QStringLiteral("Point events spectrum"));

    TabItemPlot = named(new TgraphPanel(this, 419, 380), "TabItemPlot");
    phaseCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Phases")), "phaseCheck"));
    sigCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("95% significance")), "sigCheck"));
    sigCheck->setChecked(true);
    QGroupBox *shape = TabItemPlot->addoption(radioGroup(QStringLiteral("Gamma shape"),
                                                         {{"gamma1Radio", QStringLiteral("k=1 (exponential)")},
                                                          {"gamma2Radio", QStringLiteral("k=2")},
                                                          {"gamma3Radio", QStringLiteral("k=3")}}));
    gamma1Radio = shape->findChild<QRadioButton *>(QStringLiteral("gamma1Radio"));
    gamma2Radio = shape->findChild<QRadioButton *>(QStringLiteral("gamma2Radio"));
    gamma3Radio = shape->findChild<QRadioButton *>(QStringLiteral("gamma3Radio"));
    wrapCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Wrapping correction")), "wrapCheck"));
    wrapCheck->setChecked(true);
    addtab(TabItemPlot, QStringLiteral("Plot"));
    addtab(spectrumnumberspage(TMSFMXGrid1), QStringLiteral("Numbers"));

    ProgressBar1 = addbusybar(Panel1, "ProgressBar1", 100);
    task.setprogressbar(ProgressBar1);

    // Connected after the boxes have their initial marks, so setting those starts neither a plot
    // nor a computation.
    connect(phaseCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    connect(sigCheck, &QCheckBox::toggled, this, [this] { columnsplot(); });
    connect(wrapCheck, &QCheckBox::toggled, this, [this] { compute(); });
    for (QRadioButton *radio : {gamma1Radio, gamma2Radio, gamma3Radio})
        connect(radio, &QRadioButton::toggled, this, [this](bool checked) {
            // Choosing another shape toggles two buttons, one off and one on; reacting only to the
            // one switched on requests a single computation.
            if (checked)
                compute();
        });
    resize(640, 460);
}

void TpointspectrumForm::execute()
{
    // Leaving while the task runs keeps vec and N those of the pending result; filltable() takes
    // the span for its phase digits from them.
    if (task.busy())
        return;
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    QString refusal;
    TarrayD times;
    // The column count is tested first because columnlist[0] is read only once exactly one column
    // is known to be there.
    if (columns->numcolumns == 0)
        refusal = QStringLiteral("No data selected");
    else if (columns->numcolumns > 1)
        refusal = QStringLiteral("One column of event times must be selected");
    else if (times = presentvalues(columns->columnlist[0].vec); int(times.size()) - 1 < 4)
        refusal = QStringLiteral("At least 4 event times required");
    else {
        // Values start at index 1, so the count is the size less one. Sorting comes before the
        // next test, where equal first and last times prove all of them equal, a span of 0.
        sortvec(int(times.size()) - 1, times);
        if (times.back() == times[1])
            refusal = QStringLiteral("All event times are equal");
    }
    if (!refusal.isEmpty()) {
        platform::showError(refusal);
        return;
    }
    // Reached only with accepted times: a refusal above leaves the previous series and its result
    // in place.
    vec = std::move(times);
    N = int(vec.size()) - 1;
    show();
    compute();
}

void TpointspectrumForm::compute()
{
    // N is 0 until execute() has accepted a column, so a control changed before then computes
    // nothing.
    if (task.busy() || N < 4)
        return;
    pointspectrum::Options options;
    // With neither k=3 nor k=2 checked the shape is 1, so gamma1Radio need not be read.
    options.gammashape = gamma3Radio->isChecked() ? 3 : gamma2Radio->isChecked() ? 2 : 1;
    options.wrapping = wrapCheck->isChecked();
    // The work function holds its own copies of the times, count and options and so reads no
    // member or widget while it runs; only the completion function touches the window.
    task.start(
        [times = vec, n = N, options] {
            return pointspectrum::compute(
                times, n, options, [](int percent) { platform::BackgroundTask::progress(percent); },
                [] { return platform::BackgroundTask::cancelled(); });
        },
        [this](pointspectrum::Result computed) {
            result = std::move(computed);
            // Must be set before columnsplot(), which returns at once without it.
            hasresult = true;
            columnsplot();
            filltable();
        });
}

void TpointspectrumForm::columnsplot()
{
    if (!hasresult)
        return;
    // The axes and period label are set only when beginplot returns true; the y label below is set
    // on every call because it follows the Phases box.
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabeltext = QStringLiteral("Period");
    }
    grcontextP grc = TabItemPlot->graph();
    grc->ylabeltext = phaseCheck->isChecked() ? QStringLiteral("Phase") : QStringLiteral("R");
    grsetscale(grc);
    if (phaseCheck->isChecked()) {
        addpolyline(grc, result.periodvec, result.phasevec, 2, 0xFF008000u, TStrokeDash::Solid, false);
    } else {
        addpolyline(grc, result.periodvec, result.Rvec, 2, 0xFF0000FFu, TStrokeDash::Solid, false);
        if (sigCheck->isChecked())
            addpolyline(grc, result.periodvec, result.sigvec, 2, 0xFFFF0000u, TStrokeDash::Solid, false);
    }
    grautoscale(grc, false, true);
    // Set between the autoscale and the second grsetscale, so that the axis applied starts at 0
    // although every trial period is positive.
    grc->xscalestart = 0;
    grsetscale(grc);
    TabItemPlot->endplot();
}

void TpointspectrumForm::filltable()
{
    TMSFMXGrid1->beginupdate();
    // The level drawn is that of the whole scan; the level of a peak at a
    // period chosen in advance follows the phase.
    constexpr int Columns = 5;
    // The extra row is for the headers in row 0, which lets period i go to row i.
    TMSFMXGrid1->setsize(Columns, pointspectrum::Periods + 1);
    const char *headers[] = {"Period", "R", "95% level", "Phase", "95% level, one period"};
    for (int c = 0; c < Columns; ++c) {
        TMSFMXGrid1->setcell(c, 0, QString::fromLatin1(headers[c]));
        TMSFMXGrid1->setcolwidth(c, c == 4 ? 140 : 100);
    }
    // Phases are times: far from 0 (dates) they need the digits that tell a
    // hundred-thousandth of the span apart.
    const double span = vec[N] - vec[1], far = std::max(std::fabs(vec[1]), std::fabs(vec[N]));
    // As vec is sorted, its ends give the largest magnitude: times from -50 to 20 have far = 50
    // and span = 70, so 0.7 is passed as the spread.
    const int phasedigits = numfmt::spreadprecision(far, span / 100, 6);
    for (int i = 1; i <= pointspectrum::Periods; ++i) {
        // The order must match headers; index 3, the phase, is the one written with phasedigits
        // instead of 6.
        const double row[] = {result.periodvec[i], result.Rvec[i], result.sigvec[i], result.phasevec[i],
                              result.peaksigvec[i]};
        for (int c = 0; c < Columns; ++c)
            TMSFMXGrid1->setcell(c, i, numfmt::gen(row[c], c == 3 ? phasedigits : 6, 2));
    }
    TMSFMXGrid1->endupdate();
}
