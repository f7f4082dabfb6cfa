#include "spatial/ripleyUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphpoints.h"
#include "graph/graphseries.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "plots/busybar.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>
#include <numbers>

namespace ripleyform {

constexpr int RipleyBins = 100;
enum Curve { Kcurve, Lcurve, Lminusd };

// K, L or L - d of K values at the distances.
TarrayD ripleycurve(const TarrayD &K, const TarrayD &dist, int curve)
{
    TarrayD y = K;
    for (size_t k = 1; k < y.size(); ++k) {
        if (curve != Kcurve)
            y[k] = std::sqrt(y[k] / std::numbers::pi);
        if (curve == Lminusd)
            y[k] -= dist[k];
    }
    return y;
}

QComboBox *ripleycombo(const char *name, std::initializer_list<const char *> items, int chosen)
{
    auto *combo = named(new QComboBox, name);
    for (const char *item : items)
        combo->addItem(QString::fromUtf8(item));
    combo->setCurrentIndex(chosen);
    return combo;
}

} // namespace ripleyform

using namespace ripleyform;

TripleyForm::TripleyForm(QWidget *owner) : TtestForm(owner, QStringLiteral("ripley.html"))
{
    setObjectName(QStringLiteral("ripleyForm"));
    setWindowTitle(QStringLiteral("Ripley's K"));

    TabItemPlot = named(new TgraphPanel(this, 360, 380), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Plot style")));
    plotCombo = TabItemPlot->addoption(ripleycombo("plotCombo", {"Graph", "Points"}, 0));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Plot function")));
    curveCombo = TabItemPlot->addoption(ripleycombo("curveCombo", {"K(d)", "L(d)", "L(d) - d"}, Lminusd));
    confCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("95% confidence")), "confCheck"));
    confCheck->setChecked(true);
    TabItemPlot->addoption(new QLabel(QStringLiteral("Area:")));
    areaEdit = TabItemPlot->addoption(named(new QLineEdit, "areaEdit"));
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Compute"));
    addtab(TabItemPlot, QStringLiteral("Plot"));

    auto *numbers = named(new QWidget, "TabItemNumbers");
    auto *layout = new QVBoxLayout(numbers);
    layout->setContentsMargins(0, 0, 0, 0);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    layout->addWidget(TMSFMXGrid1);
    addtab(numbers, QStringLiteral("Numbers"));

    TMSFMXProgressBar1 = addbusybar(Panel1, "TMSFMXProgressBar1", 100);
    task.setprogressbar(TMSFMXProgressBar1);
    task.lock({closeButton, computeButton});
    for (QComboBox *combo : {plotCombo, curveCombo})
        connect(combo, &QComboBox::currentIndexChanged, this, &TripleyForm::columnsplot);
    connect(confCheck, &QCheckBox::toggled, this, &TripleyForm::columnsplot);
    connect(computeButton, &QToolButton::clicked, this, &TripleyForm::compute);
    resize(600, 480);
}

void TripleyForm::execute()
{
    if (task.busy())
        return;
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    ColumnPairs taken;
    QString message;
    if (!takecolumnpairs(*columns, taken, message)) {
        platform::showError(message);
        return;
    }
    const PatternRectangle r = patternrectangle(taken.x, taken.y, taken.n);
    if (!(r.A > 0)) {
        platform::showError(QStringLiteral("Zero area"));
        return;
    }
    points = std::move(taken);
    rectangle = r;
    A = r.A;
    areaEdit->setText(numfmt::gen(A, 6));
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
    if (numfmt::parse(areaEdit->text(), typed)) {
        if (!(typed > 0)) {
            platform::showError(QStringLiteral("Area must be positive"));
            return;
        }
        A = typed;
    }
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
    task.start(
        [observed, n, r]() mutable {
            simulateripley(observed, n, r, [](int done) {
                platform::BackgroundTask::progress(done * 100 / RipleyPatterns);
                return !platform::BackgroundTask::cancelled();
            });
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
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabels = false;
        g->xlabeltext = QStringLiteral("Distance");
    }
    grcontextP grc = TabItemPlot->graph();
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
    const char *headers[] = {"d", "K(d)", "L(d)", "L(d)-d", "K(d) 2.5%", "K(d) 97.5%", "L(d) 2.5%", "L(d) 97.5%"};
    const TarrayD columns[] = {result.dist,
                               result.kd,
                               ripleycurve(result.kd, result.dist, Lcurve),
                               ripleycurve(result.kd, result.dist, Lminusd),
                               result.kdlo,
                               result.kdhi,
                               ripleycurve(result.kdlo, result.dist, Lcurve),
                               ripleycurve(result.kdhi, result.dist, Lcurve)};
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(8, result.bins + 1);
    for (int c = 0; c < 8; ++c) {
        TMSFMXGrid1->setcell(c, 0, QString::fromUtf8(headers[c]));
        for (int k = 1; k <= result.bins; ++k)
            TMSFMXGrid1->setcell(c, k, numfmt::gen(columns[c][k], 5));
    }
    TMSFMXGrid1->endupdate();
}
