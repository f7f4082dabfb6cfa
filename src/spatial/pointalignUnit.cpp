#include "spatial/pointalignUnit.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/numberformat.h"
#include "platform/resultgrid.h"
#include "table/selection.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

TpointalignForm::TpointalignForm(QWidget *owner) : TtestForm(owner, QStringLiteral("pointalign.html"))
{
    setObjectName(QStringLiteral("pointalignForm"));
    setWindowTitle(QStringLiteral("Point alignments"));

    TabItemPlot = named(new TgraphPanel(this, 360, 380), "TabItemPlot");
    TabItemPlot->addoption(new QLabel(QStringLiteral("Radius:")));
    radiusEdit = TabItemPlot->addoption(named(new QLineEdit, "radiusEdit"));
    TabItemPlot->addoption(new QLabel(QStringLiteral("Alpha:")));
    alphaEdit = TabItemPlot->addoption(named(new QLineEdit, "alphaEdit"));
    dispersionCheck = TabItemPlot->addoption(named(new QCheckBox(QStringLiteral("Dispersion filter")), "dispersionCheck"));
    computeButton = TabItemPlot->addoption(named(new QToolButton, "computeButton"));
    computeButton->setText(QStringLiteral("Compute"));
    addtab(TabItemPlot, QStringLiteral("Plot"));

    auto *numbers = named(new QWidget, "TabItemNumbers");
    auto *layout = new QVBoxLayout(numbers);
    layout->setContentsMargins(0, 0, 0, 0);
    TMSFMXGrid1 = named(new platform::ResultGrid, "TMSFMXGrid1");
    layout->addWidget(TMSFMXGrid1);
    addtab(numbers, QStringLiteral("Numbers"));

    connect(computeButton, &QToolButton::clicked, this, [this] {
        compute();
        columnsplot();
    });
    resize(600, 480);
}

void TpointalignForm::execute()
{
    TcolumnsP columns;
    if (!getcolumns(columns))
        return;
    ColumnPairs taken;
    QString message;
    if (!takecolumnpairs(*columns, taken, message)) {
        platform::showError(message);
        return;
    }
    points = std::move(taken);
    const auto [xlo, xhi] = std::minmax_element(points.x.begin() + 1, points.x.end());
    radiusEdit->setText(numfmt::floattostr((*xhi - *xlo) / 10));
    alphaEdit->setText(numfmt::floattostr(0.1));
    alignments.clear();
    compute();
    columnsplot();
    show();
}

bool TpointalignForm::compute()
{
    double radius = 0, alpha = 0;
    if (!numfmt::parse(radiusEdit->text(), radius)) {
        platform::showError(QStringLiteral("Invalid value for radius"));
        return false;
    }
    if (!numfmt::parse(alphaEdit->text(), alpha)) {
        platform::showError(QStringLiteral("Invalid value for alpha"));
        return false;
    }
    R = radius;
    alignments = pointalignments(points.x, points.y, points.n, R, alpha, dispersionCheck->isChecked());
    filltable();
    return true;
}

void TpointalignForm::filltable()
{
    TMSFMXGrid1->beginupdate();
    TMSFMXGrid1->setsize(3, int(alignments.size()) + 1);
    TMSFMXGrid1->setcell(0, 0, QStringLiteral("x"));
    TMSFMXGrid1->setcell(1, 0, QStringLiteral("y"));
    TMSFMXGrid1->setcell(2, 0, QStringLiteral("Angle"));
    int row = 0;
    for (const Alignment &a : alignments) {
        ++row;
        TMSFMXGrid1->setcell(0, row, numfmt::gen(points.x[a.point], 5));
        TMSFMXGrid1->setcell(1, row, numfmt::gen(points.y[a.point], 5));
        TMSFMXGrid1->setcell(2, row, numfmt::gen(alignmentdegrees(a.theta), 5));
    }
    TMSFMXGrid1->endupdate();
}

// Each alignment as a segment of length 2R through its point, over the points.
void TpointalignForm::columnsplot()
{
    if (points.n < 2)
        return;
    if (TabItemPlot->beginplot([this] { columnsplot(); })) {
        grcontextP g = TabItemPlot->graph();
        g->axes = true;
        g->xlabels = false;
        g->xlabeltext = QStringLiteral("Distance");
    }
    grcontextP grc = TabItemPlot->graph();
    grsetscale(grc);
    for (const Alignment &a : alignments) {
        const double x = points.x[a.point], y = points.y[a.point];
        const double dx = R * std::cos(a.theta), dy = R * std::sin(a.theta);
        addline(grc, x - dx, y - dy, x + dx, y + dy, 0, 0xFF0000FFu, TStrokeDash::Solid, -1);
    }
    plotxydots(grc, points.x, points.y, 0xFF000000u, false);
    grautoscale(grc, false, false);
    TabItemPlot->endplot();
}
