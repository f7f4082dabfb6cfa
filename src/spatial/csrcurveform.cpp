/*
 * Shows a point pattern's length classes at once and adds the envelope, mean and probability when
 * the background task has computed them. execute takes the points and their rectangle and calls
 * compute, which stores the observed classes in curves, draws them and starts the random patterns
 * on copies. showresult then replaces curves and refreshes the plot, the table and the labels.
 * Plot and table both read curves, so a check box redraws without a new computation.
 */
#include "spatial/csrcurveform.h"

#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/colors.h"
#include "platform/entries.h"
#include "platform/formparts.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <algorithm>

namespace csrcurveform {


// The envelope drawn while new patterns are computed: the previous run's
// values for the classes that existed then, zero for the others.
void keepenvelope(const CsrCurves &previous, CsrCurves &next)
{
    // Classes are matched by number: going from 100 bins to 150 fills 1 to 100 and leaves 101 to
    // 150 at zero. The smaller count keeps the index inside both runs' arrays.
    const int common = std::min(previous.bins, next.bins);
    for (int k = 1; k <= common; ++k) {
        next.lo[k] = previous.lo[k];
        next.hi[k] = previous.hi[k];
        next.mean[k] = previous.mean[k];
    }
}

// Works on a copy of a, so the stored curves stay as they are; without subtract the copy comes
// back unchanged. Index 0 is skipped because classes count from 1, and b must be at least as long
// as a.
TarrayD minus(const TarrayD &a, const TarrayD &b, bool subtract)
{
    TarrayD d = a;
    if (subtract)
        for (size_t k = 1; k < d.size(); ++k)
            d[k] -= b[k];
    return d;
}

} // namespace csrcurveform

using namespace csrcurveform;

TcsrcurveForm::TcsrcurveForm(QWidget *owner, const CsrCurveDialog &dialog)
    : TtestForm(owner, QString::fromUtf8(dialog.helppage)), dialog_(dialog)
{
    setObjectName(QString::fromUtf8(dialog.objectname));
    setWindowTitle(QString::fromUtf8(dialog.caption));

    TabItemPlot = named(new TgraphPanel(this, 360, 380), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Bins:")));
    binsEdit = TabItemPlot->addoption(named(new QLineEdit(QString::number(dialog.defaultbins)), "binsEdit"));
    computeButton = patterncomputebutton(TabItemPlot);
    const auto check = [this](const char *name, const char *caption, bool on) {
        QCheckBox *box = TabItemPlot->addoption(named(new QCheckBox(QString::fromUtf8(caption)), name));
        box->setChecked(on);
        // Connected after the initial state is set, so that setChecked does not call columnsplot
        // while the constructor is still running.
        connect(box, &QCheckBox::toggled, this, &TcsrcurveForm::columnsplot);
        return box;
    };
    confCheck = check("confCheck", "95% confidence", true);
    meanCheck = check("meanCheck", "Expected mean", false);
    residCheck = check("residCheck", "Residual", false);
    auto *values = new QWidget;
    auto *rows = new QGridLayout(values);
    rows->setContentsMargins(0, 0, 0, 0);
    // The table holds the addresses of the label members, so the loop below both creates the
    // labels and sets the members.
    const std::pair<const char *, QLabel **> entries[] = {
        {"Mean dist:", &distLabel}, {"Exp. dist:", &expLabel}, {"p(random):", &pLabel}};
    const char *names[] = {"distLabel", "expLabel", "pLabel"};
    for (int k = 0; k < 3; ++k) {
        rows->addWidget(new QLabel(QString::fromUtf8(entries[k].first)), k, 0);
        *entries[k].second = named(new QLabel(QStringLiteral("-")), names[k]);
        rows->addWidget(*entries[k].second, k, 1);
    }
    TabItemPlot->addoption(values);
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(patterngridpage("TabItemNumbers", TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = patternprogressbar(Panel1, task, computeButton);
    connect(computeButton, &QToolButton::clicked, this, &TcsrcurveForm::compute);
    resize(600, 480);
}

void TcsrcurveForm::execute()
{
    // A running task will still deliver its curves to showresult; taking new points now would put
    // the old pattern's results beside them.
    if (task.busy())
        return;
    if (!takepatternrectangle(points, rectangle))
        return;
    bins = dialog_.defaultbins;
    binsEdit->setText(QString::number(bins));
    // The old envelope belongs to another pattern, and clearing the flag keeps compute from
    // carrying it over.
    hascurves = false;
    show();
    compute();
}

// The observed classes at once, the random patterns in the task.
void TcsrcurveForm::compute()
{
    // With one point there is no pair or edge, and the mean length would divide by zero.
    if (task.busy() || points.n < 2)
        return;
    // Text that is no whole number from 1 up, or a size that storeallowed turns down, leaves bins
    // at its earlier value. For 100 bins the size is (999 + 5) * 101 doubles: one row per random
    // pattern and five curves, each with an unused slot 0. The sum is done in double, so a huge
    // entry cannot overflow an int.
    int typed = 0;
    // Each random pattern keeps its count per bin for the envelope.
    if (platform::readinteger(binsEdit, typed) && typed >= 1 &&
        platform::storeallowed((CsrPatterns + 5.0) * (typed + 1.0) * sizeof(double), QStringLiteral("%1 bins").arg(typed)))
        bins = typed;
    CsrCurves observed = observedcurves(dialog_.kind, points.x, points.y, points.n, rectangle, bins);
    // This must come before curves is overwritten, since the earlier envelope is read from it.
    if (hascurves)
        keepenvelope(curves, observed);
    curves = observed;
    hascurves = true;
    distLabel->setText(numfmt::gen(curves.observedmean, 4));
    columnsplot();
    // The task works on copies, so the random rounds touch no member of the window while they run.
    const CsrCurveKind kind = dialog_.kind;
    const int n = points.n;
    const PatternRectangle r = rectangle;
    task.start(
        [kind, observed, n, r]() mutable {
            simulatecurves(kind, observed, n, r, patternprogress(CsrPatterns));
            return observed;
        },
        [this](CsrCurves computed) { showresult(std::move(computed)); });
}

void TcsrcurveForm::showresult(CsrCurves computed)
{
    // The plot, the table and the labels below read curves, so it is replaced first.
    curves = std::move(computed);
    columnsplot();
    filltable();
    expLabel->setText(numfmt::gen(curves.csrmean, 4));
    pLabel->setText(numfmt::gen(curves.p, 4));
}

void TcsrcurveForm::columnsplot()
{
    // A check box can call this before any curves exist.
    if (!hascurves)
        return;
    grcontextP grc = begindistanceplot(TabItemPlot, [this] { columnsplot(); });
    grc->ylabeltext = QString::fromUtf8(dialog_.ylabel);
    grsetscale(grc);
    const bool residual = residCheck->isChecked();
    // With Residual on, the mean is taken from the observed curve and from both bounds alike, so
    // their positions relative to each other stay the same: 12 observed against a mean of 9.5 is
    // drawn at 2.5.
    addpolyline(grc, curves.dist, minus(curves.observed, curves.mean, residual), 1, colors::Black, TStrokeDash::Solid, false);
    if (confCheck->isChecked())
        for (const TarrayD *bound : {&curves.lo, &curves.hi})
            addpolyline(grc, curves.dist, minus(*bound, curves.mean, residual), 1, colors::Red, TStrokeDash::Solid, false);
    if (meanCheck->isChecked()) {
        // The mean less itself is zero in each class, so a straight line at 0 between the first
        // and last class centres takes its place.
        if (residual)
            addline(grc, curves.dist[1], 0, curves.dist[curves.bins], 0, 1, colors::Blue, TStrokeDash::Solid, -1);
        else
            addpolyline(grc, curves.dist, curves.mean, 1, colors::Blue, TStrokeDash::Solid, false);
    }
    grautoscale(grc, false, true);
    // Set after the autoscaling and before the second grsetscale, so that the axis starts at 0 and
    // not at the first class centre, half a class further on.
    grc->xscalestart = 0;
    grsetscale(grc);
    TabItemPlot->endplot();
}

void TcsrcurveForm::filltable()
{
    const QString name = QString::fromUtf8(dialog_.curvename);
    const QStringList headers = {QStringLiteral("d"), name, name + QStringLiteral(" 2.5%"),
                                 name + QStringLiteral(" 97.5%"), name + QStringLiteral(" mean")};
    // The arrays stand in the order of the headers, so a change to one list needs the same change
    // in the other.
    fillpatterncolumns(TMSFMXGrid1, headers, {&curves.dist, &curves.observed, &curves.lo, &curves.hi, &curves.mean},
                       curves.bins, 5);
}
