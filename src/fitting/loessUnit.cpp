/*
 * Takes two selected columns, smooths the second on the first in a background task and shows the
 * curve, an optional bootstrap band and the residuals. An accepted selection becomes table and
 * pending, and compute hands copies of these to the task. When the task ends, its result is stored
 * in shown with the very table and pairs it came from, and both the plot and the grid are drawn
 * from there. The window thus keeps its last finished set until the next one is ready.
 */
#include "fitting/loessUnit.h"

#include "fitting/fittingparts.h"
#include "graph/graphUnit.h"
#include "linear/modelcolors.h"
#include "numlib/runningrange.h"
#include "plots/busybar.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "platform/resultnumber.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>

#include <cmath>

TloessForm::TloessForm(QWidget *owner)
    : TtabbedplotForm(owner, 381, 345, QStringLiteral("Plot"), QStringLiteral("loess.html"), 160), task(this)
{
    setObjectName(QStringLiteral("loessForm"));
    setWindowTitle(QStringLiteral("LOESS smoothing"));
    addlabel("Label1", QStringLiteral("Smoothing factor:"));
    smoothEdit = addoption(new QLineEdit);
    smoothEdit->setObjectName(QStringLiteral("smoothEdit"));
    computeButton = addoption(new QPushButton(QStringLiteral("Compute")));
    computeButton->setObjectName(QStringLiteral("computeButton"));
    bootCheck = addoption(new QCheckBox(QStringLiteral("Bootstrap")));
    bootCheck->setObjectName(QStringLiteral("bootCheck"));
    labelsCheck = addcheck("labelsCheck", QStringLiteral("Labels"));
    pointsCheck = addcheck("pointsCheck", QStringLiteral("Data points"), true);
    flipCheck = addcheck("flipCheck", QStringLiteral("Flip axes"));
    addoption(graphsetButton);

    TMSFMXGrid1 = addresult<platform::ResultGrid>(QStringLiteral("Numbers"), "TabItemNumbers", "TMSFMXGrid1");

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    // Both of these controls start a compute, so they are the ones handed to the task to lock.
    task.lock({computeButton, bootCheck});

    // Until a first selection has been accepted table is null and there are no pairs to smooth, so
    // the button and the check box do nothing.
    connect(computeButton, &QPushButton::clicked, this, [this] {
        if (table)
            compute();
    });
    connect(bootCheck, &QCheckBox::toggled, this, [this] {
        if (table)
            compute();
    });
}

// The new selection is checked before anything of the window changes: a
// refused one leaves the window as it was.
void TloessForm::execute()
{
    // A call during a running task returns before the selection is read, so table and pending stay
    // as that run found them.
    if (task.busy())
        return;
    TmyarrayP fresh;
    if (!getarray(fresh, false))
        return;
    if (fresh->numcolumns != 2) {
        platform::showError(QStringLiteral("Two columns must be selected"));
        return;
    }
    // One slot more than the rows, because the arrays count from 1 like the table.
    TarrayD xcolumn(fresh->numrows + 1), ycolumn(fresh->numrows + 1);
    for (int r = 1; r <= fresh->numrows; ++r) {
        xcolumn[r] = fresh->arr[r][1];
        ycolumn[r] = fresh->arr[r][2];
    }
    LoessData d = loessdata(xcolumn, ycolumn);
    if (d.nomiss < 2) {
        platform::showError(QStringLiteral("At least 2 value pairs must be given"));
        return;
    }
    table = std::move(fresh);
    pending = std::move(d);
    // A new selection starts again from 0.2. The edit has to be rewritten too, since compute reads
    // the factor back from it and would otherwise take up the old text.
    smoothfact = 0.2;
    smoothEdit->setText(numfmt::floattostr(smoothfact));
    compute();
    show();
}

// Smooths the current data copy in the background; the window shows the
// new results together with the data they belong to once the task ends.
void TloessForm::compute()
{
    double f;
    // Text that is not a finite number leaves the last accepted factor in force.
    if (numfmt::parse(smoothEdit->text(), f) && std::isfinite(f))
        smoothfact = f;
    const bool boot = bootCheck->isChecked();
    // The work owns copies of the pairs, the factor and the flag, so it reads no member of the
    // form while it runs. The completion carries the same pairs and table, which keeps the result
    // matched to its input whatever the members hold by then.
    task.start(
        [d = pending, f = smoothfact, boot] {
            return loesssmooth(d, f, boot, &platform::BackgroundTask::progress,
                               &platform::BackgroundTask::cancelled);
        },
        [this, d = pending, t = table](LoessResult r) {
            // A cancelled run leaves shown untouched, and with it the previous plot and grid.
            if (r.cancelled)
                return;
            shown = Shown{t, d, std::move(r)};
            columnsplot();
            fillgrid();
        });
}

// Reads the check boxes on each call and draws from shown alone, so another view of the same
// result needs no new smoothing.
void TloessForm::columnsplot()
{
    // Before the first task has finished there is no result to draw.
    if (!shown.table)
        return;
    const Tmyarray &t = *shown.table;
    const LoessData &d = shown.data;
    const LoessResult &r = shown.result;
    beginplot();
    const bool flip = flipCheck->isChecked();
    // colnames counts from 0 while the columns of arr count from 1: name 0 belongs to column 1.
    setxytitles(grc, flip, t.colnames.value(0), t.colnames.value(1));
    grsetscale(grc);
    if (r.bootstrapped) {
        addpolyline(grc, d.x, r.bootlo, 2, modelcolors::Band, TStrokeDash::Solid, flip);
        addpolyline(grc, d.x, r.boothi, 2, modelcolors::Band, TStrokeDash::Solid, flip);
    }
    addpolyline(grc, d.x, r.ys, 2, modelcolors::Fit, TStrokeDash::Solid, flip);
    // Symbols and labels take xorg and yorg instead of the curve's x and y, because symbols,
    // colours and names go by table row.
    if (pointsCheck->isChecked())
        plotpointsymbols(grc, d.xorg, d.yorg, 1, t.rowsymbols, t.rowcolors, flip);
    plotrowlabels(grc, d.xorg, d.yorg, modelcolors::Labels, t.rownames, labelsCheck->isChecked(), flip);
    grautoscale(grc, flip, !flip);
    endplot();
}

// Uses shown.table without a test, so shown must be set first, as the completion in compute does.
void TloessForm::fillgrid()
{
    const Tmyarray &t = *shown.table;
    const LoessData &d = shown.data;
    const LoessResult &r = shown.result;
    TMSFMXGrid1->beginupdate();
    // Column 0 takes the row names and row 0 the titles: four columns of figures make 5, and the
    // two of the band make 7.
    TMSFMXGrid1->setsize(r.bootstrapped ? 7 : 5, d.N + 1);
    TMSFMXGrid1->setcell(1, 0, t.colnames.value(0));
    TMSFMXGrid1->setcell(2, 0, t.colnames.value(1));
    TMSFMXGrid1->setcell(3, 0, QStringLiteral("LOESS"));
    TMSFMXGrid1->setcell(4, 0, QStringLiteral("Residual"));
    if (r.bootstrapped) {
        TMSFMXGrid1->setcell(5, 0, QStringLiteral("2.5 percentile"));
        TMSFMXGrid1->setcell(6, 0, QStringLiteral("97.5 percentile"));
    }
    // The smoothed values and the band are places among the y values: to
    // the digits of their spread, however far from zero they lie.
    RunningRange y;
    for (int i = 1; i <= d.nomiss; ++i)
        y.add(d.y[i]);
    // Cuts off the unused slot 0, so the texts count from 0 and pair i finds its text at i - 1.
    const auto column = [&](const TarrayD &values) {
        return numfmt::spreadtexts(TarrayD(values.begin() + 1, values.begin() + d.nomiss + 1), y.hi - y.lo, 5);
    };
    const QStringList smoothed = column(r.ys);
    const QStringList lower = r.bootstrapped ? column(r.bootlo) : QStringList();
    const QStringList upper = r.bootstrapped ? column(r.boothi) : QStringList();
    for (int i = 1; i <= d.nomiss; ++i) {
        // orgpos holds the pair's table row from 1 and rownames counts from 0: a pair from row 7
        // takes name 6.
        TMSFMXGrid1->setcell(0, i, t.rownames.value(static_cast<int>(d.orgpos[i]) - 1));
        TMSFMXGrid1->setcell(1, i, numfmt::floattostr(d.x[i]));
        TMSFMXGrid1->setcell(2, i, numfmt::floattostr(d.y[i]));
        TMSFMXGrid1->setcell(3, i, smoothed[i - 1]);
        // A residual is a difference and not a place among the y values, so it is not written to
        // the digits of their spread.
        TMSFMXGrid1->setcell(4, i, numfmt::figure(r.res[i]));
        if (r.bootstrapped) {
            TMSFMXGrid1->setcell(5, i, lower[i - 1]);
            TMSFMXGrid1->setcell(6, i, upper[i - 1]);
        }
    }
    TMSFMXGrid1->endupdate();
}
