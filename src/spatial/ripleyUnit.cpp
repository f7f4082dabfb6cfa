/*
 * Takes a point pattern and its rectangle, computes Ripley's K for the observed points and then
 * fills the envelope from simulated patterns in a background task. execute loads the data and
 * calls compute, which plots the observed curve at once and starts the task; showresult receives
 * the finished copy, redraws and fills the table. The member result always holds K itself, and L
 * and L - d are derived from it on each draw, so changing a plot option needs no new simulation.
 */
#include "spatial/ripleyUnit.h"

#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include <cmath>
#include <numbers>

namespace ripleyform {

// The distances run in equal steps up to half the shorter side: a 40 by 60 rectangle gives steps
// of 0.2 and a last distance of 20.
constexpr int RipleyBins = 100;
// The values are the indices of curveCombo's items and of ylabels in columnsplot, so all three
// must keep the same order.
enum Curve { Kcurve, Lcurve, Lminusd };

// K, L or L - d of K values at the distances.
TarrayD ripleycurve(const TarrayD &K, const TarrayD &dist, int curve)
{
    TarrayD y = K;
    for (size_t k = 1; k < y.size(); ++k) {
        // L - d needs the root as well. Under complete randomness K is near pi d^2: at d = 5, K =
        // 78.54 gives L = 5 and L - d = 0.
        if (curve != Kcurve)
            y[k] = std::sqrt(y[k] / std::numbers::pi);
        if (curve == Lminusd)
            y[k] -= dist[k];
    }
    return y;
}

} // namespace ripleyform

using namespace ripleyform;

TripleyForm::TripleyForm(QWidget *owner) : TtestForm(owner, QStringLiteral("ripley.html"))
{
    setObjectName(QStringLiteral("ripleyForm"));
    setWindowTitle(QStringLiteral("Ripley's K"));

    TabItemPlot = named(new TgraphPanel(this, 360, 380), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Plot style")));
    plotCombo = TabItemPlot->addoption(patterncombo("plotCombo", {"Graph", "Points"}, 0));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Plot function")));
    curveCombo = TabItemPlot->addoption(patterncombo("curveCombo", {"K(d)", "L(d)", "L(d) - d"}, Lminusd));
    confCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("95% confidence")), "confCheck"));
    confCheck->setChecked(true);
    TabItemPlot->addoption(new QLabel(QStringLiteral("Area:")));
    areaEdit = TabItemPlot->addoption(named(new QLineEdit, "areaEdit"));
    computeButton = patterncomputebutton(TabItemPlot);
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(patterngridpage("TabItemNumbers", TMSFMXGrid1), QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = patternprogressbar(Panel1, task, computeButton);
    // Connected after the combos are filled and the box is checked, so building the form triggers
    // no drawing. These controls only redraw; a new area takes effect through the compute button.
    for (QComboBox *combo : {plotCombo, curveCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TripleyForm::columnsplot);
    connect(confCheck, &QCheckBox::toggled, this, &TripleyForm::columnsplot);
    connect(computeButton, &QToolButton::clicked, this, &TripleyForm::compute);
    resize(600, 480);
}

void TripleyForm::execute()
{
    // A running task would otherwise deliver the result of the old points after new ones were
    // taken.
    if (task.busy())
        return;
    if (!takepatternrectangle(points, rectangle))
        return;
    A = rectangle.A;
    // compute reads this text back, so it has to be set first; the area left from the previous
    // points would otherwise scale K.
    areaEdit->setText(numfmt::gen(A, 6));
    // Keeps compute from carrying the envelope of the previous points over to these.
    hasresult = false;
    show();
    compute();
}

// K scales with the area as shown in "Area:", read back here.
void TripleyForm::compute()
{
    if (task.busy() || points.n < 2)
        return;
    double typed = 0;
    // Text that does not parse leaves A as it was. The negated comparison also refuses NaN.
    if (numfmt::parse(areaEdit->text(), typed)) {
        if (!(typed > 0)) {
            platform::showError(QStringLiteral("Area must be positive"));
            return;
        }
        A = typed;
    }
    // The typed area only scales K, in proportion: doubling it doubles K and multiplies L by sqrt
    // 2. Distances and edge weights still come from the rectangle.
    RipleyResult observed = observedripley(points.x, points.y, points.n, A, rectangle, RipleyBins);
    if (hasresult) { // the previous envelope until the new one is in
        observed.kdlo = result.kdlo;
        observed.kdhi = result.kdhi;
    }
    result = observed;
    hasresult = true;
    columnsplot();
    const int n = points.n;
    const PatternRectangle r = rectangle;
    // The worker gets its own copies of the result, n and the rectangle, so it reads no member of
    // the form while the user goes on working. The lambda is mutable because simulateripley writes
    // the envelope into the captured copy.
    task.start(
        [observed, n, r]() mutable {
            simulateripley(observed, n, r, patternprogress(RipleyPatterns));
            return observed;
        },
        [this](RipleyResult computed) { showresult(std::move(computed)); });
}

void TripleyForm::showresult(RipleyResult computed)
{
    result = std::move(computed);
    columnsplot();
    filltable();
}

void TripleyForm::columnsplot()
{
    if (!hasresult)
        return;
    grcontextP grc = begindistanceplot(TabItemPlot, [this] { columnsplot(); });
    const int curve = curveCombo->currentIndex();
    const QString ylabels[] = {QStringLiteral("K(d)"), QStringLiteral("L(d)"), QStringLiteral("L(d)-d")};
    grc->ylabeltext = ylabels[curve];
    grsetscale(grc);
    const auto draw = [&](const TarrayD &K, TAlphaColor colour) {
        const TarrayD y = ripleycurve(K, result.dist, curve);
        if (plotCombo->currentIndex() == 0)
            addpolyline(grc, result.dist, y, 2, colour, TStrokeDash::Solid, false);
        else
            plotxydots(grc, result.dist, y, colour, false);
    };
    // All three curves go through the same transformation, so the envelope stays comparable with
    // the observed curve.
    draw(result.kd, 0xFF000000u);
    if (confCheck->isChecked()) {
        draw(result.kdlo, 0xFFFF0000u);
        draw(result.kdhi, 0xFFFF0000u);
    }
    grautoscale(grc, false, true);
    TabItemPlot->endplot();
}

void TripleyForm::filltable()
{
    // The root, and the subtraction of one fixed d, keep the order of the simulated values, so the
    // limits of K can be converted directly without sorting L again.
    const TarrayD L = ripleycurve(result.kd, result.dist, Lcurve), Ld = ripleycurve(result.kd, result.dist, Lminusd);
    const TarrayD Llo = ripleycurve(result.kdlo, result.dist, Lcurve), Lhi = ripleycurve(result.kdhi, result.dist, Lcurve);
    // The limits are the 10th and 390th of 400 sorted values, and 10 / 400 = 2.5 %, 390 / 400 =
    // 97.5 %. The headings and the arrays must stay in the same order.
    fillpatterncolumns(TMSFMXGrid1,
                       {QStringLiteral("d"), QStringLiteral("K(d)"), QStringLiteral("L(d)"), QStringLiteral("L(d)-d"),
                        QStringLiteral("K(d) 2.5%"), QStringLiteral("K(d) 97.5%"), QStringLiteral("L(d) 2.5%"),
                        QStringLiteral("L(d) 97.5%")},
                       {&result.dist, &result.kd, &L, &Ld, &result.kdlo, &result.kdhi, &Llo, &Lhi}, result.bins, 5);
}
