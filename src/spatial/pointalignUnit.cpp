/*
 * Drives a dialog that searches a point set for alignments and shows them as a plot and a table.
 * execute() takes the points, fills both edits with starting values, computes and draws; the
 * button repeats the last two steps. compute() leaves its results in R and alignments, which
 * filltable() and columnsplot() read. Each alignment refers to its point by index, so alignments
 * must go whenever points is replaced.
 */
#include "spatial/pointalignUnit.h"

#include "spatial/patternparts.h"

#include "analysis/graphpanel.h"
#include "graph/graphlines.h"
#include "graph/graphpoints.h"
#include "graph/graphviewport.h"
#include "platform/formparts.h"
#include "platform/modal.h"
#include "platform/resultnumber.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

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
    computeButton = patterncomputebutton(TabItemPlot);
    addtab(TabItemPlot, QStringLiteral("Plot"));

    addtab(patterngridpage("TabItemNumbers", TMSFMXGrid1), QStringLiteral("Numbers"));

    // The result of compute() is ignored: after a refused entry the plot is redrawn from the
    // previous R and alignments.
    connect(computeButton, &QToolButton::clicked, this, [this] {
        compute();
        columnsplot();
    });
    resize(600, 480);
}

void TpointalignForm::execute()
{
    // Taken into a local first, so a refused intake leaves the points already shown untouched.
    ColumnPairs taken;
    if (!takepatternpoints(taken))
        return;
    points = std::move(taken);
    // Values start at index 1; element 0 would distort the range.
    const auto [xlo, xhi] = std::minmax_element(points.x.begin() + 1, points.x.end());
    // A tenth of the x extent, y not considered: x from 20 to 70 gives 5.
    radiusEdit->setText(numfmt::figure((*xhi - *xlo) / 10)); // no rounding noise of the range
    alphaEdit->setText(numfmt::floattostr(0.1));
    // Old indices must not survive into the new points, even if compute() refuses.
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
    // Set only after both entries parse, so R stays the radius that alignments was computed with.
    R = radius;
    alignments = pointalignments(points.x, points.y, points.n, R, alpha, dispersionCheck->isChecked());
    filltable();
    return true;
}

void TpointalignForm::filltable()
{
    const int count = int(alignments.size());
    // The columns count from 1, alignments from 0, hence the extra element and the k - 1.
    TarrayD x(count + 1), y(count + 1), angle(count + 1);
    for (int k = 1; k <= count; ++k) {
        const Alignment &a = alignments[k - 1];
        x[k] = points.x[a.point];
        y[k] = points.y[a.point];
        angle[k] = alignmentdegrees(a.theta);
    }
    const auto [xspread, yspread] = placespreads(points);
    fillpatterncolumns(TMSFMXGrid1, {QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("Angle")}, {&x, &y, &angle},
                       count, 5, {xspread, yspread});
}

// Each alignment as a segment of length 2R through its point, over the points.
void TpointalignForm::columnsplot()
{
    if (points.n < 2)
        return;
    grcontextP grc = begindistanceplot(TabItemPlot, [this] { columnsplot(); });
    grsetscale(grc);
    for (const Alignment &a : alignments) {
        const double x = points.x[a.point], y = points.y[a.point];
        // Half the segment: R = 5 and theta = 0 give dx = 5 and dy = 0, a line from x - 5 to x +
        // 5. theta is in radians here; the table converts it to degrees.
        const double dx = R * std::cos(a.theta), dy = R * std::sin(a.theta);
        addline(grc, x - dx, y - dy, x + dx, y + dy, 0, 0xFF0000FFu, TStrokeDash::Solid, -1);
    }
    plotxydots(grc, points.x, points.y, 0xFF000000u, false);
    grautoscale(grc, false, false);
    TabItemPlot->endplot();
}
